/*
 * Draws a derived road by giving its grid to a RoadCellDrawing and then scrolling the container to
 * the last marked column. The templates are copied into the drawing once, at the first draw that
 * finds them all, so changing the fields later has no effect.
 */
#include "client/scoreboard/views/DerivedRoadView.h"

#include "client/scoreboard/placement/MarkColour.h"
#include "client/scoreboard/views/MarkTint.h"
#include "client/scoreboard/views/RoadViewport.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace punto {

void DerivedRoadView::prepare()
{
    prepared_ = true;
    drawing_.mark = itemBoxPref;
    // Each blank copy is made fully transparent but still takes its slot, so the marks after it
    // keep their places.
    drawing_.blank = [blank = itemBoxBlankPref]() -> std::unique_ptr<engine::Node> {
        auto cell = blank ? blank() : nullptr;
        if (cell)
            if (auto* graphic = cell->getComponent<engine::Graphic>())
                graphic->setColor(engine::Color::black().withAlpha(0));
        return cell;
    };
    drawing_.dress = [](engine::Node& cell, const std::string& code) {
        if (engine::Node* image = cell.child(0))
            if (auto* graphic = image->getComponent<engine::Graphic>())
                graphic->setColor(tintOf(derivedRoadColourOf(code)));
    };
}

void DerivedRoadView::draw(const DerivedRoadPlacement& road)
{
    if (!container || !itemBoxPref || !itemBoxBlankPref) {
        missing_.warn(std::string("DerivedRoadView: the ") + std::string(roadName_) + " has no container or templates; it is not drawn");
        return;
    }
    if (!prepared_)
        prepare();
    drawing_.draw(*container, road.grid());
    // A grid without marks gives column -1, which scrolls to the first column.
    keepColumnInView(*container, lastMarkedColumn(road.grid()), road.grid().columnCount());
}

} // namespace punto
