#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Node;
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

private:
    TableView& table_;
};

} // namespace punto
