#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RankingModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <vector>

namespace engine {
class Node;
}

namespace punto {

// The ranking of the players that the account service keeps: one row per line of its answer,
// in the service's order.
class RankingDialog : public DialogBase {
public:
    // The parent of the rows.
    engine::Ref<engine::Node> container;
    // Makes one row with the direct child texts "Rank", "Level", "NickName", "Accumulated"
    // and "WinRate".
    engine::Template itemPref;

    // Replaces the rows with one per line. A line whose accumulated winnings are not a number
    // is logged and its row keeps the rest of its texts empty; the other rows are filled.
    void OnRankingReceiveEvent(const std::vector<RankingModel>& rankingModels);

    // Asks for the ranking, whose answer fills the rows.
    void onStart() override;
    void onDestroy() override;

private:
    void fillRow(engine::Node& row, const RankingModel& line);

    engine::Subscription rankingAnswer_;
};

} // namespace punto
