#include "client/screens/signin/LoginView.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/Bindings.h"
#include "client/screens/signin/ForgotPasswordDialog.h"
#include "client/screens/signin/RegistrationView.h"
#include "client/screens/signin/SignInRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

void LoginView::onCreate()
{
    SignInScreen::onCreate();
    layout::bindClick(loginButton, *this, &LoginView::OnLoginClick);
    layout::bindClick(registrationButton, *this, &LoginView::OnRegistrationClick);
    layout::bindClick(forgotButton, *this, &LoginView::OnForgotClick);
    layout::bindClick(termsButton, *this, &LoginView::OnTermsClick);
    // Enter in the password field signs in, as the button does.
    if (password)
        password->onSubmit.subscribe([screen = engine::Ref<LoginView>(this)](const std::string&) {
            if (screen)
                screen->OnLoginClick();
        });
}

void LoginView::OnLoginClick()
{
    if (!username || !password) {
        spdlog::error("LoginView: the screen has no user name or password field");
        return;
    }
    if (auto failed = SignInRules::login(username->text(), password->text())) {
        showRuleFailure(*failed);
        return;
    }
    // Sent as typed: the service trims the name itself, and a password is exactly what was typed.
    Register record;
    record.RegistrationType = "Login";
    record.UserName = username->text();
    record.Password = password->text();
    sendRegister(std::move(record));
}

void LoginView::OnRegistrationClick()
{
    auto* screens = UIManager::Instance.get();
    if (!screens) {
        spdlog::error("LoginView: no screen layer to open the registration screen");
        return;
    }
    if (screens->openRegistrationView())
        finish(); // the screen is gone from here on
}

void LoginView::OnForgotClick()
{
    if (auto* dialogs = DialogManager::Instance.get())
        dialogs->getForgotPasswordDialog(this);
    else
        spdlog::error("LoginView: no dialog layer to open the password recovery");
}

void LoginView::OnTermsClick()
{
    // The terms page is a dialog of the information pages, reached through its template only.
    if (auto* dialogs = DialogManager::Instance.get())
        dialogs->openTemplate(dialogs->termsOfServiceDialog, this);
    else
        spdlog::error("LoginView: no dialog layer to open the terms of service");
}

} // namespace punto
