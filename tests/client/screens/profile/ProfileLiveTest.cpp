// The profile dialog and the avatar picker end to end, opened from the lobby and driven through
// the input queue, against the real account service behind the real realtime server: an edit
// that the service stores and the lobby's header shows, the checks that keep a request from
// going out, the avatar choice, the logout, and screenshots of both dialogs in both languages.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/layout/AvatarArt.h"
#include "client/screens/profile/AvatarDialog.h"
#include "client/foundation/GroupedNumber.h"
#include "client/screens/profile/ProfileDialog.h"
#include "client/screens/profile/ProfileTemplates.h"
#include "client/screens/signin/LoginView.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"

namespace punto::lobby_test {

class ProfileLiveTest : public LobbyStack {
protected:
    ProfileLiveTest() : LobbyStack("screens-profile") { }

    void SetUp() override
    {
        LobbyStack::SetUp();
        if (HasFatalFailure())
            return;
        setProfileTemplates(*dialogs);
    }

    // A signed-in user in the lobby, with the welcome notices out of the way.
    LobbyView* lobbyOf(const std::string& userName)
    {
        signedInPlayer(userName);
        LobbyView* lobby = openLobby();
        if (!lobby)
            return nullptr;
        frames(30);
        closeMessages();
        return lobby;
    }

    ProfileDialog* openProfile()
    {
        click("LobbyView/Header/Profile");
        return theOpen<ProfileDialog>("the lobby's profile button opened no profile dialog");
    }

    // Replaces the field's text as a user does: a press on the field, the caret to the end,
    // the old text erased key by key, the new text typed.
    void type(engine::InputField& field, const std::string& text)
    {
        click(field.node());
        events->input().pushKey(engine::Key::End);
        for (std::size_t i = engine::Utf8::length(field.text()); i > 0; --i)
            events->input().pushKey(engine::Key::Backspace);
        events->input().pushText(text);
        frames(2);
        // Enter ends the editing, so the next press is not taken as typing.
        events->input().pushKey(engine::Key::Enter);
        frames(2);
    }

    // The tiles of the open picker that are not on their way out.
    std::vector<engine::Image*> tiles(AvatarDialog& picker)
    {
        std::vector<engine::Image*> found;
        for (Node* child : screens_test::liveChildren(*picker.Content))
            if (auto* image = child->getComponent<engine::Image>())
                found.push_back(image);
        return found;
    }

    static bool marked(engine::Image& tile) { return tile.node().child(0) && tile.node().child(0)->activeSelf(); }

    std::vector<std::string> markedNames(AvatarDialog& picker)
    {
        std::vector<std::string> names;
        for (auto* tile : tiles(picker))
            if (marked(*tile))
                names.push_back(tile->spriteName());
        return names;
    }

    AvatarDialog* openPicker(ProfileDialog& profile)
    {
        click(profile.profileImage->node());
        return theOpen<AvatarDialog>("the picture opened no avatar picker");
    }

    // Waits for the next update answer and gives its message.
    std::optional<RpcResponseModel> awaitUpdateAnswer(const std::function<void()>& action)
    {
        std::optional<RpcResponseModel> answer;
        engine::Subscription listen(RpcController::OnProfileUpdateEventer,
            [&](const std::optional<Profile>&, const RpcResponseModel& model) { answer = model; });
        action();
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); })) << "no answer to the profile update";
        frames(5);
        return answer;
    }
};

TEST_F(ProfileLiveTest, anUpdateIsStoredByTheServiceAndShownInTheHeaderAndIsSentOncePerChange)
{
    LobbyView* lobby = lobbyOf("prof_ann");
    ASSERT_NE(lobby, nullptr);
    engine::Ref<LobbyView> held(lobby);
    ProfileDialog* profile = openProfile();
    ASSERT_NE(profile, nullptr);

    // The fields show the service's profile, and nothing has changed yet.
    const Profile before = App::profile;
    EXPECT_EQ(profile->name->text(), "prof_ann-nick");
    EXPECT_EQ(profile->userName->text(), before.UserName.value_or("<none>"));
    EXPECT_EQ(profile->chips->text(), GroupedNumber::of(static_cast<Decimal>(before.Chips)));
    EXPECT_NE(profile->chips->text().find(".00"), std::string::npos) << profile->chips->text();
    EXPECT_EQ(profile->level->text(), std::to_string(before.Level));
    EXPECT_EQ(profile->profileImage->spriteName(), before.PicUrl.value_or("<none>"));
    EXPECT_FALSE(profile->updateButton->interactable());

    // A failed check shows its phrase, keeps the fields as typed and sends nothing.
    type(*profile->name, "Ann the Brave");
    EXPECT_TRUE(profile->updateButton->interactable()) << "an edit did not wake the update button";
    type(*profile->nameAc, "Ann Lee");
    type(*profile->bankName, "First Bank");
    type(*profile->accountNo, "12345");
    click(profile->updateButton->node());
    auto popups = openDialogs<MessagePopDialog>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->message->text(), phrase(PhraseKeys::AccountNoLength));
    EXPECT_EQ(profile->accountNo->text(), "12345");
    EXPECT_EQ(sent("updateuserprofile"), 0);
    closeMessages();

    // A passing form goes out once, behind a busy dialog, with the members in order.
    type(*profile->accountNo, "1234567890");
    // The busy dialog is up until the answer: the lobby hears the answer before the dialog.
    int answersWhileBusy = 0;
    engine::Subscription busyAtAnswer(RpcController::OnRegisterEventer,
        [&](const std::optional<Profile>&, const RpcResponseModel&) { answersWhileBusy += openDialogs<LoaderDialog>().size() == 1; });
    auto answer = awaitUpdateAnswer([&] { click(profile->updateButton->node()); });
    EXPECT_EQ(answersWhileBusy, 1) << "no busy dialog during the update";
    busyAtAnswer.reset();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->Status) << answer->Message.value_or("");
    EXPECT_EQ(sent("updateuserprofile"), 1);
    EXPECT_EQ(capture->count("{\"NickName\":\"Ann the Brave\",\"UserId\":\"" + before.UserId.value_or("") + "\",\"ProfilePic\":\""
                  + before.PicUrl.value_or("") + "\",\"AHName\":\"Ann Lee\",\"BankName\":\"First Bank\",\"ACNo\":\"1234567890\"}"),
        1);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog stayed after the answer";
    popups = openDialogs<MessagePopDialog>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->message->text(), answer->Message.value_or("<none>"));
    EXPECT_FALSE(popups.front()->message->text().empty());
    closeMessages();

    // The lobby took the service's profile and shows the new nickname.
    ASSERT_TRUE(held);
    EXPECT_EQ(App::profile.NickName.value_or(""), "Ann the Brave");
    EXPECT_EQ(App::profile.AHName.value_or(""), "Ann Lee");
    EXPECT_EQ(App::profile.BankName.value_or(""), "First Bank");
    EXPECT_EQ(App::profile.ACNo.value_or(""), "1234567890");
    EXPECT_EQ(held->name->text(), "Ann the Brave");

    // A second press without a change sends nothing; a new edit sends again.
    click(profile->updateButton->node());
    profile->updateProfile();
    frames(30);
    EXPECT_EQ(sent("updateuserprofile"), 1);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
    type(*profile->bankName, "Second Bank");
    answer = awaitUpdateAnswer([&] { click(profile->updateButton->node()); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->Status);
    EXPECT_EQ(sent("updateuserprofile"), 2);
    closeMessages();

    // The service kept it: a new sign-in reads it back, and a new dialog shows it.
    click(profile->closeButton->node());
    App::profile = Profile {};
    rpc->getProfile();
    ASSERT_TRUE(runUntil([&] { return App::profile.UserId.has_value(); }));
    EXPECT_EQ(App::profile.NickName.value_or(""), "Ann the Brave");
    EXPECT_EQ(App::profile.BankName.value_or(""), "Second Bank");
    frames(10);
    closeMessages();
    ProfileDialog* again = openProfile();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name->text(), "Ann the Brave");
    EXPECT_EQ(again->nameAc->text(), "Ann Lee");
    EXPECT_EQ(again->bankName->text(), "Second Bank");
    EXPECT_EQ(again->accountNo->text(), "1234567890");
    EXPECT_TRUE(failedCalls.empty());
}

TEST_F(ProfileLiveTest, theChosenAvatarIsSentAtOnceAndThePickerNeverOffersTheEmptySeat)
{
    LobbyView* lobby = lobbyOf("prof_ben");
    ASSERT_NE(lobby, nullptr);
    engine::Ref<LobbyView> held(lobby);
    ProfileDialog* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    const std::string current = App::profile.PicUrl.value_or("");
    ASSERT_FALSE(current.empty());

    AvatarDialog* picker = openPicker(*profile);
    ASSERT_NE(picker, nullptr);
    // Every avatar, in order, the current one marked; never the empty seat, which the app's
    // avatar pictures do hold.
    bool folderHoldsEmptySeat = false;
    for (const auto& picture : engine::Resources::instance().folder(AvatarArt::Folder))
        folderHoldsEmptySeat = folderHoldsEmptySeat || picture.name == AvatarDialog::HiddenPicture;
    EXPECT_TRUE(folderHoldsEmptySeat);
    std::vector<std::string> names;
    for (auto* tile : tiles(*picker))
        names.push_back(tile->spriteName());
    std::vector<std::string> expected;
    for (int n = 1; n <= AvatarArt::AvatarCount; ++n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(markedNames(*picker), std::vector<std::string> { current });

    // A press moves the mark; the confirm sends the choice and closes the picker.
    const std::string chosen = current == "5" ? "6" : "5";
    click(tiles(*picker)[std::stoul(chosen) - 1]->node());
    EXPECT_EQ(markedNames(*picker), std::vector<std::string> { chosen });
    EXPECT_EQ(picker->selectedSpriteName, chosen);
    auto answer = awaitUpdateAnswer([&] { click(picker->confirmButton->node()); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->Status) << answer->Message.value_or("");
    EXPECT_TRUE(openDialogs<AvatarDialog>().empty()) << "the picker stayed after the choice";
    EXPECT_EQ(sent("updateuserprofile"), 1);
    EXPECT_EQ(capture->count("\"ProfilePic\":\"" + chosen + "\""), 1);
    EXPECT_EQ(profile->selectedImageName, chosen);
    EXPECT_EQ(profile->profileImage->spriteName(), chosen);
    EXPECT_EQ(App::profile.PicUrl.value_or(""), chosen);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->profileImage->spriteName(), chosen) << "the lobby's header kept the old avatar";
    closeMessages();

    // The avatar that is already current still sends an update.
    picker = openPicker(*profile);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(markedNames(*picker), std::vector<std::string> { chosen });
    answer = awaitUpdateAnswer([&] { click(picker->confirmButton->node()); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(sent("updateuserprofile"), 2);
    closeMessages();

    // With the empty seat as the current picture, no tile shows it and none is marked.
    App::profile.PicUrl = std::string(AvatarDialog::HiddenPicture);
    picker = openPicker(*profile);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(tiles(*picker).size(), static_cast<std::size_t>(AvatarArt::AvatarCount));
    for (auto* tile : tiles(*picker))
        EXPECT_NE(tile->spriteName(), AvatarDialog::HiddenPicture);
    EXPECT_TRUE(markedNames(*picker).empty());
    EXPECT_EQ(picker->lastSelectedImage.get(), nullptr);
    // Closed without a choice, the picker sends nothing.
    click(picker->closeButton->node());
    frames(30);
    EXPECT_EQ(sent("updateuserprofile"), 2);
}

// A refused update is shown by the profile dialog; the player stays signed in, in the lobby.
TEST_F(ProfileLiveTest, aRefusedUpdateShowsTheMessageAndKeepsThePlayerInTheLobby)
{
    LobbyView* lobby = lobbyOf("prof_eve");
    ASSERT_NE(lobby, nullptr);
    const std::string userId = storedUser();
    ASSERT_FALSE(userId.empty());
    const std::string picture = App::profile.PicUrl.value_or("");
    ProfileDialog* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    // A picture the service does not know, as an outdated client could offer.
    auto answer = awaitUpdateAnswer([&] { profile->SelectedImageEvent("99"); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->Status);
    frames(30);
    EXPECT_EQ(screen<LobbyView>(), lobby);
    EXPECT_EQ(screen<LoginView>(), nullptr);
    EXPECT_EQ(storedUser(), userId);
    EXPECT_EQ(App::profile.PicUrl.value_or(""), picture) << "the profile is the one the service keeps";
    EXPECT_EQ(openDialogs<ProfileDialog>().size(), 1u);
    auto popups = openDialogs<MessagePopDialog>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->message->text(), answer->Message.value_or("<none>"));
    EXPECT_FALSE(popups.front()->message->text().empty());
}

TEST_F(ProfileLiveTest, logoutAsksFirstThenForgetsTheUserAndOpensTheLoginScreen)
{
    LobbyView* lobby = lobbyOf("prof_cid");
    ASSERT_NE(lobby, nullptr);
    const std::string userId = storedUser();
    ASSERT_FALSE(userId.empty());
    ProfileDialog* profile = openProfile();
    ASSERT_NE(profile, nullptr);

    // "No" only closes the question.
    click(*Util::findObject(&profile->node(), "Logout"));
    auto questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front()->message->text(), phrase(PhraseKeys::LogoutConfirm));
    EXPECT_FALSE(questions.front()->closeButton->node().activeSelf()) << "the question offers a close button";
    click(questions.front()->negativeButton->node());
    frames(30);
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
    EXPECT_EQ(storedUser(), userId);
    EXPECT_EQ(screen<LobbyView>(), lobby);
    EXPECT_EQ(openDialogs<ProfileDialog>().size(), 1u);

    // "Yes": the stored user is forgotten, the login screen replaces the lobby, and the
    // service is not asked anything.
    const int requestsBefore = static_cast<int>(capture->startingWith("Send WebRPC:").size());
    click(*Util::findObject(&profile->node(), "Logout"));
    questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    click(questions.front()->positiveButton->node());
    frames(30);
    EXPECT_EQ(storedUser(), "");
    EXPECT_NE(screen<LoginView>(), nullptr) << "the login screen did not open";
    EXPECT_EQ(screen<LobbyView>(), nullptr) << "the lobby stayed after the logout";
    EXPECT_TRUE(openDialogs<ProfileDialog>().empty()) << "the profile dialog outlived the logout";
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
    EXPECT_EQ(static_cast<int>(capture->startingWith("Send WebRPC:").size()), requestsBefore);
}

// Both dialogs in both languages, written for a look.
TEST_F(ProfileLiveTest, screenshotsInBothLanguages)
{
    signedInPlayer("prof_dee");
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        LobbyView* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        frames(30);
        closeMessages();
        ProfileDialog* profile = openProfile();
        ASSERT_NE(profile, nullptr);
        const bool korean = language == engine::Localization::Korean;
        // A holder's name and a bank's name as a Korean user types them.
        type(*profile->nameAc, korean ? "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99" : "Dee Park");
        type(*profile->bankName, korean ? "\xEA\xB5\xAD\xEB\xAF\xBC\xEC\x9D\x80\xED\x96\x89" : "First Bank");
        type(*profile->accountNo, "110-234-567890");
        frames(60);
        screenshot("profile-" + std::string(language) + ".png");
        AvatarDialog* picker = openPicker(*profile);
        ASSERT_NE(picker, nullptr);
        click(tiles(*picker)[7]->node());
        frames(60);
        screenshot("avatar-" + std::string(language) + ".png");
        click(picker->closeButton->node());
        click(profile->closeButton->node());
        frames(30);
        lobby->finish();
        frames(5);
    }
}

} // namespace punto::lobby_test
