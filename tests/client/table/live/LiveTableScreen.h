#pragma once

// The real table screen at the real table server: a headless client scene (the UI root, the
// realtime connection manager, the game event channel and router, and the table screen opened
// from its template as the lobby opens it) plays at a table of the table plugin on an
// in-process realtime server, with bots and other players as raw clients. The rooms' timers run
// on the virtual clock of LiveTable; the scene's time moves in the same steps, so every event
// reaches the screen at the time the table sent it and its animations run in game time.
#include "client/app/TableEventsWiring.h"
#include "client/foundation/App.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/net/EventController.h"
#include "client/net/GameController.h"
#include "client/net/RealtimeManager.h"
#include "client/table/TableScreenTemplate.h"
#include "client/table/RoundController.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "tests/client/net/LogCapture.h"
#include "tests/server/table/live/LiveTable.h"

#include <spdlog/spdlog.h>

#include <filesystem>

namespace punto::table::testing {

class LiveTableScreen : public LiveTable {
protected:
    static constexpr double Frame = 1.0 / 60.0;
    inline static const std::string ScreenUser = "screen-user";

    TableRecord tableRecord() const override
    {
        TableRecord table = leagueTable();
        table.bots = bots;
        return table;
    }

    void SetUp() override
    {
        settingsFolder = std::filesystem::temp_directory_path() / ("punto-live-table-" + std::to_string(::getpid()));
        std::filesystem::remove_all(settingsFolder);
        engine::Settings::configure(settingsFolder);
        LiveTable::SetUp();
        capture = std::make_shared<punto::testing::LogCapture>();
        spdlog::default_logger()->sinks().push_back(capture);
        App::profile = Profile {};
        App::profile.UserId = ScreenUser;
        App::profile.NickName = "Screen User";
        ASSERT_TRUE(engine::Localization::instance().setLanguage(engine::Localization::English));
        device.overrideReachability(engine::Reachability::ReachableViaLocalArea);
        device.overrideAppVersion(GameVersion);
        wireTableEvents();
        ui = &scene->root().addChild(layout::uiRoot());
        scene->advance(0); // the singletons take their Instance
        ui->getComponent<UIManager>()->tableView = tableScreen;
    }

    void TearDown() override
    {
        // The client's connection closes before the server goes.
        scene.reset();
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), capture), sinks.end());
        LiveTable::TearDown();
        App::profile = Profile {};
        std::filesystem::remove_all(settingsFolder);
    }

    // Steps frames of `dt` until the condition holds; false after the wait limit of real time.
    // A dt of 0 waits for the network while no game time passes.
    bool screenUntil(const std::function<bool()>& done, double dt = 0)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.runDue();
            for (auto& player : players)
                player->test.dispatch();
            scene->advance(dt);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    int handled(GameEvent code) { return capture->count("EventResponse::[" + std::string(enumName(code)) + "]"); }

    // A press and release of the primary pointer on the middle of a node, in one frame.
    void press(engine::Node& node)
    {
        engine::Vec3 at = node.worldPosition();
        auto& input = engine::EventSystem::current()->input();
        input.pushPointerDown(at.x, at.y);
        input.pushPointerUp(at.x, at.y);
        scene->advance(0);
    }

    // The server position of a user, as the screen's seat list has it; -1 when not seated.
    int positionOf(const std::string& userId)
    {
        for (const auto& player : table->seats().playerDataList.value_or(std::vector<PlayerData> {}))
            if (player.UserId == userId)
                return player.Pos;
        return -1;
    }

    // Connects the screen's client (through `port`, the server's own by default), signs its
    // user in, joins the table's room as the lobby does, and opens the table screen.
    void sitDownOnScreen(std::uint16_t port = 0)
    {
        accounts.addAccount(ScreenUser, "Screen User", StartingChips);
        ASSERT_NO_FATAL_FAILURE(connectScreen(port));
        realtime::JoinRandomRoomParams params;
        params.lobby = realtime::TypedLobby { LobbyName, realtime::LobbyKind::Sql };
        params.expectedMaxPlayers = leagueTable().info.MaxPlayer;
        params.matchmaking = realtime::MatchmakingMode::FillRoom;
        ASSERT_TRUE(manager->service().joinRandomRoom(params));
        ASSERT_TRUE(screenUntil([&] { return manager->service().inRoom(); })) << "the screen's client did not join";
        ASSERT_NO_FATAL_FAILURE(openTableScreen());
    }

    // After a drop: connects again and rejoins the room by its name, as the lobby does with
    // the stored room name.
    void returnToRoom(const std::string& room)
    {
        ASSERT_NO_FATAL_FAILURE(connectScreen(0));
        ASSERT_TRUE(manager->service().joinRoom(room));
        ASSERT_TRUE(screenUntil([&] { return manager->service().inRoom(); })) << "the screen's client did not rejoin";
        ASSERT_NO_FATAL_FAILURE(openTableScreen());
    }

    void connectScreen(std::uint16_t port)
    {
        if (!manager) {
            auto managerNode = std::make_unique<engine::Node>("RealtimeManager");
            manager = &managerNode->addComponent<RealtimeManager>();
            manager->setDevice(device);
            scene->root().addChild(std::move(managerNode));
            for (const char* name : { "EventController", "GameController" }) {
                auto node = std::make_unique<engine::Node>(name);
                if (std::string(name) == "EventController")
                    channel = &node->addComponent<EventController>();
                else
                    router = &node->addComponent<GameController>();
                scene->root().addChild(std::move(node));
            }
        }
        manager->connectionSettings.address = "ws://127.0.0.1:" + std::to_string(port ? port : server->port());
        manager->connectToServer();
        ASSERT_TRUE(screenUntil([&] { return manager->isConnected(); })) << "the screen's client is not connected";

        // Signed in as the account service would do it: the answer's mark tells the realtime
        // server whom to vouch for on this connection.
        bool signedIn = false;
        manager->AttachRpc([&](const std::string&) { signedIn = true; });
        ASSERT_TRUE(manager->service().webRpc("login", realtime::Json { { "UserId", ScreenUser } }));
        ASSERT_TRUE(screenUntil([&] { return signedIn; })) << "the sign-in was not answered";
        manager->DetachRpc();
    }

    void openTableScreen()
    {
        table = ui->getComponent<UIManager>()->openTableView();
        ASSERT_NE(table, nullptr);
        // The betting timer counts down on the rooms' clock, as it would on the wall clock.
        table->round().nowMilliseconds = [this] { return now().count(); };
        scene->advance(Frame); // the channel attaches and the screen raises GAME_INIT
        ASSERT_NO_FATAL_FAILURE(screenSync());
    }

    // Waits until the screen's client has everything the table sent it so far: it asks the
    // table for the ranking, and the answer comes after everything sent before it.
    void screenSync()
    {
        int before = handled(GameEvent::RANKING_RESPONSE);
        channel->GetTopRank();
        ASSERT_TRUE(screenUntil([&] { return handled(GameEvent::RANKING_RESPONSE) > before; }))
            << "the screen did not hear back from the table";
    }

    // Moves the rooms' clock and the screen's time together, a clock step at a time; each
    // step's events reach every client before the screen plays the step's time.
    void playScreen(std::chrono::milliseconds duration)
    {
        for (std::chrono::milliseconds done { 0 }; done < duration; done += ClockStep) {
            clock.advance(ClockStep);
            ASSERT_NO_FATAL_FAILURE(sync());
            ASSERT_NO_FATAL_FAILURE(screenSync());
            scene->advanceTime(std::chrono::duration<double>(ClockStep).count(), Frame);
        }
    }

    // Plays until the screen has handled one more event of that code than it had.
    void playScreenUntilNext(GameEvent code, std::chrono::milliseconds limit = std::chrono::seconds(90))
    {
        int before = handled(code);
        for (std::chrono::milliseconds done { 0 }; handled(code) <= before; done += ClockStep) {
            ASSERT_LT(done, limit) << "no " << enumName(code) << " within the limit";
            ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
        }
    }

    std::filesystem::path screenshot(const char* name)
    {
        auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table-live";
        std::filesystem::create_directories(dir);
        engine::OffscreenTarget target { 2340, 1080 };
        EXPECT_TRUE(target.ok()) << target.error();
        target.render(scene->root());
        auto path = dir / name;
        EXPECT_TRUE(target.savePng(path));
        return path;
    }

    int bots = 4;
    std::filesystem::path settingsFolder;
    std::shared_ptr<punto::testing::LogCapture> capture;
    engine::Device device;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    engine::Node* ui = nullptr;
    RealtimeManager* manager = nullptr;
    EventController* channel = nullptr;
    GameController* router = nullptr;
    TableView* table = nullptr;
};

} // namespace punto::table::testing
