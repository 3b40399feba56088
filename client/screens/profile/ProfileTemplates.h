#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The templates of the profile dialog and of the avatar picker: each builds its layout and
// attaches its behaviour last, with the scene fields filled in and the controls bound to
// their handlers.
std::unique_ptr<engine::Node> profileDialog();
std::unique_ptr<engine::Node> avatarDialog();

// Sets the two templates above on the dialog layer.
void setProfileTemplates(DialogManager& dialogs);

} // namespace punto
