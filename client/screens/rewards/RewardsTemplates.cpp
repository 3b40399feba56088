#include "client/screens/rewards/RewardsTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/layout/RewardsLayouts.h"
#include "client/screens/rewards/RewardsDialog.h"
#include "engine/ui/Button.h"

namespace punto {

std::unique_ptr<engine::Node> rewardsDialog()
{
    auto root = std::make_unique<engine::Node>("RewardsDialog");
    layout::RewardsLayoutRefs refs = layout::buildRewards(*root);
    auto& dialog = root->addComponent<RewardsDialog>();
    dialog.imageReward = refs.imageReward;
    dialog.rewardValue = refs.rewardValue;
    dialog.closeButton = refs.closeButton;
    if (refs.claimButton) {
        // The button is a child of the dialog and goes before it; the reference only guards a
        // press that would outlive the dialog.
        refs.claimButton->onClick.subscribe([self = engine::Ref<RewardsDialog>(&dialog)] {
            if (self)
                self->claimReward();
        });
    }
    return root;
}

void setRewardsTemplates(DialogManager& dialogs) { dialogs.rewardsDialog = rewardsDialog; }

} // namespace punto
