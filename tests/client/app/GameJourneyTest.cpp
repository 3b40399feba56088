// The whole game as a newcomer meets it, headless, against the game's own stack started in this
// process: the real scene of every screen (buildGame), driven through the UI's input queue at the
// pace of the wall clock, the stored settings and the language in a folder of the test's own.
#include "client/app/GameScene.h"
#include "client/app/SceneDriver.h"
#include "client/app/ServerChoice.h"
#include "client/app/TableEventsWiring.h"
#include "client/foundation/App.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/screens/lobby/LobbyView.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/screens/mailbox/MessageDialog.h"
#include "client/screens/profile/ProfileDialog.h"
#include "client/screens/settings/SettingDialog.h"
#include "engine/platform/LanguageStore.h"
#include "engine/ui/Dropdown.h"
#include "client/table/BettingController.h"
#include "client/table/RoundResults.h"
#include "client/table/TableView.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "server/account/core/ChipLedger.h"
#include "server/account/service/AccountService.h"
#include "server/account/storage/SqlDatabase.h"
#include "server/stack/GameStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

namespace punto {
namespace {

namespace fs = std::filesystem;

// Fixture that starts the servers once per test and the client as often as the test wants.
// startGame() can be called again to stand for a restart: the scene is replaced, while the
// settings folder, the accounts and the language object stay. The steps of the journey are helpers
// that expect a certain screen on entry and leave a known one behind, so their order matters. A
// failed ASSERT returns from the helper alone, which is why the test wraps the calls in
// ASSERT_NO_FATAL_FAILURE.
class GameJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the test, so the two tests do not share settings or accounts. It is emptied
        // first, because a user stored by an earlier run would be signed in at once and the login
        // screen would not come.
        folder = fs::path(PUNTO_BINARY_DIR) / "test-output" / "journey" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Beside the per-test folder, so the screenshots are not removed with it.
        shots = fs::path(PUNTO_BINARY_DIR) / "test-output" / "journey" / "shots";
        // The player's device: its settings (the stored user, the device id) and its language.
        engine::Settings::configure(folder / "device");
        engine::Localization::instance().load(fs::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        // The language, the device and the profile are process-wide and may still hold what
        // another test left there, so they are set to known values here.
        engine::Localization::instance().setLanguage(engine::Localization::English);
        engine::Localization::instance().rememberChoiceIn(folder / "device");
        engine::Device::instance().clearQuitRequest();
        App::profile = Profile {};
        wireTableEvents();

        stack::StackSettings settings;
        settings.dataDirectory = folder / "servers";
        // Port 0 lets the system pick a free port, so a port already in use cannot stop the test.
        // The real numbers are known once start() has returned, and addresses is filled after
        // that.
        settings.realtimePort = 0;
        settings.accountPort = 0;
        settings.fastPasswordHashing = true;
        servers = std::make_unique<stack::GameStack>(settings);
        servers->start();
        addresses = { "ws://127.0.0.1:" + std::to_string(servers->realtimePort()),
            "http://127.0.0.1:" + std::to_string(servers->accountPort()) };
    }

    // googletest calls this even when SetUp() failed, so servers may still be null. The client is
    // closed first, while the servers it is connected to still run.
    void TearDown() override
    {
        closeGame();
        if (servers)
            servers->stop();
        engine::Localization::instance().setLanguage(engine::Localization::English);
        App::profile = Profile {};
    }

    // A start of the app: a new scene with every screen, opening on the splash.
    void startGame()
    {
        closeGame();
        scene = std::make_unique<engine::Scene>();
        http = std::make_unique<engine::HttpClient>(scene->mainThread());
        engine::Node& ui = buildGame(*scene, addresses);
        driver = std::make_unique<SceneDriver>(*scene, ui, shots);
    }

    // The driver was built on the scene and its UI root, so it is released before them. Resetting
    // an empty pointer does nothing, which lets startGame() and TearDown() call this without
    // asking whether a game is open.
    void closeGame()
    {
        driver.reset();
        scene.reset();
        http.reset();
    }

    // A missing node or text yields a message with the path instead of a null pointer, so a failed
    // comparison says what was not found.
    std::string shown(const std::string& path)
    {
        engine::Node* node = driver->ui().findPath(path);
        auto* text = node ? node->getComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text at " + path + ">");
    }

    // Asks the ledger in the server's own database, so the answer does not depend on what the
    // client shows.
    std::optional<std::int64_t> chipsAtTheService(const std::string& userId)
    {
        std::optional<std::int64_t> balance;
        servers->accounts().context().database.transaction(
            [&](account::SqlSession& session) { balance = account::ChipLedger(session, account::AccountService::systemClock()).balance(userId); });
        return balance;
    }

    // Gives 0 for unread, 1 for read and -1 when there is no such mail, so a wrong id is not
    // mistaken for an unread mail.
    std::int64_t mailIsRead(const std::string& mailId)
    {
        return servers->accounts().context().database.transaction([&](account::SqlSession& session) {
            account::SqlStatement& select = session.prepare("SELECT is_read FROM mails WHERE mail_id = ?");
            select.bind(1, mailId);
            return select.step() ? select.integer(0) : std::int64_t { -1 };
        });
    }

    engine::Node* under(engine::Node& parent, std::string_view name) { return Util::findObject(&parent, name); }

    // Opens the mailbox from the lobby's header and reads its first mail.
    void readTheFirstMail()
    {
        SceneDriver& d = *driver;
        ASSERT_TRUE(d.click("LobbyView/Header/Message"));
        MessageDialog* box = nullptr;
        // The dialog can be open before its rows have arrived, so the wait is for a first row. The
        // pointer is fetched again on each poll.
        ASSERT_TRUE(d.waitFor("the mailbox rows", 15, [&] {
            box = SceneDriver::openDialog<MessageDialog>();
            return box && box->container && box->container->childCount() > 0;
        }));
        d.shoot("journey-mailbox.png");
        ASSERT_FALSE(box->emailLists.empty());
        const std::string mailId = box->emailLists.front().EmailId.value_or("");
        // This has to be checked before the press, which is what marks the mail read.
        EXPECT_EQ(mailIsRead(mailId), 0) << "a newcomer's first mail is unread";
        ASSERT_TRUE(d.press(*box->container->child(0)));
        ASSERT_TRUE(box->fullMessage && box->fullMessage->activeInHierarchy()) << "the mail did not open";
        EXPECT_EQ(box->title->text(), box->emailLists.front().EmailSubject.value_or(""));
        // The mark is read from the server's database, and the client's request takes time to get
        // there, hence a wait and not a single look.
        EXPECT_TRUE(d.waitFor("the mail marked read", 10, [&] { return mailIsRead(mailId) == 1; }));
        d.shoot("journey-mail-open.png");
        box->OnClose();
        d.seconds(1);
    }

    // Chooses Korean in the settings' language list, as a player does.
    void chooseKorean()
    {
        SceneDriver& d = *driver;
        ASSERT_TRUE(d.click("LobbyView/Footer/Setting"));
        SettingDialog* settings = nullptr;
        ASSERT_TRUE(d.waitFor("the settings", 5, [&] { return (settings = SceneDriver::openDialog<SettingDialog>()) != nullptr; }));
        d.seconds(0.5);
        ASSERT_TRUE(settings->languageDd);
        ASSERT_TRUE(d.press(settings->languageDd->node()));
        ASSERT_TRUE(settings->languageDd->isExpanded());
        // Item names join the index and the label, so another order of the languages makes this
        // lookup return null.
        engine::Node* korean = under(*settings->languageDd->list(), "Item 1: \uD55C\uAD6D\uC5B4");
        ASSERT_NE(korean, nullptr);
        ASSERT_TRUE(d.press(*korean));
        EXPECT_EQ(engine::Localization::instance().language(), engine::Localization::Korean);
        settings->OnClose();
        d.seconds(1);
        // The lobby behind it is built again in the new language once the settings close.
        EXPECT_EQ(settingsLabel(), engine::Localization::instance().text("LobbySettings")) << "the lobby stayed in English";
    }

    std::string settingsLabel()
    {
        engine::Node* button = driver->ui().findPath("LobbyView/Footer/Setting");
        engine::Node* label = button ? under(*button, "Label") : nullptr;
        auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no settings button>";
    }

    // Logs out from the profile dialog, confirming the question.
    void logOut()
    {
        SceneDriver& d = *driver;
        ASSERT_TRUE(d.click("LobbyView/Header/Profile"));
        ProfileDialog* profile = nullptr;
        ASSERT_TRUE(d.waitFor("the profile", 5, [&] { return (profile = SceneDriver::openDialog<ProfileDialog>()) != nullptr; }));
        d.seconds(0.5);
        d.shoot("journey-profile-korean.png");
        engine::Node* logout = under(profile->node(), "Logout");
        ASSERT_NE(logout, nullptr);
        ASSERT_TRUE(d.press(*logout));
        ConfirmDialogView* question = nullptr;
        ASSERT_TRUE(d.waitFor("the logout question", 5, [&] { return (question = SceneDriver::openDialog<ConfirmDialogView>()) != nullptr; }));
        EXPECT_EQ(question->message->text(), engine::Localization::instance().text(PhraseKeys::LogoutConfirm));
        ASSERT_TRUE(d.press(question->positiveButton->node()));
        ASSERT_TRUE(d.until("LoginView", 10));
        // Reaching the login screen is not enough: the lobby must have been taken down as well.
        EXPECT_EQ(driver->ui().findChild("LobbyView"), nullptr);
    }

    void registerNewcomer(const std::string& name)
    {
        ASSERT_TRUE(driver->registerNewcomer(name, "welcome-1"));
        driver->seconds(1);
    }

    // A round at the first Rookie table with a chip on the Player, and back to the lobby.
    void playOneRound()
    {
        SceneDriver& d = *driver;
        ASSERT_TRUE(d.click("LobbyView/Leagues/Rookie"));
        RookiLeagueDialog* list = nullptr;
        ASSERT_TRUE(d.waitFor("the table list", 15, [&] {
            list = SceneDriver::openDialog<RookiLeagueDialog>();
            return list && list->content && list->content->childCount() > 0;
        }));
        ASSERT_TRUE(d.press(*list->content->child(0)));
        ASSERT_TRUE(d.waitFor("the table", 30, [] { return static_cast<bool>(TableView::Instance); }));
        // The player may sit down in the middle of a round, so the limit leaves room for it to
        // end. Instance is tested again on each poll, since betting() must not be called through a
        // null one.
        ASSERT_TRUE(d.waitFor("the betting window", 90, [] { return TableView::Instance && TableView::Instance->betting().isBetEnable; }));
        d.seconds(1);
        const auto& table = TableView::Instance->scene;
        // These checks guard the index 1 used below; they are fatal because going on would read
        // past the end.
        ASSERT_GT(table.betCoinButtons.size(), 1u);
        ASSERT_GT(table.betOnObjects.size(), 1u);
        ASSERT_TRUE(table.betCoinButtons[1].toggle && table.betOnObjects[1]);
        ASSERT_TRUE(d.press(table.betCoinButtons[1].toggle->node()));
        ASSERT_TRUE(d.press(*table.betOnObjects[1]));
        ASSERT_TRUE(d.waitFor("the results", 120, [] { return TableView::Instance && TableView::Instance->results().HighLightImage; }));
        d.seconds(2);
        d.shoot("journey-results.png");

        d.pushEscape();
        ConfirmDialogView* question = nullptr;
        ASSERT_TRUE(d.waitFor("the leave question", 5, [&] { return (question = SceneDriver::openDialog<ConfirmDialogView>()) != nullptr; }));
        ASSERT_TRUE(question->positiveButton);
        ASSERT_TRUE(d.press(question->positiveButton->node()));
        ASSERT_TRUE(d.until("LobbyView", 30));
        d.seconds(1.5);
    }

    fs::path folder;
    fs::path shots;
    std::unique_ptr<stack::GameStack> servers;
    ServerAddresses addresses;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HttpClient> http;
    std::unique_ptr<SceneDriver> driver;
};

// The steps build on one another: the registration gives the stored user that the restart signs in
// with, and the language chosen before the restart is the one expected after it.
TEST_F(GameJourney, ANewcomerPlaysReadsMailChoosesKoreanAndComesBackSignedInUntilHeLogsOut)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(registerNewcomer("journey1"));
    const std::string userId = App::profile.UserId.value_or("");
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(engine::Settings::instance().getString(StoredSettings::UserId.key), userId)
        << "the registration stores the user for the next start";
    ASSERT_TRUE(chipsAtTheService(userId));

    ASSERT_NO_FATAL_FAILURE(playOneRound());
    // The round went through the account service, and the lobby shows what it holds now.
    const std::optional<std::int64_t> chipsAfter = chipsAtTheService(userId);
    ASSERT_TRUE(chipsAfter);
    // Keys are copied out so that the check runs after the transaction has ended.
    std::vector<std::string> keys;
    servers->accounts().context().database.transaction([&](account::SqlSession& session) {
        for (const auto& entry : account::ChipLedger(session, account::AccountService::systemClock()).entriesOf(userId))
            keys.push_back(entry.key);
    });
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.rfind("hand:", 0) == 0; }))
        << "no settled hand in the ledger of " << userId;
    // The round may be won or lost, so no fixed amount is expected: the client's profile and the
    // label must agree with the one balance read above.
    EXPECT_EQ(App::profile.Chips, *chipsAfter);
    EXPECT_EQ(shown("LobbyView/Header/ChipsBox/Chips"), Util::coinFormat(*chipsAfter));
    driver->shoot("journey-lobby-after-the-round.png");

    ASSERT_NO_FATAL_FAILURE(readTheFirstMail());
    ASSERT_NO_FATAL_FAILURE(chooseKorean());

    // A restart: the choice was written where a new run reads it, and the stored user is
    // signed in without the login screen, in Korean.
    closeGame();
    {
        // A second object, given the folder but no setLanguage(), can know of Korean just from
        // what was stored there; the shared instance would still hold it in memory.
        engine::Localization fresh;
        fresh.load(fs::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        fresh.rememberChoiceIn(folder / "device");
        EXPECT_EQ(fresh.language(), engine::Localization::Korean) << "the language is not remembered across runs";
    }
    // Unlike in SetUp() the folder is not emptied, so the stored user is still there.
    engine::Settings::configure(folder / "device");
    startGame();
    bool loginShown = false;
    ASSERT_TRUE(driver->waitFor("the lobby", 30, [&] {
        // Remembers a login screen seen on any poll, since one that came and went before the lobby
        // would no longer be there to find afterwards.
        loginShown = loginShown || driver->ui().findChild("LoginView") != nullptr;
        return driver->ui().findChild("LobbyView") != nullptr;
    }));
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(App::profile.UserId.value_or(""), userId);
    driver->seconds(1.5);
    EXPECT_EQ(settingsLabel(), engine::Localization::instance().text("LobbySettings")) << "the lobby is not in Korean after the restart";
    driver->shoot("journey-lobby-korean-after-restart.png");

    ASSERT_NO_FATAL_FAILURE(logOut());
    EXPECT_EQ(engine::Settings::instance().getString(StoredSettings::UserId.key), "");
    // And the next start asks for a sign-in again.
    startGame();
    EXPECT_TRUE(driver->until("LoginView", 30));
    EXPECT_EQ(driver->ui().findChild("LobbyView"), nullptr);
}

TEST_F(GameJourney, AMaintenanceNoticeStopsTheSplash)
{
    // Announced before the game starts, so the notice is already there when the splash asks.
    servers->accounts().notices().announce({ "Maintenance", "The tables are closed until 06:00.", "06:00까지 점검합니다.",
        "2026-12-25 04:00", "2026-12-25 06:00" });
    startGame();
    MessagePopDialog* notice = nullptr;
    ASSERT_TRUE(driver->waitFor("the maintenance notice", 20, [&] { return (notice = SceneDriver::openDialog<MessagePopDialog>()) != nullptr; }));
    // The absence of later screens proves little at first sight of the notice; these seconds give
    // a splash that went on regardless the time to show the login or the lobby.
    driver->seconds(4);
    EXPECT_NE(driver->ui().findChild("SplashView"), nullptr);
    EXPECT_EQ(driver->ui().findChild("LoginView"), nullptr);
    EXPECT_EQ(driver->ui().findChild("LobbyView"), nullptr);
    driver->shoot("journey-maintenance.png");
}

} // namespace
} // namespace punto
