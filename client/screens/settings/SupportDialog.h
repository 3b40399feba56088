#pragma once

#include "client/foundation/framework/BasicDialog.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace punto {

// How to reach the game's support: the contact details live in the template; the dialog adds
// the app's version.
class SupportDialog : public BasicDialog {
public:
    engine::Ref<engine::Text> versionText;

    void onStart() override;
};

} // namespace punto
