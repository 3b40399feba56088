/*
 * Shows the ranking as a list of rows. Starting the dialog subscribes to the ranking event and
 * asks for the list through RpcController; the event then reaches OnRankingReceiveEvent, which
 * clears the container and makes and fills one row per line. Destroying the dialog ends the
 * subscription.
 */
#include "client/screens/settings/RankingDialog.h"

#include "client/foundation/Util.h"
#include "client/net/RpcController.h"
#include "client/foundation/GroupedNumber.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

void setChildText(engine::Node& row, std::string_view name, std::string text)
{
    engine::Node* child = Util::findChildObject(&row, name);
    // A missing child and a child without a text component end alike: one log line, and the caller
    // goes on with the next text.
    auto* shown = child ? child->getComponent<engine::Text>() : nullptr;
    if (!shown) {
        spdlog::error("RankingDialog: the row has no text \"{}\"", name);
        return;
    }
    shown->setText(std::move(text));
}

} // namespace

void RankingDialog::OnRankingReceiveEvent(const std::vector<RankingModel>& rankingModels)
{
    if (!container) {
        spdlog::error("RankingDialog: the ranking has no place for its rows");
        return;
    }
    Util::Clear(container.get());
    for (const RankingModel& line : rankingModels) {
        engine::Node* row = engine::instantiate(itemPref, *container);
        // A template that makes nothing stops the whole list, not just this line; rows already
        // made stay.
        if (!row) {
            spdlog::error("RankingDialog: the row template made nothing");
            return;
        }
        row->setActive(true);
        row->setLocalScale(engine::Vec3::one());
        fillRow(*row, line);
    }
}

void RankingDialog::fillRow(engine::Node& row, const RankingModel& line)
{
    setChildText(row, "Rank", *line.Rank);
    setChildText(row, "Level", *line.Level);
    setChildText(row, "NickName", *line.NickName);
    // Checked after the first three texts are set, so a bad amount leaves a row with rank, level
    // and name but without winnings and win rate.
    std::optional<std::string> accumulated = GroupedNumber::ofText(*line.Accumulated);
    if (!accumulated) {
        spdlog::error("RankingDialog: the accumulated winnings of rank {} are not a number: \"{}\"", *line.Rank, *line.Accumulated);
        return;
    }
    setChildText(row, "Accumulated", std::move(*accumulated));
    setChildText(row, "WinRate", *line.WinRate);
}

void RankingDialog::onStart()
{
    // Subscribed before the request goes out, so the answer cannot come unheard.
    rankingAnswer_ = engine::Subscription(RpcController::OnRankingReceiveEventer,
        [this](const std::vector<RankingModel>& lines) { OnRankingReceiveEvent(lines); });
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("RankingDialog: no web RPC channel to ask for the ranking");
        return;
    }
    rpc->getRankingList();
}

void RankingDialog::onDestroy()
{
    // The handler holds a bare `this`, so it must not outlast the dialog.
    rankingAnswer_.reset();
}

} // namespace punto
