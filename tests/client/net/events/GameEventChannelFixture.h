#pragma once

// The game event channel against the real realtime server on loopback: a headless scene with
// the realtime connection manager, EventController, GameController and a recording table
// screen, reached through the app's own wiring, in a room run by the scripted plugin. Frames
// are stepped by hand; every wait for the network is bounded.
#include "tests/client/net/LogCapture.h"
#include "client/app/TableEventsWiring.h"
#include "tests/support/WaitLimit.h"
#include "client/foundation/App.h"
#include "client/foundation/RecordJson.h"
#include "client/net/EventController.h"
#include "client/net/GameController.h"
#include "client/net/RealtimeManager.h"
#include "client/table/TableView.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "realtime/server/RealtimeServer.h"
#include "tests/client/net/events/ScriptedTablePlugin.h"
#include "tests/client/net/events/WireTap.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace punto::testing {

using namespace std::chrono_literals;


// The table screen as the router sees it: every call it gets, in order, as a short line.
class RecordingTableView : public TableView {
public:
    std::vector<std::string> calls;
    std::vector<BetModel> bets;
    std::vector<std::string> shownNotices;
    // Run inside LeavePlayerResponse, to look at the world as the screen finds it then.
    std::function<void()> onLeavePlayerResponse;

    // Only the screen's place as the open table: its parts stay asleep, so nothing but the
    // test's own calls reaches the wire (the round part would raise GAME_INIT on start).
    void onCreate() override
    {
        Activity::onCreate();
        Instance = this;
    }
    void onStart() override { }
    void onFrame(double) override { }
    void onDestroy() override
    {
        if (Instance.get() == this)
            Instance.reset();
    }

    void roomLeft() override { calls.push_back("roomLeft"); }
    void tableInfoCalled(const TableInfo& info) override { calls.push_back("tableInfoCalled " + info.TableId.value_or("")); }
    void UpdateScore(const std::vector<BetModel>& scores) override { calls.push_back("UpdateScore " + std::to_string(scores.size())); }
    void resetTable() override { calls.push_back("resetTable"); }
    void ResetAllData() override { calls.push_back("ResetAllData"); }
    void LeavePlayerResponse() override
    {
        calls.push_back("LeavePlayerResponse");
        if (onLeavePlayerResponse)
            onLeavePlayerResponse();
    }
    void joinAtMiddelEnable() override { calls.push_back("joinAtMiddelEnable"); }
    void setBetCoinList(const BetCoinList& list) override { calls.push_back("setBetCoinList round " + std::to_string(list.Round)); }
    void betResponse(const BetModel& bet) override
    {
        bets.push_back(bet);
        calls.push_back("betResponse " + bet.UserId.value_or("") + " " + std::to_string(bet.Chips));
    }
    void clearBetRes(const ClearBetResModel&) override { calls.push_back("clearBetRes"); }
    void enableAllCoins(bool enable) override { calls.push_back(std::string("enableAllCoins ") + (enable ? "on" : "off")); }
    void setBlankCards(const BlankCardModel&) override { calls.push_back("setBlankCards"); }
    void setCard(const PlayerCardListModel& cards) override { calls.push_back("setCard " + std::to_string(cards.CardList.size())); }
    void setCountCount(const CardCountModel& count) override { calls.push_back("setCountCount " + std::to_string(count.Taem)); }
    void WinnerHighEvent(const WinnerHigh& winners) override
    {
        std::string line = "WinnerHighEvent";
        for (BetOn area : winners.WinnerForHighLight.value_or(std::vector<BetOn> {}))
            line += " " + std::string(enumName(area));
        calls.push_back(line);
    }
    void WinnerHighLightEvent(const std::vector<WinnerHighLight>& list) override
    {
        calls.push_back("WinnerHighLightEvent " + std::to_string(list.size()));
    }
    void Winner(const WiningList&) override { calls.push_back("Winner"); }
    void sitPlayer(const std::vector<PlayerData>& players) override { calls.push_back("sitPlayer " + std::to_string(players.size())); }
    void TableLeaveResponse(const PlayerData& player) override { calls.push_back("TableLeaveResponse " + player.UserId.value_or("")); }
    void BeadPlat(const BeadPlateDataModel& roads) override
    {
        calls.push_back("BeadPlat " + std::to_string(roads.BPMList ? roads.BPMList->size() : 0));
    }
    void NewUserBeadPlat(const BeadPlateDataModel& roads) override
    {
        calls.push_back("NewUserBeadPlat " + std::to_string(roads.BPMList ? roads.BPMList->size() : 0));
    }
    void emojiAnim(std::int32_t pos, const NullableText& emoji) override
    {
        calls.push_back("emojiAnim " + std::to_string(pos) + " " + emoji.value_or(""));
    }
    void playerProfile(const ProfileTablePlayer& profile) override { calls.push_back("playerProfile " + profile.UserId.value_or("")); }
    void TopRanking(const std::vector<RankingModel>& ranking) override { calls.push_back("TopRanking " + std::to_string(ranking.size())); }
    void PlayerLevelUp(const std::vector<LevelArrive>& levels) override { calls.push_back("PlayerLevelUp " + std::to_string(levels.size())); }
    void ColloctLevelResponse(const LevelArrive& level) override { calls.push_back("ColloctLevelResponse " + level.Level.value_or("")); }
};

// One scripted event with the JSON text of a record as its content, as the table plugin sends.
template<typename Record>
ScriptedEvent eventOf(GameEvent code, const Record& record)
{
    return { static_cast<std::uint8_t>(enumNumber(code)), realtime::Json(toJsonText(record)) };
}

inline ScriptedEvent eventWithBody(std::uint8_t code, std::string body) { return { code, realtime::Json(std::move(body)) }; }
inline ScriptedEvent eventWithBody(GameEvent code, std::string body)
{
    return eventWithBody(static_cast<std::uint8_t>(enumNumber(code)), std::move(body));
}

inline BetModel bet(std::string userId, std::int64_t chips, BetOn area = BetOn::BANKER)
{
    BetModel model;
    model.UserId = std::move(userId);
    model.Chips = chips;
    model.BetAmount = chips;
    model.BetType = BetType::BET;
    model.BetOn = area;
    return model;
}

inline BetCoinList opening(std::int32_t round)
{
    BetCoinList list;
    list.BetAmountList = std::vector<std::int32_t> { 100, 500, 1000 };
    list.TimeForGameStart = 20;
    list.Round = round;
    return list;
}

class GameEventChannelTest : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;
    enum class Route { Direct, ThroughWireTap };

    void SetUp() override
    {
        capture = std::make_shared<LogCapture>();
        spdlog::default_logger()->sinks().push_back(capture);
        App::profile = Profile {};
        App::profile.UserId = "u1";
        ASSERT_TRUE(engine::Localization::instance().setLanguage(engine::Localization::English));
        device.overrideReachability(engine::Reachability::ReachableViaLocalArea);
        device.overrideAppVersion("1.4.2");
        ScriptedTablePlugin::registerWith(script);
        wireTableEvents();

        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        settings.transport.port = 0;
        settings.transport.threads = 2;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        server->start();
    }

    void TearDown() override
    {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), capture), sinks.end());
        engine::Localization::instance().setLanguage(engine::Localization::English);
        // The scene goes first, so the client's connection closes before the server and the tap.
        scene.reset();
        server->stop();
        tap.reset();
        App::profile = Profile {};
    }

    // The connection manager, connected and inside a room of the scripted plugin, then the
    // table screen with its channel and router, as the lobby opens it once the room is entered.
    void openTable(Route route = Route::Direct)
    {
        std::uint16_t port = server->port();
        if (route == Route::ThroughWireTap) {
            tap = std::make_unique<WireTap>(port);
            port = tap->port();
        }
        auto managerNode = std::make_unique<engine::Node>("RealtimeManager");
        manager = &managerNode->addComponent<RealtimeManager>();
        manager->setDevice(device);
        manager->connectionSettings.address = "ws://127.0.0.1:" + std::to_string(port);
        scene->root().addChild(std::move(managerNode));
        manager->connectToServer();
        ASSERT_TRUE(runUntil([&] { return manager->isConnected(); }));

        realtime::RoomOptions options;
        options.plugins = { ScriptedTablePlugin::Name };
        options.playerTtl = 4000;
        options.maxPlayers = 9;
        ASSERT_TRUE(manager->service().joinOrCreateRoom("Gold 1", options, { "events", realtime::LobbyKind::Sql }));
        ASSERT_TRUE(runUntil([&] { return manager->service().inRoom() && script->roomRuns(); }));

        addTableScreen();
    }

    void addTableScreen()
    {
        auto channelNode = std::make_unique<engine::Node>("EventController");
        channel = &channelNode->addComponent<EventController>();
        scene->root().addChild(std::move(channelNode));
        addRouter();
        auto tableNode = std::make_unique<engine::Node>("Table");
        table = &tableNode->addComponent<RecordingTableView>();
        scene->root().addChild(std::move(tableNode));
        scene->advance(Frame); // the channel attaches on its first frame
    }

    void addRouter()
    {
        auto routerNode = std::make_unique<engine::Node>("GameController");
        router = &routerNode->addComponent<GameController>();
        scene->root().addChild(std::move(routerNode));
    }

    // Steps frames of `dt` until the condition holds; false after a few seconds of real time.
    // A dt of 0 waits for the network while no game time passes.
    bool runUntil(const std::function<bool()>& done, double dt = Frame, std::chrono::milliseconds limit = punto::testing::WaitLimit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            scene->advance(dt);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Every event that reaches the channel writes exactly one "EventResponse::[name]:code:Data::"
    // line; the error lines of bad bodies also begin with "EventResponse::[", so they must not count.
    int eventsHandled() { return capture->count(":Data::"); }

    // The plugin sends the events to the room; returns once the channel has taken them all.
    // No game time passes meanwhile, so the pause rule sees exactly the time a test steps.
    void deliver(std::vector<ScriptedEvent> events)
    {
        int expected = eventsHandled() + static_cast<int>(events.size());
        ASSERT_TRUE(script->sendToAll(std::move(events)));
        ASSERT_TRUE(runUntil([&] { return eventsHandled() >= expected; }, 0.0)) << "the events did not arrive";
    }

    // The requests that reached the plugin with this code.
    std::vector<ReceivedEvent> requestsWithCode(GameEvent code) const
    {
        std::vector<ReceivedEvent> found;
        for (auto& event : script->received())
            if (event.code == enumNumber(code))
                found.push_back(event);
        return found;
    }

    std::shared_ptr<LogCapture> capture;
    std::shared_ptr<PluginScript> script = std::make_shared<PluginScript>();
    engine::Device device;
    std::unique_ptr<realtime::RealtimeServer> server;
    std::unique_ptr<WireTap> tap;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    RealtimeManager* manager = nullptr;
    RecordingTableView* table = nullptr;
    GameController* router = nullptr;
    EventController* channel = nullptr;
};

} // namespace punto::testing
