#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/ProfileTablePlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Image;
class Text;
}

namespace punto {

// The popup with another seated player's statistics, opened when his seat is pressed.
class ProfileTableDialog : public DialogBase {
public:
    engine::Ref<engine::Image> picImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> currentRankText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> accumulatedText;
    engine::Ref<engine::Text> winRateText;
    engine::Ref<engine::Text> totalWinsText;
    engine::Ref<engine::Text> totalLossText;

    // Each text as received; the player's id and chips are not shown.
    void setProfileData(const ProfileTablePlayer& ptp);

    // The popup's template: its layout with this dialog attached (DialogManager's
    // profileTableDialog).
    static std::unique_ptr<engine::Node> make();
};

} // namespace punto
