#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Button;
class InputField;
class Text;
}

namespace punto::layout {

// The layouts of the sign-in screens and the password-recovery dialog. Each builder puts its
// parts under the given root and answers the parts the behaviour needs; the screen's template
// attaches the behaviour last and fills its fields from these.

struct LoginLayoutRefs {
    engine::Ref<engine::InputField> username;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::Button> registrationButton;
    engine::Ref<engine::Button> forgotButton;
    engine::Ref<engine::Button> termsButton;
};

struct RegistrationLayoutRefs {
    engine::Ref<engine::InputField> id;
    engine::Ref<engine::InputField> userName;
    engine::Ref<engine::InputField> mobile;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::InputField> repassword;
    engine::Ref<engine::InputField> affiliation;
    engine::Ref<engine::Button> registerButton;
    engine::Ref<engine::Button> loginBackButton;
};

struct ForgotPasswordLayoutRefs {
    engine::Ref<engine::InputField> mobileNo;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> contacts;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Button> closeButton;
};

// A full-canvas screen: the felt with the game's title and two cards on the left, the sign-in
// panel on the right.
LoginLayoutRefs buildLogin(engine::Node& root);
// A full-canvas screen: the felt under one wide panel with the six fields in two columns.
RegistrationLayoutRefs buildRegistration(engine::Node& root);
// The dialog's panel on the root itself (sized to it), the service's recovery message and
// contact, the number field, a send button and the corner close button.
ForgotPasswordLayoutRefs buildForgotPassword(engine::Node& root);

// Lets go of the sign-in screens' panels, which nothing but a logout shows again: once the
// screens are gone, the pictures and their textures go too, and a logout paints them again.
// Dialogs of the same size (the rankings' panel is the registration's) paint theirs when
// they next open.
void releaseSignInArt();

} // namespace punto::layout
