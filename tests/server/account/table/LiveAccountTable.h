#pragma once

// A table played end to end with no stand-in: the account service on a fresh database, a
// realtime server that forwards the players' web RPCs to it under the shared secret (so the
// sign-in marks it answers are real), and the table plugin reaching the same service through
// its HTTP account link. The rooms' timers run on a virtual clock that the test moves.
//
// The players register through the web RPC on the connection they play on, so the user the
// realtime server vouches for is an account the service made, with an id it chose.
#include "client/foundation/Constants.h"
#include "client/foundation/RecordJson.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/PlayerData.h"
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/RealtimeServer.h"
#include "server/account/core/ChipLedger.h"
#include "server/account/core/MessageIds.h"
#include "server/account/service/AccountService.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableRoomKeeper.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"
#include "server/table/link/HttpAccountLink.h"
#include "tests/realtime/support/ManualScheduler.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/server/account/support/AccountTestBed.h"
#include "tests/server/table/live/LiveTable.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace punto::table::account_live {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ClockStep;
using testing::TimedEvent;
using testing::syncPlayers;
using Envelope = nlohmann::json;

inline const std::string GameVersion = "1.0";
// A table the account service seeds from its leagues, with its bots.
inline const std::string RookieTable = "rookie-1";
inline const std::string RookieLeague = "RookieLeague";
// The first room the keeper opens for it.
inline const std::string FirstRoom = RookieTable + "-1";
inline const std::string Password = "secret-1";
constexpr std::uint64_t ShuffleSeed = 20240611;

// A player's client: every table event it gets, except the answers to sync()'s barrier, and
// the account the service made for it.
struct AccountPlayer {
    AccountPlayer(std::string name, const realtime::testing::ManualScheduler& clock) : userName(std::move(name))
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

    std::vector<TimedEvent> ofCode(GameEvent code, std::size_t first = 0) const
    {
        std::vector<TimedEvent> found;
        for (std::size_t i = first; i < events.size(); ++i)
            if (events[i].code == code)
                found.push_back(events[i]);
        return found;
    }

    // His seat in the last PLAYER_DATA the table sent.
    std::optional<PlayerData> seat() const
    {
        auto lists = ofCode(GameEvent::PLAYER_DATA);
        if (lists.empty())
            return std::nullopt;
        for (const PlayerData& data : lists.back().as<std::vector<PlayerData>>())
            if (data.UserId.text() == userId)
                return data;
        return std::nullopt;
    }

    const std::string userName;
    std::string userId;          // chosen by the account service at registration
    std::int64_t registeredChips = 0;
    realtime::testing::TestClient test;
    std::vector<TimedEvent> events;
    int barriersPassed = 0;
};

class LiveAccountTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> serial{0};
        folder = std::filesystem::temp_directory_path()
            / ("punto-account-table-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        accountSettings = account::testing::testSettings(folder);
        // Every keep-alive connection holds one of the service's HTTP threads while it idles
        // (up to httplib's keep-alive timeout, 5 s): the link's workers and the realtime
        // server's web RPC threads each keep one, and with fewer threads than that a call
        // waits behind an idle connection for those 5 s.
        accountSettings.threads = HttpAccountLinkSettings{}.workers + realtime::RealtimeServerSettings{}.webRpcThreads + 1;
        accounts = std::make_unique<account::AccountService>(accountSettings, accountClock);
        const std::string accountUrl = "http://127.0.0.1:" + std::to_string(accounts->start());

        HttpAccountLinkSettings linkSettings;
        linkSettings.baseUrl = accountUrl;
        linkSettings.secret = accountSettings.tableSecret;
        linkSettings.timeout = punto::testing::WaitLimit;
        link = std::make_unique<HttpAccountLink>(linkSettings);
        services = std::make_unique<TableServices>(TableServices{
            *link, {}, [] { return std::make_unique<SeededRandom>(ShuffleSeed); }, [] { return std::uint64_t{1}; }, nullptr});

        realtime::RealtimeServerSettings settings = realtime::testing::loopbackSettings();
        settings.webRpcBaseUrl = accountUrl + "/rpc";
        settings.webRpcTimeout = punto::testing::WaitLimit;
        settings.secrets.sharedSecret = accountSettings.sharedSecret;
        settings.roomScheduler = &clock;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        keeper = std::make_unique<TableRoomKeeper>(*server, GameVersion, TablePlugin::Name);
        services->keeper = keeper.get();
        TablePlugin::registerWith(*services);
        server->start();

        // The stack keeps a room for each table it reads from the account side.
        // Shared with the completion, which may still come after a wait that gave up.
        auto answered = std::make_shared<std::promise<LinkResult<TableRecord>>>();
        auto answer = answered->get_future();
        link->readTable(RookieTable, [answered](LinkResult<TableRecord> result) { answered->set_value(std::move(result)); });
        ASSERT_EQ(answer.wait_for(punto::testing::WaitLimit), std::future_status::ready) << "no answer to readTable";
        LinkResult<TableRecord> read = answer.get();
        ASSERT_TRUE(read.ok()) << read.error;
        table = *read.value;
        ASSERT_TRUE(keeper->keep(table));
    }

    void TearDown() override
    {
        players.clear();
        if (server)
            server->stop();
        server.reset();
        realtime::PluginRegistry::remove(TablePlugin::Name);
        // Every completion has run once stop() returns; the rooms they would post to are gone.
        if (link)
            link->stop();
        keeper.reset();
        services.reset();
        link.reset();
        if (accounts)
            accounts->stop();
        accounts.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    milliseconds now() const { return std::chrono::duration_cast<milliseconds>(clock.now().time_since_epoch()); }

    // Dispatches every client and runs the rooms' posted work (the account answers) until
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

    // A web RPC as the game sends it (the envelope as one JSON text) and the answer's
    // envelope; an empty object, with a failure recorded, when none came.
    Envelope rpc(AccountPlayer& player, const std::string& name, const Envelope& data)
    {
        std::size_t before = player.test.answers.size();
        Envelope request{{"Method", name}, {"ActionCode", 0}, {"Data", data}};
        if (!player.test.client.webRpc(name, realtime::Json(request.dump()))) {
            ADD_FAILURE() << player.userName << " could not send " << name;
            return Envelope::object();
        }
        if (!waitFor([&] { return player.test.answers.size() > before; })) {
            ADD_FAILURE() << player.userName << ": no answer to " << name;
            return Envelope::object();
        }
        const realtime::WebRpcAnswer& answer = player.test.answers[before];
        if (answer.returnCode != realtime::ErrorCode::Ok || !answer.answerText()) {
            ADD_FAILURE() << name << " failed: " << answer.message;
            return Envelope::object();
        }
        Envelope envelope = Envelope::parse(*answer.answerText(), nullptr, false);
        if (!envelope.is_object()) {
            ADD_FAILURE() << name << " answered " << *answer.answerText();
            return Envelope::object();
        }
        return envelope;
    }

    // Asks again until the answer satisfies `wanted` (what another thread reports to the
    // account service lands there a little later); the last answer either way.
    Envelope rpcUntil(AccountPlayer& player, const std::string& name, const Envelope& data,
                      const std::function<bool(const Envelope&)>& wanted)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (true) {
            Envelope answer = rpc(player, name, data);
            if (answer.empty() || wanted(answer) || std::chrono::steady_clock::now() > deadline)
                return answer;
        }
    }

    Envelope userBody(const AccountPlayer& player) const { return {{"UserId", player.userId}}; }

    // His chips as the account service tells him (getuserdata); -1 when it does not.
    std::int64_t accountChips(AccountPlayer& player)
    {
        Envelope data = rpc(player, "getuserdata", userBody(player)).value("Data", Envelope());
        return data.is_object() ? data.value("Chips", std::int64_t{-1}) : -1;
    }

    // Connects a new client and makes an account on that connection, as the registration
    // screen does; the realtime server vouches for it from then on.
    AccountPlayer& registerPlayer(const std::string& userName)
    {
        players.push_back(std::make_unique<AccountPlayer>(userName, clock));
        AccountPlayer& player = *players.back();
        int before = player.test.connectedToMaster;
        EXPECT_TRUE(player.test.client.connect(realtime::testing::clientSettings(server->port(), GameVersion)));
        EXPECT_TRUE(waitFor([&] { return player.test.connectedToMaster > before; })) << userName << " is not connected";
        Envelope answer = rpc(player, "createuserprofile",
                              {{"RegistrationType", "UserId"}, {"UserName", userName}, {"NickName", userName + "-nick"},
                               {"Password", Password}, {"MobileNo", "0101234567"}, {"DeviceId", "device-of-" + userName},
                               {"DeviceType", "Android"}});
        EXPECT_EQ(answer.value("Status", false), true) << answer.dump();
        EXPECT_EQ(answer.value("Message", ""), messages[account::message::Registered].english) << answer.dump();
        const Envelope profile = answer.value("Data", Envelope());
        if (!profile.is_object()) {
            ADD_FAILURE() << userName << " has no profile: " << answer.dump();
            return player;
        }
        player.userId = profile.value("UserId", "");
        player.registeredChips = profile.value("Chips", std::int64_t{-1});
        EXPECT_FALSE(player.userId.empty()) << answer.dump();
        return player;
    }

    // As the game does it: the table's SQL lobby, exactly its player limit, the fullest room
    // first; then GAME_INIT, and the wait for his seat (its profile comes from the account side).
    void sitDown(AccountPlayer& player)
    {
        player.test.resetEntry();
        realtime::JoinRandomRoomParams params;
        params.lobby = realtime::TypedLobby{table.info.LobbyName.text(), realtime::LobbyKind::Sql};
        params.expectedMaxPlayers = table.info.MaxPlayer;
        params.matchmaking = realtime::MatchmakingMode::FillRoom;
        ASSERT_TRUE(player.test.client.joinRandomRoom(params));
        ASSERT_TRUE(waitFor([&] { return player.test.joined || player.test.randomFailed; }));
        ASSERT_TRUE(player.test.joined) << player.userName << ": " << player.test.randomFailed->message;
        raise(player, GameEvent::GAME_INIT, userBody(player).dump());
        ASSERT_TRUE(waitFor([&] { return player.seat().has_value(); })) << player.userName << " got no seat";
        sync();
    }

    // A request to the table, as the game raises it: a JSON text to actor 0 alone.
    void raise(AccountPlayer& player, GameEvent code, const std::string& body)
    {
        ASSERT_TRUE(player.test.client.raiseEvent(static_cast<std::uint8_t>(code), realtime::Json(body),
                                                  realtime::testing::toActors({0})))
            << player.userName << " could not raise " << enumName(code);
    }

    // Bets from his seat and waits for the table's answer to him: his bet confirmed, or the
    // refusal that unlocks his chips. Answers that BET_RESPONSE.
    BetModel bet(AccountPlayer& player, BetOn area, std::int64_t amount)
    {
        std::size_t first = player.events.size();
        BetModel request;
        request.Pos = player.seat() ? player.seat()->Pos : -1;
        request.UserId = player.userId;
        request.BetType = BetType::BET;
        request.BetAmount = amount;
        request.BetOn = area;
        raise(player, GameEvent::PLAYER_BET, toJsonText(request));
        std::optional<BetModel> answer;
        bool answered = waitFor([&] {
            for (const TimedEvent& event : player.ofCode(GameEvent::BET_RESPONSE, first)) {
                BetModel response = event.as<BetModel>();
                if (response.UserId.text() == player.userId) {
                    answer = response;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(answered) << player.userName << " heard nothing about his bet";
        return answer.value_or(BetModel{});
    }

    // Waits until every player in a room has everything the table sent him so far.
    void sync()
    {
        syncPlayers<AccountPlayer>(
            players, [this](AccountPlayer& player) { raise(player, GameEvent::GET_RANKING_REQUEST, userBody(player).dump()); },
            [this](const std::function<bool()>& done) { return waitFor(done); });
    }

    // Moves the virtual clock a step at a time, each step's events all seen before the next.
    void play(milliseconds duration)
    {
        for (milliseconds done{0}; done < duration; done += ClockStep) {
            clock.advance(ClockStep);
            ASSERT_NO_FATAL_FAILURE(sync());
        }
    }

    // Plays until a player has got an event of `code` since `first`, within `limit` of virtual time.
    void playUntilEvent(const AccountPlayer& player, GameEvent code, std::size_t first, milliseconds limit)
    {
        const milliseconds end = now() + limit;
        while (player.ofCode(code, first).empty()) {
            ASSERT_LT(now(), end) << "no " << enumName(code) << " within " << limit.count() << " ms";
            ASSERT_NO_FATAL_FAILURE(play(ClockStep));
        }
    }

    std::vector<account::ChipLedger::Mismatch> audit()
    {
        return accounts->context().database.transaction([&](account::SqlSession& session) {
            return account::ChipLedger(session, accountClock).audit();
        });
    }

    // The same shoe the table shuffles for its first room.
    static Shoe tablesFirstShoe()
    {
        SeededRandom random(ShuffleSeed);
        return Shoe(random);
    }

    std::filesystem::path folder;
    account::testing::ManualClock accountClock;
    account::AccountSettings accountSettings;
    account::Messages messages{account::Content::builtIn()};
    std::unique_ptr<account::AccountService> accounts;
    std::unique_ptr<HttpAccountLink> link;
    std::unique_ptr<TableServices> services;
    realtime::testing::ManualScheduler clock;
    std::unique_ptr<realtime::RealtimeServer> server;
    std::unique_ptr<TableRoomKeeper> keeper;
    TableRecord table;
    std::vector<std::unique_ptr<AccountPlayer>> players;
};

} // namespace punto::table::account_live
