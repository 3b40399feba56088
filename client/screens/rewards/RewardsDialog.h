#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/DailyMissionModel.h"
#include "client/net/records/RewardClaimResponse.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <optional>

namespace engine {
class Image;
class Text;
}

namespace punto {

// The first pending daily reward, with its picture, and its claim. The lobby opens it, hands
// it the reward and, on the claim's answer, takes the new chip balance; the dialog closes on
// that answer whatever it says.
class RewardsDialog : public DialogBase {
public:
    engine::Ref<engine::Image> imageReward;
    // The reward's chips, under the picture (may be empty in a template).
    engine::Ref<engine::Text> rewardValue;

    // The reward shown; none until setReward.
    std::optional<DailyMissionModel> dailyMissionModel;

    // Keeps the reward and loads its picture from the address the service gave; a picture that
    // does not load leaves the template's.
    void setReward(const DailyMissionModel& model);
    // The claim button: asks the service for the reward, once per dialog.
    void claimReward();
    void OnRewardClaimEvent(const RewardClaimResponse& rpcResponseModels, const RpcResponseModel& envelope);

    bool claimSent() const { return claimSent_; }

    void onStart() override;
    void onDestroy() override;

private:
    bool claimSent_ = false;
    engine::Subscription rewardClaimed_;
};

} // namespace punto
