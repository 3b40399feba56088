// The table's HTTP account link against the account service's endpoint on loopback (a
// cpp-httplib server over in-memory accounts), and against services that misbehave.
#include "server/table/link/HttpAccountLink.h"

#include "server/table/InMemoryAccountLink.h"
#include "server/table/link/AccountLinkEndpoint.h"
#include "tests/server/table/link/LinkValueText.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using namespace punto;
using namespace punto::table;
using namespace std::chrono_literals;
using punto::table::testing::show;

namespace {

// Both ends use this one value: the fixture's endpoint is built with it and settingsFor puts it in
// the link's settings. A test that needs a mismatch overrides it on the link's side.
const std::string Secret = "http-link-test-secret-0123";

// Polls the condition, yielding between tries, and returns false once WaitLimit has passed. The
// condition is tested before the clock, so one that already holds succeeds however late the thread
// is scheduled. It runs on the calling thread and has to be safe to read while another thread
// changes what it looks at.
bool waitUntil(const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A cpp-httplib server on 127.0.0.1 with a port of the system's choosing.
class LoopbackServer {
public:
    // Routes are mounted before the server listens, so no request can meet a half-filled route
    // table. The port is bound here rather than on the thread, which makes baseUrl() valid as soon
    // as the constructor returns. If binding fails, no thread starts and running() stays false, so
    // tests assert running() before they rely on the server.
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& mount)
    {
        mount(server_);
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A server stopped before its accept loop runs never stops.
        running_ = waitUntil([this] { return server_.is_running(); });
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return running_; }
    // Can be called repeatedly: after the join the thread is no longer joinable, so a later call,
    // such as the destructor's, does nothing. The join also means that no handler is running once
    // this returns, so what the handlers captured may then be destroyed.
    void stop()
    {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string baseUrl(const std::string& prefix = "") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + prefix;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    bool running_ = false;
    std::thread thread_;
};

// The account service's part, as the service mounts it: under /accounts.
void mountEndpoint(httplib::Server& server, const AccountLinkEndpoint& endpoint)
{
    // The endpoint is captured by reference and has to outlive the server. The group in the
    // pattern captures the method name, letters only, so a post to
    // /accounts/internal/table/readTable reaches handle() with "readTable". A path with anything
    // else in that place does not match this route.
    server.Post(R"(/accounts/internal/table/([A-Za-z]+))", [&endpoint](const httplib::Request& request,
                                                                        httplib::Response& response) {
        // A request without an Authorization header gives an empty string here, so the endpoint
        // itself decides how to answer a missing secret.
        AccountLinkEndpoint::Reply reply =
            endpoint.handle(request.matches[1].str(), request.get_header_value("Authorization"), request.body);
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    });
}

// Calls the link and waits for the completion, within the tests' bound.
template<typename T, typename Call>
LinkResult<T> await(Call call)
{
    // The promise is shared with the completion because the completion may outlive this call: if
    // the wait below gives up, a late answer still finds a live promise to fill. A completion that
    // ran twice would make set_value throw, since a promise takes one value.
    auto promise = std::make_shared<std::promise<LinkResult<T>>>();
    std::future<LinkResult<T>> future = promise->get_future();
    call([promise](LinkResult<T> result) { promise->set_value(std::move(result)); });
    // A call that never completes becomes a failed result with its own wording, so the test fails
    // on its expectations instead of hanging.
    if (future.wait_for(punto::testing::WaitLimit) != std::future_status::ready)
        return LinkResult<T>::failure("the test waited in vain");
    return future.get();
}

// Usable settings that tests then alter one field at a time. Fields not set here, such as
// maxQueued, keep their defaults. The two-second timeout bounds calls that are expected to be
// answered; tests about silence shorten it.
HttpAccountLinkSettings settingsFor(std::string baseUrl)
{
    HttpAccountLinkSettings settings;
    settings.baseUrl = std::move(baseUrl);
    settings.secret = Secret;
    settings.timeout = 2s;
    settings.workers = 2;
    return settings;
}

// A reward for going from level 1 to level 2. The numbers are held as text, the bonus included, so
// "300" here has to come out as 300 chips when the level is collected.
LevelArrive level(const std::string& id, const std::string& bonus)
{
    LevelArrive out;
    out.Level = "2";
    out.LevelBonus = bonus;
    out.LevelId = id;
    out.PreviousLevel = "1";
    out.CurrentLevel = "2";
    return out;
}

// The starting state that the expected numbers below are computed from: 1000 chips for u1 and 500
// for u2, 1500 in all, and one uncollected reward of 300 for u1. It has to be deterministic,
// because the fixture applies it to two separate links and compares their answers.
void seed(InMemoryAccountLink& accounts)
{
    TableRecord table;
    table.info.TableId = "T1";
    table.info.LobbyName = "Master";
    table.info.MinBlind = 100;
    table.info.MaxBlind = 5000;
    table.info.MaxPlayer = 7;
    table.chips = { 100, 500, 1000 };
    table.bettingSeconds = 25;
    table.bots = 2;
    accounts.addTable(table);
    accounts.addAccount("u1", "Ann", 1000);
    accounts.addAccount("u2", "Bo", 500);
    accounts.addLevel("u1", level("L1", "300"));
}

// Member order matters. Members are destroyed in reverse, so the link goes first, then the server
// with its handler threads, then the endpoint those handlers use, and last the accounts the
// endpoint refers to. Moving service above endpoint would let a handler refer to an endpoint that
// no longer exists.
class HttpAccountLinkTest : public ::testing::Test {
protected:
    // The bodies run after every member is built, so the server is already up while remote is
    // being filled. That is harmless because no call is sent before the test body starts.
    HttpAccountLinkTest()
    {
        seed(remote);
        seed(local);
    }

    // The same call through HTTP to `remote` and directly on its twin `local`: the same answer.
    template<typename T>
    void expectSameOverHttp(const std::string& what, const std::function<void(AccountLink&, Completion<T>)>& call)
    {
        SCOPED_TRACE(what);
        // Calls that change accounts run on both sides, which keeps the twins in step for the next
        // comparison. Sending a call to one side alone would make later comparisons differ.
        LinkResult<T> over = await<T>([&](Completion<T> done) { call(link, std::move(done)); });
        LinkResult<T> direct = await<T>([&](Completion<T> done) { call(local, std::move(done)); });
        // Needed besides the comparison: two links that failed for the same reason would show
        // equal text, and the check below would pass without any value having crossed the wire.
        EXPECT_TRUE(over.ok()) << over.error;
        EXPECT_EQ(show(over), show(direct));
    }

    InMemoryAccountLink remote;
    InMemoryAccountLink local;
    AccountLinkEndpoint endpoint { remote, Secret };
    LoopbackServer service { [this](httplib::Server& server) { mountEndpoint(server, endpoint); } };
    // The base address ends in a slash here and has none in the wrong-secret test, so both
    // spellings have to lead to the same path under /accounts.
    HttpAccountLink link { settingsFor(service.baseUrl("/accounts/")) };
};

// The calls build on each other, so their order is part of the test. For u1 the chips go 1000, 700
// after the first bet, 500 after the second, 700 once the second is released, 1300 when the hand
// returns 600, and 1600 with the level bonus of 300.
TEST_F(HttpAccountLinkTest, EveryCallRoundTripsWithItsValues)
{
    ASSERT_TRUE(service.running());
    const BetReservation kept { "S1-1-0", "u1", "T1", 300, "PLAYER" };
    const BetReservation cleared { "S1-1-1", "u1", "T1", 200, "TIE" };
    // The hand names just the kept bet, with 300 staked and 600 returned at seat 0. The other bet
    // is released before this is sent, which is why escrow can be expected to be empty at the end.
    const HandSettlement hand { "S1", 1, "T1", { { 0, "u1", { kept.betId }, 300, 600 } }, "Player 8 - Banker 2" };
    const SeatReport seat { "u1", "T1", "room-1", 2 };

    expectSameOverHttp<TableRecord>("readTable", [](AccountLink& l, auto done) { l.readTable("T1", done); });
    expectSameOverHttp<SeatProfile>("readProfile", [](AccountLink& l, auto done) { l.readProfile("u1", done); });
    expectSameOverHttp<ProfileTablePlayer>("readPlayerProfile",
                                           [](AccountLink& l, auto done) { l.readPlayerProfile("u2", done); });
    expectSameOverHttp<std::int64_t>("reserveBet", [&](AccountLink& l, auto done) { l.reserveBet(kept, done); });
    expectSameOverHttp<std::int64_t>("reserveBet", [&](AccountLink& l, auto done) { l.reserveBet(cleared, done); });
    expectSameOverHttp<std::int64_t>("releaseBets",
                                     [&](AccountLink& l, auto done) { l.releaseBets("u1", { cleared.betId }, done); });
    expectSameOverHttp<std::vector<SeatBalance>>("settleHand", [&](AccountLink& l, auto done) { l.settleHand(hand, done); });
    // Read before collectLevel, while the reward seeded for u1 is still waiting, so that the list
    // has a record to carry across.
    expectSameOverHttp<std::vector<LevelArrive>>("readLevelProgress",
                                                 [](AccountLink& l, auto done) { l.readLevelProgress("u1", done); });
    expectSameOverHttp<LevelArrive>("collectLevel", [](AccountLink& l, auto done) { l.collectLevel("u1", "L1", done); });
    expectSameOverHttp<std::vector<RankingModel>>("readRanking", [](AccountLink& l, auto done) { l.readRanking("T1", done); });
    expectSameOverHttp<Done>("seatTaken", [&](AccountLink& l, auto done) { l.seatTaken(seat, done); });
    expectSameOverHttp<Done>("recordShoe", [](AccountLink& l, auto done) {
        l.recordShoe({ "S1", "T1", "1489d7cd", "6d75:6C,TS" }, done);
    });

    // What the calls left behind arrived intact as well.
    EXPECT_EQ(remote.chipsOf("u1"), 1000 - 300 + 600 + 300);
    EXPECT_EQ(remote.chipsOf("u1"), local.chipsOf("u1"));
    EXPECT_EQ(remote.house(), local.house());
    EXPECT_EQ(remote.escrow(), 0);
    EXPECT_EQ(remote.seatedUsers(), std::set<std::string> { "u1" });
    // An assertion rather than an expectation, because at() on the next line would throw if the
    // shoe had not been recorded.
    ASSERT_EQ(remote.shoes().count("S1"), 1u);
    EXPECT_EQ(show(remote.shoes().at("S1")), show(local.shoes().at("S1")));
    // Comes last because the check of seatedUsers above needs u1 still seated.
    expectSameOverHttp<Done>("seatLeft", [&](AccountLink& l, auto done) { l.seatLeft(seat, done); });
}

// u2 holds 500 chips, so a bet of 501 is refused by a single chip. Both refusals have to arrive
// with the account side's exact words, without a prefix from the HTTP layer, and the refused bet
// must leave the 500 untouched.
TEST_F(HttpAccountLinkTest, ARefusalArrivesWithTheAccountsReason)
{
    ASSERT_TRUE(service.running());
    auto tooMuch = await<std::int64_t>([&](auto done) { link.reserveBet({ "b1", "u2", "T1", 501, "BANKER" }, done); });
    EXPECT_FALSE(tooMuch.ok());
    // The table tells this refusal apart by its words.
    EXPECT_EQ(tooMuch.error, "not enough chips");
    auto noTable = await<TableRecord>([&](auto done) { link.readTable("T9", done); });
    EXPECT_EQ(noTable.error, "no table \"T9\"");
    EXPECT_EQ(remote.chipsOf("u2"), 500);
}

// A sender that lost the answer may send the same hand again. The second call has to succeed with
// the same balances as the first, rather than fail or pay again.
TEST_F(HttpAccountLinkTest, ASettlementSentTwicePaysOnce)
{
    ASSERT_TRUE(service.running());
    auto reserved = await<std::int64_t>([&](auto done) { link.reserveBet({ "b1", "u1", "T1", 400, "BANKER" }, done); });
    ASSERT_EQ(show(reserved), "600");
    // The bet took u1 from 1000 to 600, and 780 returned makes 1380. A second payment would show
    // 2160.
    const HandSettlement hand { "S7", 3, "T1", { { 4, "u1", { "b1" }, 400, 780 } }, "Banker 9 - Player 1" };
    auto first = await<std::vector<SeatBalance>>([&](auto done) { link.settleHand(hand, done); });
    auto again = await<std::vector<SeatBalance>>([&](auto done) { link.settleHand(hand, done); });
    EXPECT_EQ(show(first), R"([SeatBalance{"u1" 1380}])");
    EXPECT_EQ(show(again), show(first));
    EXPECT_EQ(remote.settlementsApplied(), 1);
    // The two players now hold 1880 between them, yet the total stays at the seeded 1500, so the
    // 380 won is balanced within the accounts and no chips appear from nowhere.
    EXPECT_EQ(remote.totalChips(), 1500);
}

// The stranger differs from the fixture's link in its secret alone and names a bet that would
// otherwise be accepted. The balance and the escrow are both checked, to show that the call was
// turned away before it took effect.
TEST_F(HttpAccountLinkTest, AWrongSecretFailsAndChangesNothing)
{
    ASSERT_TRUE(service.running());
    HttpAccountLinkSettings settings = settingsFor(service.baseUrl("/accounts"));
    settings.secret = "not-the-table-secret-0123";
    HttpAccountLink stranger(settings);
    auto reserved = await<std::int64_t>([&](auto done) { stranger.reserveBet({ "b1", "u1", "T1", 400, "" }, done); });
    EXPECT_EQ(reserved.error, "the account service answered HTTP 401: the table secret is missing or wrong");
    EXPECT_EQ(remote.chipsOf("u1"), 1000);
    EXPECT_EQ(remote.escrow(), 0);
}

// A service that takes readTable calls and holds them, unanswered, until released.
class SilentService {
public:
    // Releases before any member is destroyed. Otherwise stopping the server would have to wait
    // for held handlers until their own limit ran out.
    ~SilentService() { release(); }

    std::string baseUrl() const { return loop_.baseUrl(); }
    bool running() const { return loop_.running(); }
    // Counts the calls that have arrived since construction, not those held at the moment, and
    // returns false if too few come within WaitLimit.
    bool waitForCalls(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, punto::testing::WaitLimit, [&] { return arrived_ >= count; });
    }
    // Lets the held handlers return, so that the server can stop.
    void release()
    {
        {
            // The flag is set under the mutex so that a handler between its check and its sleep
            // cannot miss it. The lock ends with this block, before the server is stopped: the
            // handlers need the mutex to wake, and the stop waits for them.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        loop_.stop();
    }

private:
    void hold()
    {
        // Announces the arrival, then sleeps; the wait gives up the mutex, so further calls can
        // arrive and be counted. One condition variable serves both directions, hence notify_all
        // and a predicate on both waits. The time limit keeps a failing test from holding the
        // server forever.
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(lock, punto::testing::WaitLimit, [this] { return released_; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false;
    // Declared last, so the server starts after the mutex, the condition variable and the flags
    // exist and is gone before they are. Its handlers use all of them.
    LoopbackServer loop_ { [this](httplib::Server& server) {
        server.Post("/internal/table/readTable", [this](const httplib::Request&, httplib::Response&) { hold(); });
    } };
};

TEST(HttpAccountLink, AServiceThatIsDownOrSilentFailsWithinTheTimeout)
{
    SilentService silent;
    ASSERT_TRUE(silent.running());
    HttpAccountLinkSettings settings = settingsFor(silent.baseUrl());
    // Far shorter than the service's hold is meant to last, and repeated in the expected message
    // as "200 ms", so the two have to change together.
    settings.timeout = 200ms;
    HttpAccountLink link(settings);
    // The service never answers: only the timeout can end the call.
    auto unanswered = await<TableRecord>([&](auto done) { link.readTable("T1", done); });
    EXPECT_EQ(unanswered.error, "no answer from the account service within 200 ms (or it closed the connection)");

    std::string address;
    {
        // Starts a real server and lets the block end stop it, which yields an address that was
        // just in use and has no listener left. Connecting there is refused at once, so the reason
        // differs from the timeout above.
        LoopbackServer gone { [](httplib::Server&) {} };
        address = gone.baseUrl();
    }
    HttpAccountLink toNowhere(settingsFor(address));
    auto refused = await<TableRecord>([&](auto done) { toNowhere.readTable("T1", done); });
    EXPECT_EQ(refused.error, "could not connect to the account service");
}

// With one worker and five calls, call 0 is in flight when stop() comes and calls 1 to 4 are
// queued. The two groups have to end with different reasons: the first may have reached the
// service, while the others were certainly never sent.
TEST(HttpAccountLink, StopCompletesEveryWaitingCallOnce)
{
    SilentService silent;
    ASSERT_TRUE(silent.running());
    HttpAccountLinkSettings settings = settingsFor(silent.baseUrl());
    settings.workers = 1;
    // Also bounds stop(), because the call already with the service has to end by this timeout.
    settings.timeout = 300ms;
    HttpAccountLink link(settings);

    constexpr int Calls = 5;
    // Atomic because completions may run on the link's threads. The error strings need no lock, as
    // each completion writes its own slot and they are read after stop() has returned.
    std::vector<std::atomic<int>> completions(Calls);
    std::vector<std::string> errors(Calls);
    // The index is captured by value, the vectors by reference. The vectors are destroyed before
    // the link, which is sound as long as stop() has finished every completion by then.
    for (int i = 0; i < Calls; ++i)
        link.readTable("T1", [&, i](LinkResult<TableRecord> result) {
            errors[i] = result.error;
            ++completions[i];
        });
    // The first call is with the service; the others wait behind it for the one worker.
    ASSERT_TRUE(silent.waitForCalls(1));
    // The counts are read straight afterwards without waiting, so stop() has to run all pending
    // completions before it returns.
    link.stop();

    for (int i = 0; i < Calls; ++i)
        EXPECT_EQ(completions[i].load(), 1) << "call " << i;
    EXPECT_TRUE(errors[0].starts_with("no answer from the account service")) << errors[0];
    for (int i = 1; i < Calls; ++i)
        EXPECT_EQ(errors[i], "the account link stopped before the call was sent") << "call " << i;

    // A call made after the stop is still completed, with a third reason, so a caller is never
    // left waiting for an answer.
    auto late = await<TableRecord>([&](auto done) { link.readTable("T1", done); });
    EXPECT_EQ(late.error, "the account link is stopped");
}

TEST(HttpAccountLink, AnswersThatAreNotTheWireFail)
{
    // The handler runs on a server thread while the loop below changes the answer, so status and
    // body are guarded. They are declared before the stub, which is therefore stopped before they
    // go.
    std::mutex mutex;
    int status = 200;
    std::string body;
    LoopbackServer stub { [&](httplib::Server& server) {
        server.Post("/internal/table/reserveBet", [&](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.status = status;
            response.set_content(body, "application/json");
        });
    } };
    ASSERT_TRUE(stub.running());
    HttpAccountLink link(settingsFor(stub.baseUrl()));

    struct Case {
        int status;
        std::string body;
        std::string error; // how the reason starts
    };
    // Failures at successive layers: HTTP errors with and without a readable reason, text that is
    // not JSON, JSON of the wrong type, range or keys, and a body one byte over the limit. That
    // last body is all spaces, so a reason about size rather than malformed JSON shows that the
    // size is checked first.
    const std::vector<Case> cases = {
        { 500, R"({"ok":false,"error":"the database is gone"})", "the account service answered HTTP 500: the database is gone" },
        { 502, "<html>Bad gateway</html>", "the account service answered HTTP 502" },
        { 200, "chips: 900", "answer: malformed JSON text" },
        { 200, R"({"ok":true,"value":"900"})", "malformed answer: chips: expected an integer, got string" },
        { 200, R"({"ok":true,"value":-1})", "malformed answer: chips: expected an integer from 0" },
        { 200, R"({"ok":true,"value":900,"note":"x"})", "malformed answer: unknown key \"note\"" },
        { 200, std::string(wire::MaxBodyBytes + 1, ' '), "the account service's answer is larger than 1048576 bytes" },
    };
    for (const Case& c : cases) {
        {
            std::lock_guard lock(mutex);
            status = c.status;
            body = c.body;
        }
        // The same valid bet each time, so the stub's answer alone decides the outcome.
        auto result = await<std::int64_t>([&](auto done) { link.reserveBet({ "b1", "u1", "T1", 100, "" }, done); });
        EXPECT_FALSE(result.ok()) << c.body.substr(0, 80);
        EXPECT_TRUE(result.error.starts_with(c.error)) << c.body.substr(0, 80) << "\n  gave: " << result.error;
        // A prefix match would also accept a message with the HTML appended. Here the whole text
        // has to match, so a body without a readable reason adds nothing.
        if (c.status == 502) {
            EXPECT_EQ(result.error, c.error);
        }
    }
}

TEST(HttpAccountLink, SettingsThatCannotBeUsedAreRefused)
{
    EXPECT_FALSE(HttpAccountLink::settingsProblem(settingsFor("http://127.0.0.1:8080/accounts/")).has_value());
    EXPECT_FALSE(HttpAccountLink::settingsProblem(settingsFor("http://accounts.internal")).has_value());

    std::vector<std::pair<std::string, HttpAccountLinkSettings>> bad;
    // Each address breaks one part: scheme, host, port, user, path or query. The port cases
    // include 0 and 65536, which is one above the largest TCP port.
    for (std::string url : { "", "127.0.0.1:8080", "https://127.0.0.1:8443", "http://", "http://:8080", "http://h:0",
                             "http://h:65536", "http://h:80x", "http://h:", "http://user@h", "http://h/a b",
                             "http://h/p?x=1" })
        bad.emplace_back("address " + url, settingsFor(url));
    // Changes one field of otherwise usable settings, so a refusal can be put down to that field.
    auto with = [](auto change) {
        HttpAccountLinkSettings settings = settingsFor("http://127.0.0.1:8080");
        change(settings);
        return settings;
    };
    bad.emplace_back("short secret", with([](auto& s) { s.secret = "short"; }));
    bad.emplace_back("no timeout", with([](auto& s) { s.timeout = 0ms; }));
    bad.emplace_back("no worker", with([](auto& s) { s.workers = 0; }));
    bad.emplace_back("too many workers", with([](auto& s) { s.workers = 65; }));
    bad.emplace_back("no queue", with([](auto& s) { s.maxQueued = 0; }));
    // Both ways in have to agree: settingsProblem names a problem and the constructor throws, so a
    // caller that skips the check still gets no link.
    for (const auto& [what, settings] : bad) {
        EXPECT_TRUE(HttpAccountLink::settingsProblem(settings).has_value()) << what;
        EXPECT_THROW(HttpAccountLink link(settings), std::invalid_argument) << what;
    }
}

} // namespace
