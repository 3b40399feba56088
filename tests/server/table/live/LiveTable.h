#pragma once

// A table played by real clients through a real realtime server on loopback: the table's
// plugin and its room keeper on top, accounts in memory, sign-ins through a stand-in
// account service, and the rooms' timers on a virtual clock that the test moves.
//
// Ordering: the server delivers a room's messages to a connection in the order the room
// made them. sync() uses that as a barrier: every player asks the table for the ranking,
// and once each has the answer, each has everything the table sent him before it
// (syncPlayers says why one such round is not always enough).
#include "client/foundation/Constants.h"
#include "client/foundation/RecordJson.h"
#include "client/net/records/BetModel.h"
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/RealtimeServer.h"
#include "server/table/InMemoryAccountLink.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableRoomKeeper.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"
#include "tests/realtime/support/ManualScheduler.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/server/table/live/SignInService.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace punto::table::testing {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

inline const std::string SharedSecret = "live-table-shared-secret-0123";
inline const std::string GameVersion = "1.0";
inline const std::string TableId = "T1";
inline const std::string LobbyName = "league-1";
// The first room the keeper opens for the table.
inline const std::string FirstRoom = TableId + "-1";
constexpr std::uint64_t ShuffleSeed = 20240611;
constexpr std::int64_t StartingChips = 100000;
// The virtual clock moves in steps of this much: every pause of a round is a multiple of it,
// so each event is seen at the very time the table sent it.
constexpr milliseconds ClockStep{500};

inline TableRecord leagueTable()
{
    TableRecord table;
    table.info.TableId = TableId;
    table.info.LobbyName = LobbyName;
    table.info.Plugin = TablePlugin::Name;
    table.info.MaxPlayer = 7;
    table.info.MinBlind = 100;
    table.info.MaxBlind = 10000;
    table.info.PlayerTTL = 60000;
    table.info.RoomTTL = 60000;
    table.chips = {100, 500, 1000, 5000};
    table.bettingSeconds = 20;
    table.bots = 0;
    return table;
}

// One game event as a player got it, with the virtual time it arrived at.
struct TimedEvent {
    milliseconds at{0};
    GameEvent code = GameEvent::GAME_INIT;
    std::string body; // the JSON text the table sent

    template <typename Record>
    Record as() const
    {
        auto decoded = fromJsonText<Record>(body);
        EXPECT_TRUE(decoded) << enumName(code) << ": " << decoded.error() << "\n" << body;
        return decoded ? std::move(decoded).value() : Record{};
    }
};

// A player's client. Records the table's events, except the answers to sync()'s barrier.
struct TablePlayer {
    TablePlayer(std::string user, const realtime::testing::ManualScheduler& clock) : userId(std::move(user))
    {
        test.client.onEvent = [this, &clock](const realtime::EventData& event) {
            auto code = static_cast<GameEvent>(event.code);
            if (code == GameEvent::RANKING_RESPONSE) {
                ++barriersPassed;
                return;
            }
            auto at = std::chrono::duration_cast<milliseconds>(clock.now().time_since_epoch());
            events.push_back({at, code, event.content.is_string() ? event.content.get<std::string>() : event.content.dump()});
        };
    }

    int actor() const { return test.client.localActor(); }

    std::vector<TimedEvent> since(std::size_t first) const
    {
        return {events.begin() + static_cast<std::ptrdiff_t>(std::min(first, events.size())), events.end()};
    }

    std::vector<TimedEvent> ofCode(GameEvent code) const
    {
        std::vector<TimedEvent> found;
        for (const auto& event : events)
            if (event.code == code)
                found.push_back(event);
        return found;
    }

    const std::string userId;
    realtime::testing::TestClient test;
    std::vector<TimedEvent> events;
    int barriersPassed = 0;
};

// Waits until every player in a room has everything the table has to send him while the
// virtual clock stands still. One round of barriers (each player asks for the ranking, and
// waits for the answer) is not always enough: another player's request raised just before
// may reach the table only after this player's barrier, and an account answer may start a
// further step (a seat reported once the profile is read) that the table takes after it.
// So the rounds go on until one brings no player anything new, two rounds at least.
// `barriersPassed` and `events` are the player's counts of barrier answers and other events.
template <class Player>
void syncPlayers(const std::vector<std::unique_ptr<Player>>& players, const std::function<void(Player&)>& askForRanking,
                 const std::function<bool(const std::function<bool()>&)>& waitFor)
{
    constexpr int MaxRounds = 8;
    auto eventsSeen = [&] {
        std::size_t seen = 0;
        for (const auto& player : players)
            seen += player->events.size();
        return seen;
    };
    for (int round = 0; round < MaxRounds; ++round) {
        const std::size_t before = eventsSeen();
        std::vector<std::pair<Player*, int>> waiting;
        for (const auto& player : players)
            if (player->test.client.inRoom()) {
                waiting.emplace_back(player.get(), player->barriersPassed);
                askForRanking(*player);
            }
        ASSERT_TRUE(waitFor([&] {
            for (auto& [player, passed] : waiting)
                if (player->barriersPassed <= passed)
                    return false;
            return true;
        })) << "a player did not hear back from the table";
        if (round > 0 && eventsSeen() == before)
            return;
    }
}

enum class SignIn { Yes, No };

class LiveTable : public ::testing::Test {
protected:
    // The table the test plays at; a fixture may seat bots or change the limits.
    virtual TableRecord tableRecord() const { return leagueTable(); }

    void SetUp() override
    {
        accounts.addTable(tableRecord());
        realtime::RealtimeServerSettings settings = realtime::testing::loopbackSettings();
        settings.webRpcBaseUrl = signIns.baseUrl();
        settings.webRpcTimeout = punto::testing::WaitLimit;
        settings.secrets.sharedSecret = SharedSecret;
        settings.roomScheduler = &clock;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        keeper = std::make_unique<TableRoomKeeper>(*server, GameVersion, TablePlugin::Name);
        services.keeper = keeper.get();
        TablePlugin::registerWith(services);
        server->start();
        ASSERT_TRUE(keeper->keep(tableRecord()));
        clock.runDue(); // the table's record is read
    }

    void TearDown() override
    {
        players.clear();
        server->stop();
        server.reset();
        realtime::PluginRegistry::remove(TablePlugin::Name);
    }

    milliseconds now() const { return std::chrono::duration_cast<milliseconds>(clock.now().time_since_epoch()); }

    TablePlayer& newPlayer(const std::string& userId)
    {
        accounts.addAccount(userId, "Name of " + userId, StartingChips);
        players.push_back(std::make_unique<TablePlayer>(userId, clock));
        return *players.back();
    }

    // Dispatches every client and runs the rooms' posted work (account answers) until
    // `done` holds; the virtual clock stands still meanwhile.
    bool waitFor(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (true) {
            clock.runDue();
            for (auto& player : players)
                player->test.dispatch();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
    }

    void connect(TablePlayer& player, SignIn signIn = SignIn::Yes)
    {
        int before = player.test.connectedToMaster;
        ASSERT_TRUE(player.test.client.connect(realtime::testing::clientSettings(server->port(), GameVersion)));
        ASSERT_TRUE(waitFor([&] { return player.test.connectedToMaster > before; })) << player.userId << " is not connected";
        if (signIn == SignIn::No)
            return;
        std::size_t answers = player.test.answers.size();
        ASSERT_TRUE(player.test.client.webRpc("login", realtime::Json{{"UserId", player.userId}}));
        ASSERT_TRUE(waitFor([&] { return player.test.answers.size() > answers; }));
        ASSERT_EQ(player.test.answers.back().returnCode, realtime::ErrorCode::Ok) << player.test.answers.back().message;
    }

    // As the game does it: the table's SQL lobby, exactly its player limit, the fullest room first.
    void joinRandom(TablePlayer& player)
    {
        player.test.resetEntry();
        realtime::JoinRandomRoomParams params;
        params.lobby = realtime::TypedLobby{LobbyName, realtime::LobbyKind::Sql};
        params.expectedMaxPlayers = leagueTable().info.MaxPlayer;
        params.matchmaking = realtime::MatchmakingMode::FillRoom;
        ASSERT_TRUE(player.test.client.joinRandomRoom(params));
        ASSERT_TRUE(waitFor([&] { return player.test.joined || player.test.randomFailed; }));
        ASSERT_TRUE(player.test.joined) << player.userId << ": " << player.test.randomFailed->message;
    }

    void joinRoom(TablePlayer& player, const std::string& room)
    {
        player.test.resetEntry();
        ASSERT_TRUE(player.test.client.joinRoom(room));
        ASSERT_TRUE(waitFor([&] { return player.test.joined || player.test.joinFailed; }));
        ASSERT_TRUE(player.test.joined) << player.userId << ": " << player.test.joinFailed->message;
    }

    // Connects, signs in (or not), joins a room of the table at random and asks for the table.
    void sitDown(TablePlayer& player, SignIn signIn = SignIn::Yes)
    {
        ASSERT_NO_FATAL_FAILURE(connect(player, signIn));
        ASSERT_NO_FATAL_FAILURE(joinRandom(player));
        gameInit(player);
        sync();
    }

    // A request to the table, as the game raises it: a JSON text to actor 0 alone.
    void raise(TablePlayer& player, GameEvent code, const std::string& body)
    {
        ASSERT_TRUE(player.test.client.raiseEvent(static_cast<std::uint8_t>(code), realtime::Json(body),
                                                  realtime::testing::toActors({0})))
            << player.userId << " could not raise " << enumName(code);
    }

    static std::string userBody(const std::string& userId) { return realtime::Json{{"UserId", userId}}.dump(); }

    void gameInit(TablePlayer& player) { raise(player, GameEvent::GAME_INIT, userBody(player.userId)); }

    BetModel betOf(const std::string& userId, int position, BetOn area, std::int64_t amount)
    {
        BetModel bet;
        bet.Pos = position;
        bet.UserId = userId;
        bet.BetType = BetType::BET;
        bet.BetAmount = amount;
        bet.BetOn = area;
        return bet;
    }

    void bet(TablePlayer& player, int position, BetOn area, std::int64_t amount)
    {
        raise(player, GameEvent::PLAYER_BET, toJsonText(betOf(player.userId, position, area, amount)));
    }

    // Waits until every connected player has everything the table sent him so far.
    void sync()
    {
        syncPlayers<TablePlayer>(
            players, [this](TablePlayer& player) { raise(player, GameEvent::GET_RANKING_REQUEST, userBody(player.userId)); },
            [this](const std::function<bool()>& done) { return waitFor(done); });
    }

    // Moves the virtual clock, a step at a time, each step's events all seen before the next.
    void play(milliseconds duration)
    {
        for (milliseconds done{0}; done < duration; done += ClockStep) {
            clock.advance(ClockStep);
            ASSERT_NO_FATAL_FAILURE(sync());
        }
    }

    void playUntil(milliseconds virtualTime) { play(virtualTime - now()); }

    // The same shoe the table shuffles for its first room.
    static Shoe tablesFirstShoe()
    {
        SeededRandom random(ShuffleSeed);
        return Shoe(random);
    }

    InMemoryAccountLink accounts;
    SignInService signIns{SharedSecret};
    realtime::testing::ManualScheduler clock;
    TableServices services{accounts, {}, [] { return std::make_unique<SeededRandom>(ShuffleSeed); },
                           [] { return std::uint64_t{1}; }, nullptr};
    std::unique_ptr<realtime::RealtimeServer> server;
    std::unique_ptr<TableRoomKeeper> keeper;
    std::vector<std::unique_ptr<TablePlayer>> players;
};

} // namespace punto::table::testing
