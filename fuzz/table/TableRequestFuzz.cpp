// The table's requests under libFuzzer: the first byte is the event code, the rest the body.
//
// Each input is decoded on its own, with the body as the text a client sends and as JSON of
// any shape, and then raised to a live TablePlugin on an in-file room: a table with three
// bots in its betting window and one seated, signed-in player who sends the request, again in
// every phase of the round that follows. The room's timers and posted account answers run on
// a fake clock, so a round takes no real time.
//
// Nothing may crash, throw or trip a sanitizer; every event the table sends must hold one JSON
// text; and the chips in accounts, escrow and house together never change.
#include "realtime/server/Plugin.h"
#include "server/table/InMemoryAccountLink.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableRequests.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr int PlayerActor = 1;   // seated and signed in
constexpr int StrangerActor = 2; // in the room, not signed in
const std::string PlayerId = "u1";
const std::string TableId = "T1";
constexpr std::int64_t StartingChips = 100000;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "table request fuzz: %s\n", why.c_str());
    std::abort();
}

// The room a plugin lives in, without sockets: events are checked and dropped, timers wait
// on a clock that only advance() moves, and posted work waits until runPosted().
class FakeRoom : public realtime::PluginHost {
public:
    FakeRoom()
    {
        punto::TableInfo info;
        info.TableId = TableId;
        properties_ = {{"TableInfo", punto::toEngineJsonText(info)}};
        options_.plugins = {punto::table::TablePlugin::Name};
        options_.maxPlayers = 7;
        actors_.push_back({PlayerActor, realtime::Json::object(), false, PlayerId});
        actors_.push_back({StrangerActor, realtime::Json::object(), false, {}});
    }

    const std::string& roomName() const override { return name_; }
    const realtime::TypedLobby& lobby() const override { return lobby_; }
    const realtime::RoomOptions& options() const override { return options_; }
    std::vector<realtime::ActorInfo> actors() const override { return actors_; }
    const realtime::Json& roomProperties() const override { return properties_; }

    void setRoomProperties(const realtime::Json& changes) override
    {
        if (!changes.is_object())
            fail("room properties that are no object: " + changes.dump());
        properties_.merge_patch(changes);
    }

    void sendEvent(std::uint8_t code, const realtime::Json& content, const realtime::EventTargets&,
                   realtime::protocol::Delivery) override
    {
        // The clients read every table event as one JSON text.
        if (!content.is_string())
            fail("event " + std::to_string(code) + " sent a content that is no text: " + content.dump());
        if (!nlohmann::json::accept(content.get_ref<const std::string&>()))
            fail("event " + std::to_string(code) + " sent a text that is no JSON: " + content.get<std::string>());
        ++eventsSent_;
    }

    realtime::TimerId startTimer(milliseconds delay, std::function<void()> task, realtime::TimerRepeat repeat) override
    {
        if (repeat == realtime::TimerRepeat::Every)
            fail("the table asked for a repeating timer");
        realtime::TimerId id = nextTimer_++;
        timers_.emplace(std::make_pair(now_ + std::max(delay, 0ms), id), std::move(task));
        return id;
    }

    void stopTimer(realtime::TimerId id) override
    {
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->first.second == id) {
                timers_.erase(it);
                return;
            }
    }

    void post(std::function<void()> task) override { posted_->push_back(std::move(task)); }

    std::function<void(std::function<void()>)> poster() override
    {
        return [queue = std::weak_ptr(posted_)](std::function<void()> task) {
            if (auto living = queue.lock())
                living->push_back(std::move(task));
        };
    }

    bool isHeldByServer() const override { return false; }
    void releaseHold() override {}

    // Runs the posted work, and what that work posts in turn.
    void runPosted()
    {
        for (int guard = 0; !posted_->empty(); ++guard) {
            if (guard > 100000)
                fail("posted work does not come to an end");
            auto task = std::move(posted_->front());
            posted_->pop_front();
            task();
        }
    }

    // Moves the clock on by `step`, running every timer due on the way in time order.
    void advance(milliseconds step)
    {
        milliseconds until = now_ + step;
        runPosted();
        while (!timers_.empty() && timers_.begin()->first.first <= until) {
            auto node = timers_.extract(timers_.begin());
            now_ = node.key().first;
            node.mapped()();
            runPosted();
        }
        now_ = until;
    }

    std::size_t eventsSent() const { return eventsSent_; }

private:
    std::string name_ = "T1-1";
    realtime::TypedLobby lobby_;
    realtime::RoomOptions options_;
    std::vector<realtime::ActorInfo> actors_;
    realtime::Json properties_ = realtime::Json::object();
    milliseconds now_{0};
    realtime::TimerId nextTimer_ = 1;
    // By due time, then by start order.
    std::map<std::pair<milliseconds, realtime::TimerId>, std::function<void()>> timers_;
    std::shared_ptr<std::deque<std::function<void()>>> posted_ = std::make_shared<std::deque<std::function<void()>>>();
    std::size_t eventsSent_ = 0;
};

punto::table::TableRecord fuzzTable()
{
    punto::table::TableRecord table;
    table.info.TableId = TableId;
    table.info.MaxPlayer = 7;
    table.info.MinBlind = 100;
    table.info.MaxBlind = 10000;
    table.chips = {100, 500, 1000, 5000};
    table.bettingSeconds = 20;
    table.bots = 3;
    return table;
}

// Decoding alone: an error names the event, a request comes back as one of the known kinds.
void decodeAllWays(std::uint8_t code, std::string_view body)
{
    auto check = [](const punto::Result<punto::table::TableRequest>& decoded) {
        if (!decoded) {
            if (decoded.error().empty())
                fail("a refusal without a reason");
            return;
        }
        volatile auto kind = punto::table::kindOf(decoded.value());
        (void)kind;
    };
    check(punto::table::decodeTableRequest(code, nlohmann::json(std::string(body))));
    nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!parsed.is_discarded()) {
        check(punto::table::decodeTableRequest(code, parsed));
        check(punto::table::decodeTableRequest(code, nlohmann::ordered_json(parsed)));
    }
}

// The whole request path: the same request from the player in each phase of a round, and
// once each from the stranger and as the parsed JSON instead of a text.
void raiseToTable(std::uint8_t code, std::string_view body)
{
    punto::table::InMemoryAccountLink accounts;
    accounts.addTable(fuzzTable());
    accounts.addAccount(PlayerId, "Player One", StartingChips);
    const std::int64_t total = accounts.totalChips();
    punto::table::TableServices services{accounts, {"smile", "angry"},
                                         [] { return std::make_unique<punto::table::SeededRandom>(7); },
                                         [] { return std::uint64_t{11}; }};
    FakeRoom room;
    {
        punto::table::TablePlugin table(room, services);
        table.onCreate(room.options());
        room.runPosted(); // the table is read and its window opens
        for (const auto& actor : room.actors())
            table.onJoin(actor, realtime::JoinKind::Joined);
        table.onEvent(PlayerActor, static_cast<std::uint8_t>(punto::GameEvent::GAME_INIT),
                      realtime::Json(realtime::Json{{"UserId", PlayerId}}.dump()));
        room.advance(1s); // his seat, and the bots' first bets

        const realtime::Json asText = std::string(body);
        table.onEvent(PlayerActor, code, asText);
        table.onEvent(StrangerActor, code, asText);
        realtime::Json parsed = realtime::Json::parse(body.begin(), body.end(), nullptr, false);
        if (!parsed.is_discarded())
            table.onEvent(PlayerActor, code, parsed);
        // Betting closes after 5 s; the deal, results and reset take some 30 s more.
        for (int step = 0; step < 9; ++step) {
            room.advance(4s);
            table.onEvent(PlayerActor, code, asText);
        }
        room.advance(60s);
        table.onEvent(PlayerActor, static_cast<std::uint8_t>(punto::GameEvent::GAME_LEAVE_REQUEST),
                      realtime::Json(realtime::Json{{"UserId", PlayerId}}.dump()));
        table.onClose();
        room.runPosted();
    }
    // Answers that arrive after the plugin is gone are dropped.
    room.runPosted();
    if (accounts.totalChips() != total)
        fail("chips appeared or vanished: " + std::to_string(total) + " before, "
             + std::to_string(accounts.totalChips()) + " after");
    if (room.eventsSent() == 0)
        fail("the table sent nothing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refusals are logged as warnings: thousands a second would drown the fuzzer's output.
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        decodeAllWays(data[0], body);
        raiseToTable(data[0], body);
    } catch (const std::exception& error) {
        fail(std::string("an exception escaped the table: ") + error.what());
    } catch (...) {
        fail("an exception escaped the table");
    }
    return 0;
}
