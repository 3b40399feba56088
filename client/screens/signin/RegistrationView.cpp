#include "client/screens/signin/RegistrationView.h"

#include "client/foundation/framework/UIManager.h"
#include "client/screens/signin/LoginView.h"
#include "client/screens/signin/SignInRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

void RegistrationView::onCreate()
{
    SignInScreen::onCreate();
    // The buttons are children of the screen and go before it, so their subscriptions end with
    // them; the reference only guards a handler that would outlive the screen.
    engine::Ref<RegistrationView> screen(this);
    if (registerButton)
        registerButton->onClick.subscribe([screen] {
            if (screen)
                screen->OnRegisterClick();
        });
    // Enter in the repeated password, the last field to fill, registers as the button does.
    if (repassword)
        repassword->onSubmit.subscribe([screen](const std::string&) {
            if (screen)
                screen->OnRegisterClick();
        });
    if (loginBackButton)
        loginBackButton->onClick.subscribe([screen] {
            if (screen)
                screen->OnLoginBackClick();
        });
}

void RegistrationView::OnRegisterClick()
{
    if (!ID || !Username || !mobile || !password || !repassword) {
        spdlog::error("RegistrationView: the screen lacks one of its fields");
        return;
    }
    SignInRules::Registration form { ID->text(), Username->text(), mobile->text(), password->text(), repassword->text() };
    if (auto failed = SignInRules::registration(form)) {
        showRuleFailure(*failed);
        return;
    }
    Register record;
    record.RegistrationType = "UserId";
    record.NickName = Username->text();
    record.UserName = ID->text();
    record.MobileNo = mobile->text();
    record.Password = password->text();
    record.AfflicationCode = affiliation ? affiliation->text() : std::string();
    sendRegister(std::move(record));
}

void RegistrationView::OnLoginBackClick()
{
    auto* screens = UIManager::Instance.get();
    if (!screens) {
        spdlog::error("RegistrationView: no screen layer to open the login screen");
        return;
    }
    if (screens->openLoginView())
        finish(); // the screen is gone from here on
}

} // namespace punto
