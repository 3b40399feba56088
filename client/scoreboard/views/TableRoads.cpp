/*
 * Connects the scene's road objects to their views and redraws them from one shared
 * ScoreboardPlacement. The constructor attaches a view to each scene node that exists and fills in
 * its references. A road event changes the placement first and then calls draw, which passes the
 * result to the views still alive. Calls for the statistics panel go through panel(), which warns
 * once when it is missing.
 */
#include "client/scoreboard/views/TableRoads.h"

#include "client/scoreboard/views/BeadPlate.h"
#include "client/scoreboard/views/BeadPlatView.h"
#include "client/scoreboard/views/BeatPlatHelp.h"
#include "client/scoreboard/views/BigEyeView.h"
#include "client/scoreboard/views/BigRoadView.h"
#include "client/scoreboard/views/CockroachPigView.h"
#include "client/scoreboard/views/NextWinView.h"
#include "client/scoreboard/views/SmallRoadView.h"
#include "client/scoreboard/views/StatisticsPanelView.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

#include <string>

namespace punto {

// The scene and the placement each define their own slot count, so the build stops if the two
// drift apart.
static_assert(layout::BeadSlotCount == BeadPlatePlacement::SlotCount, "one bead slot for every result a shoe can hold");

namespace {

// The view on the node, or none (logged) when the scene lacks the node.
template<typename View>
View* attach(const engine::Ref<engine::Node>& node, const char* what)
{
    if (!node) {
        spdlog::warn("TableRoads: the scene has no {}; it is not drawn", what);
        return nullptr;
    }
    return &node->addComponent<View>();
}

// Attaches a derived road's view and gives it the container and both templates, all of which its
// draw requires. A missing node yields an empty reference, which draw() in this class skips.
template<typename View>
engine::Ref<View> derivedView(const layout::DerivedRoadRefs& scene, const char* what)
{
    View* view = attach<View>(scene.container, what);
    if (view) {
        view->container = scene.container;
        view->itemBoxPref = scene.itemBoxPref;
        view->itemBoxBlankPref = scene.itemBoxBlankPref;
    }
    return view;
}

} // namespace

// Each block stands alone: a missing node costs its own view and whatever is attached within that
// block, while the remaining roads are still set up.
TableRoads::TableRoads(const layout::RoadLayoutRefs& scene, engine::Ref<engine::Text> roundText, engine::Settings* settings)
    : roundText_(std::move(roundText))
    , topBeatPlat_(scene.topBeatPlat)
{
    if (auto* view = attach<BeadPlatView>(scene.beadContainer, "bead plate")) {
        view->container = scene.beadContainer;
        view->itemBoxPref = scene.beadItemBoxPref;
        view->bSprite = scene.bSprite;
        view->pSprite = scene.pSprite;
        view->tSprite = scene.tSprite;
        beadPlat_ = view;
    }
    if (auto* view = attach<BeadPlate>(scene.topBeatPlat, "top plate")) {
        view->pCount = scene.pCount;
        view->ppCount = scene.ppCount;
        view->tCount = scene.tCount;
        view->bCount = scene.bCount;
        view->bpCount = scene.bpCount;
        counters_ = view;
    }
    if (auto* view = attach<BigRoadView>(scene.bigRoadContainer, "big road")) {
        view->container = scene.bigRoadContainer;
        view->itemBoxPref = scene.bigRoadItemBoxPref;
        view->containerBleatTop = scene.containerBleatTop;
        view->itemBleatTopBoxPref = scene.itemBleatTopBoxPref;
        bigRoad_ = view;
    }
    bigEye_ = derivedView<BigEyeView>(scene.bigEye, "big eye road");
    smallRoad_ = derivedView<SmallRoadView>(scene.smallRoad, "small road");
    cockroachPig_ = derivedView<CockroachPigView>(scene.cockroachPig, "cockroach pig");

    // The toggle and the store must be in place before onStart, where the panel reads its stored
    // choice. A null settings pointer makes the panel use the platform's store.
    if (auto* view = attach<StatisticsPanelView>(scene.tableStatiscal, "statistics panel")) {
        view->autoStaticalToggle = scene.autoStaticalToggle;
        view->settings = settings;
        panel_ = view;
        // The ratios and the next-win indicators live on the panel and end with it.
        auto& ratios = view->node().addComponent<BeatPlatHelp>();
        ratios.playerValue = scene.playerValue;
        ratios.playerPairValue = scene.playerPairValue;
        ratios.tieValue = scene.tieValue;
        ratios.bankerValue = scene.bankerValue;
        ratios.bankerPairValue = scene.bankerPairValue;
        ratios_ = ratios;
        auto& next = view->node().addComponent<NextWinView>();
        next.pBERR = scene.pBERR;
        next.pSRR = scene.pSRR;
        next.pCPR = scene.pCPR;
        next.bBERR = scene.bBERR;
        next.bSRR = scene.bSRR;
        next.bCPR = scene.bCPR;
        nextWin_ = next;

        // The controls are in the panel's and the top plate's trees; a handler that outlives
        // the panel finds it gone and does nothing.
        engine::Ref<StatisticsPanelView> target(view);
        if (scene.closeButton)
            scene.closeButton->onClick.subscribe([target] {
                if (target)
                    target->closeStatiscal();
            });
        if (scene.autoStaticalToggle)
            scene.autoStaticalToggle->onValueChanged.subscribe([target](bool enable) {
                if (target)
                    target->autoStaticalOpenChange(enable);
            });
        if (scene.topBeatPlatButton)
            scene.topBeatPlatButton->onClick.subscribe([target] {
                if (target)
                    target->openStatiscal();
            });
    }
}

void TableRoads::onStart()
{
    if (auto* view = panel())
        view->readStoredChoice();
}

// Returns null once the panel is gone, so callers test the result; the warning appears at the
// first such call only.
StatisticsPanelView* TableRoads::panel()
{
    if (!panel_)
        missingPanel_.warn("TableRoads: the statistics panel is gone; it neither slides nor keeps the auto-open choice");
    return panel_.get();
}

void TableRoads::BeadPlat(const BeadPlateDataModel& roads)
{
    // The round is read from the text on the table, so that text must still show the round the
    // result belongs to when this is called. Without a text the placement gets an empty round.
    std::string round;
    if (roundText_)
        round = roundText_->text();
    else
        missingRoundText_.warn("TableRoads: the table has no round text; results go on the roads but not on the bead plate");
    placement_.addNewestRound(roads, round);
    draw();
}

void TableRoads::NewUserBeadPlat(const BeadPlateDataModel& roads)
{
    ScoreboardPlacement::WholeShoe shoe = placement_.addWholeShoe(roads);
    // The shoe may give no next round; the text then keeps what it shows.
    if (shoe.nextRound && roundText_)
        roundText_->setText(std::to_string(*shoe.nextRound));
    draw();
}

void TableRoads::resetStaticalTables()
{
    // Redrawing the emptied placement is what clears the roads and counters on screen, so both
    // calls are needed.
    placement_.clear();
    draw();
}

// Every change ends here, whatever its size. Redrawing all roads stays cheap for those drawn with
// RoadCellDrawing, which keeps the nodes of unchanged cells. Each view is tested separately
// because it can be missing or end on its own.
void TableRoads::draw()
{
    if (beadPlat_)
        beadPlat_->draw(placement_.beadPlate());
    if (bigRoad_)
        bigRoad_->draw(placement_.bigRoad());
    if (bigEye_)
        bigEye_->draw(BigEyeView::placementOf(placement_));
    if (smallRoad_)
        smallRoad_->draw(SmallRoadView::placementOf(placement_));
    if (cockroachPig_)
        cockroachPig_->draw(CockroachPigView::placementOf(placement_));
    // The big road's counters feed both the top plate and the ratios, so the two show the same
    // tally.
    const ShoeCounters& counters = placement_.bigRoad().counters();
    if (counters_)
        counters_->updateTopBeatPlatValues(counters);
    if (ratios_)
        ratios_->updateBeadPlatRatio(counters);
    // The two sides are optional independently: a placement with colours for a Player win only
    // repaints that side, and the other keeps its images as they are.
    if (nextWin_) {
        if (placement_.playerWin())
            nextWin_->setPColors(*placement_.playerWin());
        if (placement_.bankerWin())
            nextWin_->setBColors(*placement_.bankerWin());
    }
}

void TableRoads::openStatiscal()
{
    if (auto* view = panel())
        view->openStatiscal();
}

void TableRoads::closeStatiscal()
{
    if (auto* view = panel())
        view->closeStatiscal();
}

void TableRoads::autoStaticalOpenChange(bool enable)
{
    if (auto* view = panel())
        view->autoStaticalOpenChange(enable);
}

void TableRoads::bettingWindowOpened()
{
    if (auto* view = panel())
        view->bettingWindowOpened();
}

// This query and the next bypass panel(), so asking about a missing panel gives false without a
// warning.
bool TableRoads::autoStaticalEnable() const { return panel_ && panel_->autoStaticalEnable(); }

bool TableRoads::isMovable() const { return panel_ && panel_->isMovable(); }

void TableRoads::topBeatPlatChange(bool enable)
{
    // Only the node's active state changes; draw() goes on passing counters to a hidden plate.
    if (topBeatPlat_)
        topBeatPlat_->setActive(enable);
}

} // namespace punto
