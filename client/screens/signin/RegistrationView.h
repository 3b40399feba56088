#pragma once

#include "client/screens/signin/SignInScreen.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class InputField;
}

namespace punto {

// The registration screen: a login name, a display name, a mobile number, the password twice
// and an optional affiliation code, checked and sent as a new account.
class RegistrationView : public SignInScreen {
public:
    engine::Ref<engine::InputField> ID;
    engine::Ref<engine::InputField> Username;
    engine::Ref<engine::InputField> mobile;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::InputField> repassword;
    engine::Ref<engine::InputField> affiliation;
    engine::Ref<engine::Button> registerButton;
    engine::Ref<engine::Button> loginBackButton;

    void OnRegisterClick();
    void OnLoginBackClick();

    void onCreate() override;
};

} // namespace punto
