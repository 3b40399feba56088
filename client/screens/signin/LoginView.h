#pragma once

#include "client/screens/signin/SignInScreen.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class InputField;
}

namespace punto {

// The login screen: a user name and a password, checked and sent as a sign-in; links to the
// registration screen, the password recovery and the terms of service.
class LoginView : public SignInScreen {
public:
    engine::Ref<engine::InputField> username;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::Button> registrationButton;
    engine::Ref<engine::Button> forgotButton;
    engine::Ref<engine::Button> termsButton;

    void OnLoginClick();
    void OnRegistrationClick();
    void OnForgotClick();
    void OnTermsClick();

    void onCreate() override;
};

} // namespace punto
