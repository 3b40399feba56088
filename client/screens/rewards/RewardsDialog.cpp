#include "client/screens/rewards/RewardsDialog.h"

#include "client/foundation/Util.h"
#include "client/net/RpcController.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdint>

namespace punto {

namespace {

// The reward's chips as the game writes amounts, followed by the word for chips; a value that
// is not a whole number is shown as the service wrote it.
std::string chipsText(const NullableText& value)
{
    const std::string text = value.value_or("");
    if (text.empty())
        return "";
    std::int64_t chips = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), chips);
    if (error != std::errc() || end != text.data() + text.size())
        return text;
    return "+" + Util::coinFormat(chips) + " " + engine::Localization::instance().text("RewardsChips");
}

} // namespace

void RewardsDialog::setReward(const DailyMissionModel& model)
{
    dailyMissionModel = model;
    if (rewardValue)
        rewardValue->setText(chipsText(model.RewardValue));
    const std::string address = model.PicUrl.value_or("");
    if (address.empty()) {
        spdlog::warn("RewardsDialog: reward {} has no picture address", model.RewardId.value_or(""));
        return;
    }
    Util::loadImage(address, imageReward.get());
}

void RewardsDialog::claimReward()
{
    if (isClosing())
        return;
    if (!dailyMissionModel) {
        spdlog::error("RewardsDialog: claim pressed before any reward was set");
        return;
    }
    // The service pays a reward once; a second press before its answer would only bring a
    // refusal, and the lobby takes every answer as a claim.
    if (claimSent_) {
        spdlog::debug("RewardsDialog: the claim of reward {} is already under way", dailyMissionModel->RewardId.value_or(""));
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("RewardsDialog: no web RPC channel to claim reward {}", dailyMissionModel->RewardId.value_or(""));
        return;
    }
    claimSent_ = true;
    rpc->claimReward(dailyMissionModel->RewardId.value_or(""));
}

void RewardsDialog::OnRewardClaimEvent(const RewardClaimResponse&, const RpcResponseModel&)
{
    OnClose();
}

void RewardsDialog::onStart()
{
    rewardClaimed_ = engine::Subscription(RpcController::OnRewardClaimEventer,
        [this](const RewardClaimResponse& answer, const RpcResponseModel& envelope) { OnRewardClaimEvent(answer, envelope); });
}

void RewardsDialog::onDestroy() { rewardClaimed_.reset(); }

} // namespace punto
