#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
}

namespace punto {

class PlayerCardController;
class PlayerView;
class TableView;

// The round's results: the winning areas blink and the winning hand is marked, a pair plays its
// animation, payout chips fly into the winning areas, and every seat's win or loss rises from
// its panel. All of it stays until the next reset.
class RoundResults {
public:
    explicit RoundResults(TableView& table);

    // The area blinks run while this holds; the reset between rounds clears it.
    bool HighLightImage = false;

    void WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights);
    void WinnerHighEvent(const WinnerHigh& winners);
    void Winner(const WiningList& results);

    engine::Routine imageHighlightAnim(engine::Ref<engine::Node> ImageHighLightParent);
    void cardHighlightAnim(PlayerCardController& parentOfCards);
    engine::Routine cardHighlightOnTieAnim(engine::Ref<engine::Node> TieAnim);
    engine::Routine PairHighLight(engine::Ref<PlayerCardController> PairObject);
    void textAnim(const punto::Winner& win);
    engine::Routine OffParticalAnim(engine::Ref<PlayerView> pv);

    // A seat's amount as the players read it: no grouping, up to seven significant digits, a
    // fraction only when there is one, the exponent form ("1.234568E+07") beyond that.
    static std::string amountText(float winChips);

    // Timings, in seconds, and the rise of a seat's amount.
    static constexpr double BlinkInterval = 0.2;
    static constexpr double MarkGrowTime = 0.5;
    static constexpr double BurstTurnTime = 10.0;
    static constexpr float BurstTurnDegrees = 3060; // eight and a half turns
    static constexpr double BadgeDelay = 0.6;
    static constexpr double PairFlightDelay = 1.0;
    static constexpr double PairFlightTime = 0.5;
    static constexpr double ParticleTime = 2.0;
    static constexpr double RiseTime = 1.0;
    // The amount rises one scene unit up and one to the right. A scene unit is a sprite's
    // 100 pixels (engine::Sprite::DefaultPixelsPerUnit) and the canvas draws one pixel a
    // canvas unit, so the rise is 100 canvas units each way: a clear drift off the panel. One
    // canvas unit, the literal reading, would not be seen to move at all.
    static constexpr engine::Vec3 RiseOffset { 100, 100, 0 };

private:
    // The blink, the emptied stacks and the payout chips of one winning area.
    void areaSteps(BetOn area, float amount);
    // The colours of an area the user bet on, once the round is decided.
    void dimArea(BetOn area);
    // A copy of the text template under the panel, rising from its centre.
    void riseFrom(engine::Node& panel, const engine::Ref<engine::Text>& textTemplate, std::string text);

    TableView& table_;
};

} // namespace punto
