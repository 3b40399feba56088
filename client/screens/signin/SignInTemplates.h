#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;
class UIManager;

// The templates of the sign-in screens and the password-recovery dialog: each builds its
// layout and attaches its behaviour last, with the scene fields filled in.
std::unique_ptr<engine::Node> loginScreen();
std::unique_ptr<engine::Node> registrationScreen();
std::unique_ptr<engine::Node> forgotPasswordDialog();

// Sets the three templates above on the screen and dialog layers.
void setSignInTemplates(UIManager& screens, DialogManager& dialogs);

} // namespace punto
