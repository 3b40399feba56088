#pragma once

#include "client/layout/RoadLayouts.h"
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"
#include "client/scoreboard/views/WarnOnce.h"
#include "engine/scene/Ref.h"

namespace engine {
class Settings;
class Text;
}

namespace punto {

class BeadPlate;
class BeadPlatView;
class BeatPlatHelp;
class BigEyeView;
class BigRoadView;
class CockroachPigView;
class NextWinView;
class SmallRoadView;
class StatisticsPanelView;

// The roads part of the live table screen: the screen owns one and hands it the road events,
// the round reset and the opening of each betting window.
//
// It keeps every road's placement and has the views draw it after each change: the road
// records are placed as far as they make sense (a bad one is logged once, by the placement),
// and a view whose scene objects are missing says so once and draws nothing.
class TableRoads {
public:
    // Attaches the views to the scene that layout::buildRoads made. roundText is the table's
    // round number: BEAD_RESPONSE places its bead in that round, NEW_USER_BEADPLATE sets it.
    TableRoads(const layout::RoadLayoutRefs& scene, engine::Ref<engine::Text> roundText, engine::Settings* settings = nullptr);

    // The table screen's first frame: the stored auto-open choice.
    void onStart();

    // BEAD_RESPONSE: a round ended; the newest result and marks.
    void BeadPlat(const BeadPlateDataModel& roads);
    // NEW_USER_BEADPLATE: the whole shoe so far, for a player who joins during it.
    void NewUserBeadPlat(const BeadPlateDataModel& roads);
    // The round reset (GAME_REFRESH): every road and counter empty. The round text is the
    // caller's to set.
    void resetStaticalTables();

    void openStatiscal();
    void closeStatiscal();
    void autoStaticalOpenChange(bool enable);
    // A betting window opened: the panel opens when auto-open is on.
    void bettingWindowOpened();
    bool autoStaticalEnable() const;
    bool isMovable() const;

    // Shows or hides the top plate.
    void topBeatPlatChange(bool enable);

    const ScoreboardPlacement& placement() const { return placement_; }

private:
    void draw();
    StatisticsPanelView* panel();

    ScoreboardPlacement placement_;
    engine::Ref<engine::Text> roundText_;
    engine::Ref<engine::Node> topBeatPlat_;
    engine::Ref<BeadPlatView> beadPlat_;
    engine::Ref<BeadPlate> counters_;
    engine::Ref<BeatPlatHelp> ratios_;
    engine::Ref<BigRoadView> bigRoad_;
    engine::Ref<BigEyeView> bigEye_;
    engine::Ref<SmallRoadView> smallRoad_;
    engine::Ref<CockroachPigView> cockroachPig_;
    engine::Ref<NextWinView> nextWin_;
    engine::Ref<StatisticsPanelView> panel_;
    WarnOnce missingPanel_;
    WarnOnce missingRoundText_;
};

} // namespace punto
