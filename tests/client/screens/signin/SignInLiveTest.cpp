// The sign-in screens end to end: the login and registration screens and the password
// recovery, built from their templates in a headless client, driven through the input queue
// (presses on their buttons, typing into their fields), talking through the game's web RPC
// channel to the real realtime server and the real account service on loopback.
#include "tests/client/screens/lobby/ClientUiStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/screens/signin/ForgotPasswordDialog.h"
#include "client/screens/signin/LoginView.h"
#include "client/screens/signin/RegistrationView.h"
#include "client/screens/signin/SignInTemplates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace punto::signin_test {

using engine::Localization;
using engine::Node;

// Nine characters, accepted by both screens. The first test searches the log for this text, so it
// must stay a string that no log line holds for another reason.
const std::string Password = "secret-pw";

// Each test starts with the servers running and a UI root open. It acts through node paths (click,
// type), waits with runUntil for what depends on an answer, and steps a fixed number of frames for
// what the UI does by itself. Results are read from the open screens and dialogs, the profile, the
// database through count, and the requests through sent.
class SignInLiveTest : public screens_test::ClientUiStack {
protected:
    SignInLiveTest() : ClientUiStack("screens-signin") { }

    void SetUp() override
    {
        ClientUiStack::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the stack would be started on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The wrapper passes a fatal failure inside the helper on to this function, which would
        // otherwise carry on. The wrapped calls below rely on the same.
        ASSERT_NO_FATAL_FAILURE(startStack());
        ASSERT_NO_FATAL_FAILURE(openUi());
    }

    // The UI root of the game on the current client, with the sign-in templates set and a bare
    // stand-in for the lobby, whose own screen is built elsewhere.
    void openUi()
    {
        ASSERT_NO_FATAL_FAILURE(openUiRoot());
        setSignInTemplates(*screens, *dialogs);
        // lobbyOpen searches for this node name, so the two must stay the same.
        screens->lobbyView = [] { return std::make_unique<Node>("LobbyView"); };
    }

    // A new run of the game: a new client on its own device, its UI opened afresh.
    void restartClient(const std::string& device)
    {
        // The device name becomes a directory under the test's folder. A name not used before
        // therefore starts with nobody stored, while reusing one would bring its data back.
        ASSERT_NO_FATAL_FAILURE(startClient(folder / device));
        ASSERT_NO_FATAL_FAILURE(openUi());
    }

    // Presses the field and types the text into it, as a keyboard would.
    void type(const std::string& path, const std::string& text)
    {
        click(path);
        // Pushed text goes to whatever holds the focus, so this stops before the text could land
        // in another field. Being fatal in a helper, it ends type but not the calling test.
        ASSERT_TRUE(at(path).getComponent<engine::InputField>()->isFocused()) << path << " did not take the keyboard";
        events->input().pushText(text);
        frames(2);
        // Compares the whole content, so the field has to be empty beforehand. Spaces count as
        // well: "  screen_ann " must still be there in full.
        EXPECT_EQ(at(path).getComponent<engine::InputField>()->text(), text) << path;
    }

    // The text of the only message popup; fails unless exactly one is open.
    std::string popupText()
    {
        auto popups = openDialogs<MessagePopDialog>();
        // The failure is recorded and an empty string returned, so a caller's comparison fails too
        // instead of reading the front of an empty list.
        if (popups.size() != 1) {
            ADD_FAILURE() << popups.size() << " message popups open, one expected";
            return {};
        }
        return popups.front()->message->text();
    }

    void closePopups()
    {
        for (auto* popup : openDialogs<MessagePopDialog>())
            click(popup->closeButton->node());
        // Gives the closing popups time to go; the check after it then guarantees that the next
        // popupText sees only a new message.
        frames(40);
        EXPECT_TRUE(openDialogs<MessagePopDialog>().empty());
    }

    // Finds a screen by its component among the direct children of the UI root, and gives null
    // when there is none. The tests use it both to find a screen and to show that one has gone.
    template<typename View>
    View* screen()
    {
        for (auto& child : ui->children())
            if (auto* view = child->getComponent<View>())
                return view;
        return nullptr;
    }

    bool lobbyOpen() { return ui->findChild("LobbyView") != nullptr; }
};

TEST_F(SignInLiveTest, registersOnTheScreenThenSignsInOnAnotherDevice)
{
    // Subscribed before the screen, so it hears each answer first, while the busy dialog is up.
    int answersWhileBusy = 0;
    // The comparison adds 1 only when exactly one busy dialog is open at the answer. The total of
    // 1 expected later thus proves both that one answer came and that the dialog was still up. The
    // counter is captured by reference, so it is declared first and outlives the subscription.
    engine::Subscription busyAtAnswer(RpcController::OnRegisterEventer,
        [&](const std::optional<Profile>&, const RpcResponseModel&) { answersWhileBusy += openDialogs<LoaderDialog>().size() == 1; });
    ASSERT_NE(screens->openLoginView(), nullptr);
    frames(2);
    click("LoginView/Panel/Registration");
    ASSERT_NE(screen<RegistrationView>(), nullptr) << "the registration screen did not open";
    EXPECT_EQ(screen<LoginView>(), nullptr) << "the login screen stays behind the registration screen";

    // The field keeps the outer spaces, but the account is stored as screen_ann, as the query
    // further down shows; the second device signs in with that trimmed name.
    type("RegistrationView/Panel/ID", "  screen_ann ");
    type("RegistrationView/Panel/Username", "Ann on screen");
    type("RegistrationView/Panel/Mobile", "0101234567");
    type("RegistrationView/Panel/Password", Password);
    // A repeat that differs by trailing spaces only is the same password.
    type("RegistrationView/Panel/RePassword", Password + "  ");
    // Fetched before Register is pressed, since the path no longer leads anywhere once the screen
    // has gone. The picture is then watched through a weak pointer, which does not keep it alive:
    // expired() turns true only when its last owner has let go.
    const auto& panelSprite = at("RegistrationView/Panel").getComponent<engine::Image>()->sprite();
    ASSERT_TRUE(panelSprite);
    std::weak_ptr<const engine::Picture> panel = panelSprite->picture;
    click("RegistrationView/Panel/Register");
    ASSERT_TRUE(runUntil([&] { return lobbyOpen(); })) << "the lobby did not open after registering";
    EXPECT_EQ(answersWhileBusy, 1) << "no busy dialog while the request ran";
    frames(1);
    EXPECT_TRUE(panel.expired()) << "signed in, the sign-in panel is let go of until a logout";

    EXPECT_EQ(screen<RegistrationView>(), nullptr) << "the registration screen stays behind the lobby";
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
    const std::string userId = App::profile.UserId.value_or("");
    EXPECT_FALSE(userId.empty());
    EXPECT_EQ(App::profile.NickName, "Ann on screen");
    // The id in the profile must also be the one kept on the device, so both are compared with the
    // same value.
    EXPECT_EQ(storedUser(), userId);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE user_name = ?", "screen_ann"), 1);
    for (auto& line : capture->lines())
        EXPECT_EQ(line.find(Password), std::string::npos) << "a log line shows the password: " << line;

    // Another device, nobody stored: the login screen signs the same account in.
    App::profile = Profile {};
    // The profile belongs to App and not to the client, so a restart does not clear it. Having
    // been emptied above, it can only get the id and nickname compared at the end from this
    // sign-in.
    ASSERT_NO_FATAL_FAILURE(restartClient("second-device"));
    ASSERT_NE(screens->openLoginView(), nullptr);
    frames(2);
    type("LoginView/Panel/Username", "screen_ann");
    type("LoginView/Panel/Password", Password);
    // The field's own text is the real password, as type has just checked; the Text child is what
    // is drawn. For secret-pw it must hold nine asterisks.
    EXPECT_EQ(at("LoginView/Panel/Password/Text").getComponent<engine::Text>()->text(), std::string(Password.size(), '*'))
        << "the password shows in clear";
    // Enter in the password field signs in as the button does (the refusal tests press it).
    events->input().pushKey(engine::Key::Enter);
    // Nothing was pressed after the password was typed, so the key reaches the field that still
    // has the focus.
    ASSERT_TRUE(runUntil([&] { return lobbyOpen(); })) << "the lobby did not open after signing in with Enter";
    EXPECT_EQ(screen<LoginView>(), nullptr);
    EXPECT_EQ(App::profile.UserId, userId);
    EXPECT_EQ(App::profile.NickName, "Ann on screen");
    EXPECT_EQ(storedUser(), userId);
}

TEST_F(SignInLiveTest, refusalShowsTheServiceMessageInTheCurrentLanguageOnce)
{
    registerPlayer("refused_ann", Password);
    // The account exists on the service, but the new device has nobody stored, so only the typed
    // name and password decide the outcome.
    ASSERT_NO_FATAL_FAILURE(restartClient("login-device"));
    auto* login = screens->openLoginView();
    ASSERT_NE(login, nullptr);
    frames(2);
    type("LoginView/Panel/Username", "refused_ann");
    type("LoginView/Panel/Password", "wrong-password");

    // Taken after registerPlayer, so the + 2 below stands for the press and the direct call to
    // OnLoginClick alone.
    const int before = sent("createuserprofile");
    click("LoginView/Panel/Login");
    ASSERT_TRUE(runUntil([&] { return !openDialogs<MessagePopDialog>().empty(); })) << "no popup for the refusal";
    EXPECT_EQ(popupText(), messages["bad_credentials"].english);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog stays after the answer";

    // A second refusal while the first popup is open shows nothing new.
    login->OnLoginClick();
    // Both halves are needed: the count rises when the second request goes out, and the busy
    // dialog closes only once it has been answered.
    ASSERT_TRUE(runUntil([&] { return sent("createuserprofile") == before + 2 && openDialogs<LoaderDialog>().empty(); }));
    // Leaves a wrongly opened second popup time to appear before the count.
    frames(40);
    EXPECT_EQ(openDialogs<MessagePopDialog>().size(), 1u) << "two popups for two refusals";
    EXPECT_FALSE(lobbyOpen());
    EXPECT_EQ(at("LoginView/Panel/Username").getComponent<engine::InputField>()->text(), "refused_ann")
        << "the inputs keep their texts";

    // In Korean the service's Korean message shows.
    closePopups();
    ASSERT_TRUE(Localization::instance().setLanguage(Localization::Korean));
    click("LoginView/Panel/Login");
    // Only a new popup can end this wait, because closePopups has emptied the list. The fields
    // still hold the wrong password, so the same refusal comes back, now in Korean.
    ASSERT_TRUE(runUntil([&] { return !openDialogs<MessagePopDialog>().empty(); }));
    EXPECT_EQ(popupText(), messages["bad_credentials"].korean);
    EXPECT_EQ(App::profile.UserId, std::nullopt) << "a refused sign-in filled the profile";
}

// The screens that come next are reached through their templates only; one that is not set
// yet is logged and the user stays where they are, signed in.
TEST_F(SignInLiveTest, aMissingNextScreenIsLoggedAndTheScreenStays)
{
    registerPlayer("early_ann", Password);
    ASSERT_NO_FATAL_FAILURE(restartClient("early-device"));
    screens->lobbyView = nullptr;
    ASSERT_NE(screens->openLoginView(), nullptr);
    frames(2);

    // The sign-in templates leave the terms dialog unset, so the press ends in a log line and the
    // login screen remains.
    click("LoginView/Panel/Terms");
    EXPECT_TRUE(capture->has("a dialog was asked for whose template is not set"));
    EXPECT_NE(screen<LoginView>(), nullptr);

    type("LoginView/Panel/Username", "early_ann");
    type("LoginView/Panel/Password", Password);
    click("LoginView/Panel/Login");
    // Waits for the profile because no lobby will open to wait for. The frames after it let the
    // change of screen be tried and logged.
    ASSERT_TRUE(runUntil([&] { return App::profile.UserId.has_value(); })) << "the sign-in was not answered";
    frames(10);
    EXPECT_TRUE(capture->has("a screen was asked for whose template is not set"));
    EXPECT_NE(screen<LoginView>(), nullptr) << "the login screen went with no lobby to replace it";
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
    EXPECT_TRUE(openDialogs<MessagePopDialog>().empty()) << "a successful sign-in showed a popup";
}

TEST_F(SignInLiveTest, aFieldThatBreaksItsRuleShowsItsPhraseAndSendsNothing)
{
    // The field names are node names under the screen's panel. The button's name also tells which
    // screen the case belongs to, and what only labels a failure.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* button;
        std::string_view phrase;
    };
    // Used for the password and its repeat alike, so the two match and only the length breaks a
    // rule.
    const std::string seventeen(17, 'p');
    // Each case breaks one rule and keeps the others, so the phrase shown tells which check
    // refused. "  ann  " has seven characters but only three without its spaces, which shows that
    // the outer spaces do not count towards the length.
    const Case cases[] = {
        { "login: three letters in spaces", { { "Username", "  ann  " }, { "Password", Password } }, "Login",
            PhraseKeys::UserNameVarify },
        { "login: four-character password", { { "Username", "annie" }, { "Password", "1234" } }, "Login",
            PhraseKeys::PasswordVarify },
        { "registration: id too long", { { "ID", "a_seventeen_chars" }, { "Username", "Annie" }, { "Mobile", "0101234567" },
            { "Password", Password }, { "RePassword", Password } }, "Register", PhraseKeys::UserNameVarify },
        { "registration: nine-digit mobile", { { "ID", "annie" }, { "Username", "Annie" }, { "Mobile", "010123456" },
            { "Password", Password }, { "RePassword", Password } }, "Register", PhraseKeys::MobileVarify },
        { "registration: seventeen-character password", { { "ID", "annie" }, { "Username", "Annie" },
            { "Mobile", "0101234567" }, { "Password", seventeen }, { "RePassword", seventeen } }, "Register",
            PhraseKeys::PasswordVarify },
        { "registration: nickname of three", { { "ID", "annie" }, { "Username", "Ann" }, { "Mobile", "0101234567" },
            { "Password", Password }, { "RePassword", Password } }, "Register", PhraseKeys::NickNameVarify },
        { "registration: repeat differs", { { "ID", "annie" }, { "Username", "Annie" }, { "Mobile", "0101234567" },
            { "Password", Password }, { "RePassword", Password + "x" } }, "Register", PhraseKeys::RePasswordVarify },
    };
    for (const char* language : { "English", "Korean" }) {
        ASSERT_TRUE(Localization::instance().setLanguage(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.what);
            // The string_view makes this compare characters; two plain character pointers would be
            // compared by address.
            const bool login = std::string_view(c.button) == "Login";
            const std::string root = login ? "LoginView/Panel/" : "RegistrationView/Panel/";
            // The node is kept, whichever screen it is, so that the end of the pass can finish it
            // through its Activity.
            Node* made = login ? screens->openTemplate(screens->loginView) : screens->openTemplate(screens->registrationView);
            ASSERT_NE(made, nullptr);
            frames(2);
            // Sets the texts directly, with no focus or keyboard involved: only the check behind
            // the button is of interest here.
            for (const auto& [field, text] : c.fields)
                at(root + field).getComponent<engine::InputField>()->setText(text);
            const int before = sent("createuserprofile");
            click(root + c.button);
            // A request sent by mistake gets these frames to go out before the counts are
            // compared.
            frames(20);
            EXPECT_EQ(popupText(), phrase(c.phrase));
            EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "a busy dialog for a request never sent";
            EXPECT_EQ(sent("createuserprofile"), before) << "a request went out";
            closePopups();
            // Each pass opens a screen of its own. One left behind would share its path with the
            // next, and the texts and presses could reach the wrong one.
            made->getComponent<Activity>()->finish();
            frames(2);
        }
    }
    // Covers all fourteen passes, seven cases in two languages: none of them left an account
    // behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
}

TEST_F(SignInLiveTest, recoveryShowsTheServiceTextsAtOnceAndSendsOnlyTenCharacters)
{
    ASSERT_NE(screens->openLoginView(), nullptr);
    frames(2);
    click("LoginView/Panel/Forgot");
    auto open = openDialogs<ForgotPasswordDialog>();
    ASSERT_EQ(open.size(), 1u) << "the recovery dialog did not open";
    ForgotPasswordDialog* dialog = open.front();
    // The text stays empty until the answer fills it, so a non-empty text marks the arrival.
    ASSERT_TRUE(runUntil([&] { return !dialog->message->text().empty(); })) << "the recovery texts did not arrive";
    EXPECT_EQ(sent("forgetpassword"), 1) << "opening the dialog sends one request";
    // The captured log holds the body of the request, which shows that opening the dialog asks for
    // the texts without any number.
    EXPECT_EQ(capture->count("\"MobileNo\":\"\""), 1) << "the first request carries no number";
    // The expected texts come from the content the account service itself uses, so rewording them
    // does not break the test.
    const auto recovery = account::Content::builtIn().json("recovery.json");
    EXPECT_EQ(dialog->message->text(), recovery["message"].get<std::string>());
    EXPECT_EQ(dialog->contacts->text(), recovery["phone"].get<std::string>());

    // All eleven digits go into the field, so the length is checked only when Send is pressed.
    // That happens in the client: the popup is there without waiting for an answer, and the count
    // of requests stays at 1.
    type("Dialogs/ForgotPasswordDialog/MobileNo", "01012345678");
    click("Dialogs/ForgotPasswordDialog/Send");
    EXPECT_EQ(popupText(), phrase(PhraseKeys::MobileVarify));
    EXPECT_EQ(sent("forgetpassword"), 1) << "an eleven-digit number was sent";
    closePopups();

    // Replaces the eleven digits still in the field with a number of ten.
    dialog->mobileNo->setText("0101234567");
    click("Dialogs/ForgotPasswordDialog/Send");
    ASSERT_TRUE(runUntil([&] { return sent("forgetpassword") == 2 && openDialogs<LoaderDialog>().empty(); }));
    // Beyond the request being sent, the service must have stored it once, with exactly this
    // number.
    ASSERT_TRUE(runUntil([&] { return count("SELECT COUNT(*) FROM recovery_requests WHERE mobile_no = ?", "0101234567") == 1; }));

    // Opened again in Korean, the dialog shows the Korean text.
    click(dialog->closeButton->node());
    // Lets the closed dialog go, so that the next list holds one entry. The pointer dialog is not
    // used after this point; the list is read again instead.
    frames(40);
    ASSERT_TRUE(Localization::instance().setLanguage(Localization::Korean));
    click("LoginView/Panel/Forgot");
    open = openDialogs<ForgotPasswordDialog>();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return !open.front()->message->text().empty(); }));
    EXPECT_EQ(open.front()->message->text(), recovery["korMessage"].get<std::string>());
}

TEST_F(SignInLiveTest, backKeyOnRegistrationAsksAndQuitsOnYes)
{
    ASSERT_NE(screens->openRegistrationView(), nullptr);
    frames(2);
    events->input().pushKey(engine::Key::Escape);
    // The question gets time to open before it is looked for.
    frames(30);
    auto questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front()->message->text(), phrase(PhraseKeys::ExitConfirm));
    // Without a close button the question can only be answered through its own buttons.
    EXPECT_FALSE(questions.front()->closeButton->node().activeSelf()) << "the question offers a close button";
    // Checked before Yes is pressed, so the back key alone must not quit the game.
    EXPECT_FALSE(engine::Device::instance().isQuitRequested());
    click(questions.front()->positiveButton->node());
    EXPECT_TRUE(engine::Device::instance().isQuitRequested());
    EXPECT_EQ(screen<RegistrationView>(), nullptr);
}

// Each screen and the recovery dialog in both languages, for a person to look at.
TEST_F(SignInLiveTest, screenshotsOfEachScreenInBothLanguages)
{
    // Every pass finishes the screens it opened, so the second language starts from an empty UI
    // and its paths lead to its own screens.
    for (auto language : { Localization::English, Localization::Korean }) {
        ASSERT_TRUE(Localization::instance().setLanguage(language));
        const std::string suffix = "-" + std::string(language) + ".png";

        auto* login = screens->openLoginView();
        ASSERT_NE(login, nullptr);
        frames(2);
        login->username->setText("player_one");
        login->password->setText(Password);
        frames(5);
        screenshot("login" + suffix);

        click("LoginView/Panel/Forgot");
        ASSERT_EQ(openDialogs<ForgotPasswordDialog>().size(), 1u);
        auto* recovery = openDialogs<ForgotPasswordDialog>().front();
        // Without this wait the picture could show the dialog before its texts have arrived.
        ASSERT_TRUE(runUntil([&] { return !recovery->message->text().empty(); }));
        recovery->mobileNo->setText("0101234567");
        frames(40);
        screenshot("recovery" + suffix);
        login->finish();
        frames(40);

        auto* registration = screens->openRegistrationView();
        ASSERT_NE(registration, nullptr);
        frames(2);
        registration->ID->setText("player_one");
        // The Korean name is three Hangul syllables written as escapes, which keeps the source in
        // plain ASCII.
        registration->Username->setText(language == Localization::Korean ? "\uD64D\uAE38\uB3D9" : "Player One");
        registration->mobile->setText("0101234567");
        registration->password->setText(Password);
        // The differing repeat makes the screen refuse Register by itself, so the last picture
        // shows the message, no request goes out and the same id can be used in both passes.
        registration->repassword->setText(Password + "x");
        frames(5);
        screenshot("registration" + suffix);
        click("RegistrationView/Panel/Register");
        // Gives the message time to open before the picture is taken.
        frames(30);
        screenshot("registration-refused" + suffix);
        registration->finish();
        frames(40);
    }
}

} // namespace punto::signin_test
