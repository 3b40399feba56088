/*
 * Draws the big road from one placement in two parts: the main grid with numbered marks and the
 * top strip without numbers. The first draw calls prepare(), which gives each part its mark
 * template, a blank template and a function that dresses a mark with its result; after that a draw
 * just hands over the grids. The parts are checked separately, so one that lacks its container or
 * template does not stop the other.
 */
#include "client/scoreboard/views/BigRoadView.h"

#include "client/scoreboard/placement/MarkColour.h"
#include "client/scoreboard/views/MarkTint.h"
#include "client/scoreboard/views/RoadViewport.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace punto {

namespace {

// A blank cell is a copy of the mark with its inner elements taken out.
engine::Template blankOf(engine::Template mark)
{
    // The lambda owns a copy of the template and strips each cell after making it, so the marks
    // keep their inner elements. An empty template gives a null cell.
    return [mark = std::move(mark)]() -> std::unique_ptr<engine::Node> {
        auto cell = mark ? mark() : nullptr;
        if (cell)
            while (cell->childCount() > 0)
                cell->child(cell->childCount() - 1)->destroyNow();
        return cell;
    };
}

void tint(engine::Node& cell, std::size_t element, engine::Color colour)
{
    if (engine::Node* node = cell.child(element))
        if (auto* graphic = node->getComponent<engine::Graphic>())
            graphic->setColor(colour);
}

void show(engine::Node& cell, std::size_t element, bool shown)
{
    if (engine::Node* node = cell.child(element))
        node->setActive(shown);
}

} // namespace

void BigRoadView::onCreate() { Instance = this; }

void BigRoadView::onDestroy()
{
    if (Instance.get() == this)
        Instance.reset();
}

void BigRoadView::prepare()
{
    // Runs once, and blankOf copies the templates here, so they must be set before the first draw.
    prepared_ = true;
    main_.mark = itemBoxPref;
    main_.blank = blankOf(itemBoxPref);
    main_.dress = [](engine::Node& cell, const CardWinCountModel& result) {
        const engine::Color colour = tintOf(bigRoadColourOf(result.UserType));
        tint(cell, 0, colour);
        if (engine::Node* number = cell.child(1))
            if (auto* text = number->getComponent<engine::Text>())
                text->setText(std::to_string(result.count));
        tint(cell, 1, colour);
        show(cell, 2, result.isPlayerPair);
        show(cell, 3, result.isBankerPair);
    };
    top_.mark = itemBleatTopBoxPref;
    top_.blank = blankOf(itemBleatTopBoxPref);
    // These marks have no number element, so the pair elements sit at 1 and 2 instead of 2 and 3.
    top_.dress = [](engine::Node& cell, const CardWinCountModel& result) {
        tint(cell, 0, tintOf(bigRoadColourOf(result.UserType)));
        show(cell, 1, result.isPlayerPair);
        show(cell, 2, result.isBankerPair);
    };
}

void BigRoadView::draw(const BigRoadPlacement& road)
{
    if (!prepared_)
        prepare();
    if (container && itemBoxPref) {
        main_.draw(*container, road.grid());
        // Comes after the draw, and applies to the main grid alone.
        keepColumnInView(*container, lastMarkedColumn(road.grid()), road.grid().columnCount());
    } else {
        missingMain_.warn("BigRoadView: no main grid container or mark template; the big road is not drawn");
    }
    if (containerBleatTop && itemBleatTopBoxPref)
        top_.draw(*containerBleatTop, road.topStrip().grid());
    else
        missingTop_.warn("BigRoadView: no top strip container or mark template; the top strip is not drawn");
}

} // namespace punto
