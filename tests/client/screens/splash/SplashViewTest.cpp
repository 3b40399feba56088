/*
 * Runs the splash against live account and realtime services and checks where a start ends: at the
 * login, in the lobby, at a dialog or still on the splash. A test starts the services first, then
 * arranges the stored user, notice, platform or language, and calls startGame last, because the
 * new run reads them as its frames advance. It then steps frames until a screen, dialog or log
 * line appears and looks at the profile, the device and the log. startGame builds a new scene, so
 * calling it again plays a restart, and raw pointers into the earlier run must not be used after
 * it.
 */
#include "tests/client/screens/splash/SplashStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/net/RealtimeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace punto::splash_test {
namespace {

const std::string Password = "Splash#Pass1";

// Inactive children are searched too, so a hidden label is still found. A button without a text
// gives an empty string instead of a null dereference.
std::string labelOf(engine::Button* button)
{
    auto* text = button->node().getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes);
    return text ? text->text() : std::string();
}

using SplashTest = SplashStack;

TEST_F(SplashTest, WithoutAStoredUserTheLoginOpensHalfASecondAfterTheFirstConnectionWithoutASignIn)
{
    ASSERT_NO_FATAL_FAILURE(startServices());
    // Written before the run, so that finding it empty after the first frame shows the splash
    // itself cleared it.
    StoredSettings::write(StoredSettings::RoomName, "room-left-behind");
    int connectionEvents = 0;
    // The counter is declared before the subscription and so outlives it; the callback writes to
    // it by reference.
    engine::Subscription heard(RealtimeManager::OnConnectedToRealtimeEventer, [&](RealtimeCallbackType) { ++connectionEvents; });
    ASSERT_NO_FATAL_FAILURE(startGame());
    scene->advance(1.0 / 60.0); // the splash's first frame
    EXPECT_EQ(StoredSettings::read(StoredSettings::RoomName), "");

    // A second is 60 frames; 55 allows for the frame already stepped and for rounding. A timeout
    // returns -1 and fails the same check.
    ASSERT_GE(framesUntil([&] { return connectionEvents > 0; }), 55) << "the notice is read after a second";
    EXPECT_TRUE(capture->has("Start to connect..."));
    // Counting restarts at the connection: half a second is 30 frames, and the bounds of 29 and 33
    // leave a little play on either side.
    int frames = framesUntil([&] { return screen("LoginView") != nullptr; });
    ASSERT_GE(frames, 0) << "no login screen";
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 33);
    // The finished splash goes with the end of a frame, so its reference is checked one frame
    // later.
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(splashRef) << "the splash finishes as the login opens";
    EXPECT_EQ(signInRequests(), 0);
    EXPECT_EQ(screen("LobbyView"), nullptr);
}

TEST_F(SplashTest, TheStoredUserOfThisDeviceIsSignedInAndTheLobbyOpens)
{
    ASSERT_NO_FATAL_FAILURE(startServices());
    // The first run: no user yet; the login opens, and the player registers there.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_GE(framesUntil([&] { return screen("LoginView") != nullptr; }), 0);
    const std::string user = registerPlayer("splash_ann", Password);
    ASSERT_FALSE(user.empty());
    // The second run depends on this: with no user in the settings it would end at the login, and
    // the wait for the lobby would time out.
    ASSERT_EQ(storedUser(), user);

    // The next run signs the stored user in by itself.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_GE(framesUntil([&] { return screen("LobbyView") != nullptr; }), 0) << "no lobby";
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(splashRef);
    EXPECT_EQ(screen("LoginView"), nullptr);
    // An id that was not set reads as an empty string, so the comparison fails without an
    // exception.
    EXPECT_EQ(App::profile.UserId.value_or(""), user);
    EXPECT_EQ(App::profile.UserName.value_or(""), "splash_ann");
    // The first run had no user to send, so more than one request would mean that the splash asked
    // twice.
    EXPECT_EQ(signInRequests(), 1);
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(SplashTest, AStoredUserOfAnotherDeviceSeesTheServicesMessageOverTheLoginInTheCurrentLanguage)
{
    ASSERT_NO_FATAL_FAILURE(startServices());
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_GE(framesUntil([&] { return screen("LoginView") != nullptr; }), 0);
    const std::string user = registerPlayer("splash_bob", Password);
    ASSERT_FALSE(user.empty());

    const account::Message& refusal = messages["other_device"];
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(std::string(language));
        // Set before the run starts, so that both the sign-in and the dialog take place in this
        // language.
        ASSERT_NO_FATAL_FAILURE(useLanguage(language));
        // Another device: a settings folder of its own, holding the user but another device id.
        engine::Settings::configure(folder / ("other-device-" + std::string(language)));
        // Stored after the folder is switched; the other way round the user would land in the
        // former device's settings.
        storeUser(user);
        ASSERT_NO_FATAL_FAILURE(startGame());
        // Both are awaited together because the screen and the message need not arrive in the same
        // frame.
        ASSERT_GE(framesUntil([&] { return screen("LoginView") != nullptr && !shownMessages().empty(); }), 0);
        scene->advance(1.0 / 60.0);
        EXPECT_FALSE(splashRef);
        auto shown = shownMessages();
        // ASSERT, because the next lines index the first message.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->message->text(), language == engine::Localization::Korean ? refusal.korean : refusal.english);
        EXPECT_EQ(shown[0]->activity.get(), screen("LoginView")->getComponent<Activity>()) << "it stays over the login";
        EXPECT_EQ(App::profile.UserId.value_or(""), "");
        EXPECT_EQ(screen("LobbyView"), nullptr);
    }
}

TEST_F(SplashTest, AMaintenanceNoticeStopsTheStartAndClosingItQuits)
{
    ASSERT_NO_FATAL_FAILURE(startServices());
    // The notice board belongs to the service, so this must follow startServices, and it must
    // precede startGame for the splash to find it.
    accounts->notices().announce({ "Maintenance", "The tables are closed until 06:00.", "06:00까지 점검합니다.",
        "2026-12-25 04:00", "2026-12-25 06:00" });
    ASSERT_NO_FATAL_FAILURE(startGame());

    ASSERT_GE(framesUntil([&] { return !shownMessages().empty(); }), 0) << "no notice";
    EXPECT_EQ(shownMessages()[0]->message->text(), "The tables are closed until 06:00.");
    // Nothing else happens: no connection, no next screen.
    settle(120);
    // The wait comes first because right after the dialog appears these checks would hold even for
    // a start that was wrongly going on.
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(capture->has("Start to connect..."));
    EXPECT_TRUE(splashRef);
    EXPECT_EQ(screen("LoginView"), nullptr);
    // Showing the notice must not quit by itself; the request has to come from the close button
    // below.
    EXPECT_FALSE(device.isQuitRequested());

    shownMessages()[0]->closeButton->onPointerClick({});
    EXPECT_TRUE(device.isQuitRequested());
}

TEST_F(SplashTest, ANewerStoreVersionAsksOnlyForTheUpdateWhichOpensTheStoreAndQuits)
{
    // startServices applies the adjustment before it constructs the account service, so the
    // service is built with version 2.0 already set.
    ASSERT_NO_FATAL_FAILURE(startServices([](account::AccountSettings& settings) { settings.androidVersion = "2.0"; }));
    // The fixture starts as a Linux player, which is not asked to update, so the platform has to
    // change before the run.
    device.overridePlatform(engine::PlatformKind::Android);
    device.overrideAppVersion("1.9");
    ASSERT_NO_FATAL_FAILURE(startGame());

    ASSERT_GE(framesUntil([&] { return !shownQuestions().empty(); }), 0) << "no update question";
    ConfirmDialogView* question = shownQuestions()[0];
    EXPECT_TRUE(capture->has("Android"));
    EXPECT_EQ(question->message->text(), localization.text(PhraseKeys::VersionUpdate));
    // With the close and negative buttons hidden, the positive one is the way on that the dialog
    // offers.
    EXPECT_FALSE(question->closeButton->node().activeSelf());
    EXPECT_FALSE(question->negativeButton->node().activeSelf());
    EXPECT_EQ(labelOf(question->positiveButton.get()), localization.text(PhraseKeys::Ok));
    settle(120);
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(screen("LoginView"), nullptr);

    question->positiveButton->onPointerClick({});
    EXPECT_TRUE(device.isQuitRequested());
    // The fixture opens links with a program that does nothing and succeeds, so no browser is
    // needed for this to hold.
    EXPECT_FALSE(capture->has("could not be opened"));
}

TEST_F(SplashTest, AnUnreadableNoticeIsLoggedAndTheStartGoesOn)
{
    // The services do run, so the realtime connection can still succeed; just the web base is
    // moved away below.
    ASSERT_NO_FATAL_FAILURE(startServices());
    // The web service's pages are somewhere nothing answers.
    ASSERT_TRUE(Constants::Ws::setBase("http://127.0.0.1:" + std::to_string(net_test::unusedPort())));
    ASSERT_NO_FATAL_FAILURE(startGame());

    ASSERT_GE(framesUntil([&] { return screen("LoginView") != nullptr; }), 0);
    EXPECT_TRUE(capture->has("the maintenance and version notice could not be read"));
    EXPECT_TRUE(capture->has("Start to connect..."));
}

TEST_F(SplashTest, WithoutTheNextScreensTemplatesTheSplashLogsAndStays)
{
    ASSERT_NO_FATAL_FAILURE(startServices());
    ASSERT_NO_FATAL_FAILURE(startGame(Screens::None));

    // No screen can appear in this run, so the log line is what the wait has to look for.
    ASSERT_GE(framesUntil([&] { return capture->has("there is no login screen to open"); }), 0);
    settle(30);
    EXPECT_TRUE(splashRef);
}

// The splash, the notice and the question, in both languages, for looking at.
TEST_F(SplashTest, Screenshots)
{
    // The newer Android version stays set throughout. It does not disturb the first two pictures,
    // because those runs are on Linux.
    ASSERT_NO_FATAL_FAILURE(startServices([](account::AccountSettings& settings) { settings.androidVersion = "2.0"; }));
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(std::string(language));
        std::string suffix = language == engine::Localization::Korean ? "-ko" : "-en";
        ASSERT_NO_FATAL_FAILURE(useLanguage(language));
        // The previous language's pass ended on Android; left so, the plain splash picture would
        // be followed by the update question.
        device.overridePlatform(engine::PlatformKind::LinuxPlayer);
        ASSERT_NO_FATAL_FAILURE(startGame());
        settle(10);
        screenshot("splash" + suffix + ".png");

        accounts->notices().announce({ "Maintenance", "The tables are closed until 06:00.", "06:00까지 점검합니다.",
            "2026-12-25 04:00", "2026-12-25 06:00" });
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_GE(framesUntil([&] { return !shownMessages().empty(); }), 0);
        settle(30);
        screenshot("splash-maintenance" + suffix + ".png");
        // Cleared before the update run because maintenance is decided ahead of the versions and
        // would hide the question.
        accounts->notices().clearMaintenance();

        device.overridePlatform(engine::PlatformKind::Android);
        device.overrideAppVersion("1.9");
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_GE(framesUntil([&] { return !shownQuestions().empty(); }), 0);
        settle(30);
        screenshot("splash-update" + suffix + ".png");
    }
}

} // namespace
} // namespace punto::splash_test
