/*
 * Builds the two sign-in screens and the recovery dialog as node trees and registers their
 * builders with the screen and dialog layers. Each builder makes a root node, has the layout fill
 * it, then adds the behaviour component to that root and copies the layout's references into its
 * fields. Registration stores the functions themselves, so it builds nothing.
 */
#include "client/screens/signin/SignInTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/SignInLayouts.h"
#include "client/screens/signin/ForgotPasswordDialog.h"
#include "client/screens/signin/LoginView.h"
#include "client/screens/signin/RegistrationView.h"

namespace punto {

std::unique_ptr<engine::Node> loginScreen()
{
    auto root = std::make_unique<engine::Node>("LoginView");
    // The layout runs before the component is added, because the references it returns are what
    // the fields below are filled from.
    layout::LoginLayoutRefs refs = layout::buildLogin(*root);
    auto& view = root->addComponent<LoginView>();
    view.username = refs.username;
    view.password = refs.password;
    view.loginButton = refs.loginButton;
    view.registrationButton = refs.registrationButton;
    view.forgotButton = refs.forgotButton;
    view.termsButton = refs.termsButton;
    // Ownership of the whole tree, component included, passes to the caller with the root.
    return root;
}

std::unique_ptr<engine::Node> registrationScreen()
{
    auto root = std::make_unique<engine::Node>("RegistrationView");
    layout::RegistrationLayoutRefs refs = layout::buildRegistration(*root);
    auto& view = root->addComponent<RegistrationView>();
    view.ID = refs.id;
    view.Username = refs.userName;
    view.mobile = refs.mobile;
    view.password = refs.password;
    view.repassword = refs.repassword;
    view.affiliation = refs.affiliation;
    view.registerButton = refs.registerButton;
    view.loginBackButton = refs.loginBackButton;
    return root;
}

std::unique_ptr<engine::Node> forgotPasswordDialog()
{
    auto root = std::make_unique<engine::Node>("ForgotPasswordDialog");
    layout::ForgotPasswordLayoutRefs refs = layout::buildForgotPassword(*root);
    auto& dialog = root->addComponent<ForgotPasswordDialog>();
    dialog.mobileNo = refs.mobileNo;
    dialog.message = refs.message;
    dialog.contacts = refs.contacts;
    dialog.sendButton = refs.sendButton;
    dialog.closeButton = refs.closeButton;
    return root;
}

void setSignInTemplates(UIManager& screens, DialogManager& dialogs)
{
    // The functions are assigned, not called, so a tree comes into being only when a template is
    // invoked.
    screens.loginView = loginScreen;
    screens.registrationView = registrationScreen;
    dialogs.forgotPasswordDialog = forgotPasswordDialog;
}

} // namespace punto
