// The whole game as a newcomer meets it, headless, against the game's own stack started in this
// process: the real scene of every screen (buildGame), driven through the UI's input queue at the
// pace of the wall clock, the stored settings and the language in a folder of the test's own.
#include "client/app/GameScene.h"
#include "client/app/SceneDriver.h"
#include "client/app/ServerChoice.h"
#include "client/app/TableEventsWiring.h"
#include "client/foundation/App.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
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

class GameJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(PUNTO_BINARY_DIR) / "test-output" / "journey" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        shots = fs::path(PUNTO_BINARY_DIR) / "test-output" / "journey" / "shots";
        // The player's device: its settings (the stored user, the device id) and its language.
        engine::Settings::configure(folder / "device");
        engine::Localization::instance().load(fs::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        engine::Localization::instance().setLanguage(engine::Localization::English);
        engine::Localization::instance().rememberChoiceIn(folder / "device");
        engine::Device::instance().clearQuitRequest();
        App::profile = Profile {};
        wireTableEvents();

        stack::StackSettings settings;
        settings.dataDirectory = folder / "servers";
        settings.realtimePort = 0;
        settings.accountPort = 0;
        settings.fastPasswordHashing = true;
        servers = std::make_unique<stack::GameStack>(settings);
        servers->start();
        addresses = { "ws://127.0.0.1:" + std::to_string(servers->realtimePort()),
            "http://127.0.0.1:" + std::to_string(servers->accountPort()) };
    }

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

    void closeGame()
    {
        driver.reset();
        scene.reset();
        http.reset();
    }

    std::string shown(const std::string& path)
    {
        engine::Node* node = driver->ui().findPath(path);
        auto* text = node ? node->getComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text at " + path + ">");
    }

    std::optional<std::int64_t> chipsAtTheService(const std::string& userId)
    {
        std::optional<std::int64_t> balance;
        servers->accounts().context().database.transaction(
            [&](account::SqlSession& session) { balance = account::ChipLedger(session, account::AccountService::systemClock()).balance(userId); });
        return balance;
    }

    void registerNewcomer(const std::string& name)
    {
        SceneDriver& d = *driver;
        ASSERT_TRUE(d.until("LoginView", 30));
        ASSERT_TRUE(d.click("LoginView/Panel/Registration"));
        ASSERT_TRUE(d.until("RegistrationView", 10));
        ASSERT_TRUE(d.type("RegistrationView/Panel/ID", name));
        ASSERT_TRUE(d.type("RegistrationView/Panel/Username", "Newcomer"));
        ASSERT_TRUE(d.type("RegistrationView/Panel/Mobile", "0101234567"));
        ASSERT_TRUE(d.type("RegistrationView/Panel/Password", "welcome-1"));
        ASSERT_TRUE(d.type("RegistrationView/Panel/RePassword", "welcome-1"));
        ASSERT_TRUE(d.click("RegistrationView/Panel/Register"));
        ASSERT_TRUE(d.until("LobbyView", 30));
        d.seconds(1);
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
        ASSERT_TRUE(d.waitFor("the betting window", 90, [] { return TableView::Instance && TableView::Instance->betting().isBetEnable; }));
        d.seconds(1);
        const auto& table = TableView::Instance->scene;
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

TEST_F(GameJourney, ANewcomerPlaysARoundAndComesBackSignedInAutomatically)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(registerNewcomer("journey1"));
    const std::string userId = App::profile.UserId.value_or("");
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(engine::Settings::instance().getString(StoredSettings::UserId.key), userId)
        << "the registration stores the user for the next start";
    const std::optional<std::int64_t> startingChips = chipsAtTheService(userId);
    ASSERT_TRUE(startingChips);

    ASSERT_NO_FATAL_FAILURE(playOneRound());
    // The round went through the account service, and the lobby shows what it holds now.
    const std::optional<std::int64_t> chipsAfter = chipsAtTheService(userId);
    ASSERT_TRUE(chipsAfter);
    std::vector<std::string> keys;
    servers->accounts().context().database.transaction([&](account::SqlSession& session) {
        for (const auto& entry : account::ChipLedger(session, account::AccountService::systemClock()).entriesOf(userId))
            keys.push_back(entry.key);
    });
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.rfind("hand:", 0) == 0; }))
        << "no settled hand in the ledger of " << userId;
    EXPECT_EQ(App::profile.Chips, *chipsAfter);
    EXPECT_EQ(shown("LobbyView/Header/ChipsBox/Chips").empty(), false);
    driver->shoot("journey-lobby-after-the-round.png");

    // The next start signs the stored user in without the login screen.
    startGame();
    bool loginShown = false;
    ASSERT_TRUE(driver->waitFor("the lobby", 30, [&] {
        loginShown = loginShown || driver->ui().findChild("LoginView") != nullptr;
        return driver->ui().findChild("LobbyView") != nullptr;
    }));
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(App::profile.UserId.value_or(""), userId);
    EXPECT_EQ(App::profile.Chips, *chipsAfter);
}

TEST_F(GameJourney, AMaintenanceNoticeStopsTheSplash)
{
    servers->accounts().notices().announce({ "Maintenance", "The tables are closed until 06:00.", "06:00까지 점검합니다.",
        "2026-12-25 04:00", "2026-12-25 06:00" });
    startGame();
    MessagePopDialog* notice = nullptr;
    ASSERT_TRUE(driver->waitFor("the maintenance notice", 20, [&] { return (notice = SceneDriver::openDialog<MessagePopDialog>()) != nullptr; }));
    driver->seconds(4);
    EXPECT_NE(driver->ui().findChild("SplashView"), nullptr);
    EXPECT_EQ(driver->ui().findChild("LoginView"), nullptr);
    EXPECT_EQ(driver->ui().findChild("LobbyView"), nullptr);
    driver->shoot("journey-maintenance.png");
}

} // namespace
} // namespace punto
