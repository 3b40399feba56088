// The account service's end of the link, called directly: the secret, the strict reading of
// every call's body, and accounts that fail or never answer.
#include "server/table/link/AccountLinkEndpoint.h"

#include "server/table/InMemoryAccountLink.h"
#include "server/table/link/AccountLinkWire.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

using namespace punto;
using namespace punto::table;
using namespace std::chrono_literals;

namespace {

// Must itself pass the endpoint's check on secrets, or building the fixture would throw. It stands
// ahead of RightAuthorization, which is put together from it at start-up in order of definition.
const std::string Secret = "endpoint-test-secret-0123";
const std::string RightAuthorization = "Bearer " + Secret;

// Each test gets new accounts, with u1 holding 1000 chips, so a balance still at 1000 shows that
// no bet went through. The accounts are declared ahead of the endpoint that uses them, and so are
// built before it and outlive it.
class AccountLinkEndpointTest : public ::testing::Test {
protected:
    AccountLinkEndpointTest() { accounts.addAccount("u1", "Ann", 1000); }

    InMemoryAccountLink accounts;
    AccountLinkEndpoint endpoint { accounts, Secret };
};

// Gives the reason from a refusal, or a text no expected reason matches if the reply is something
// else. Parsing is told not to throw, so a body that is not JSON is reported like the rest, and a
// missing "ok" counts as no refusal.
std::string errorOf(const AccountLinkEndpoint::Reply& reply)
{
    nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    if (!body.is_object() || body.value("ok", true) || !body.contains("error") || !body["error"].is_string())
        return "not a refusal: " + reply.body;
    return body["error"].get<std::string>();
}

// Right in every way, so when a call carrying it is refused, the cause is the secret or the name
// of the call.
const std::string GoodBet = R"({"betId":"b1","userId":"u1","tableId":"T1","amount":100,"area":"PLAYER"})";

TEST_F(AccountLinkEndpointTest, OnlyTheRightSecretIsLetIn)
{
    // Near misses as well as plain errors: another scheme, the scheme in lower case, a space at
    // the end, and the secret with no scheme. The header has to match exactly.
    const std::vector<std::string> wrong = { "", "Bearer", "Bearer wrong-secret-0123456789", "Basic " + Secret,
                                             "bearer " + Secret, RightAuthorization + " ", Secret };
    for (const std::string& authorization : wrong) {
        AccountLinkEndpoint::Reply reply = endpoint.handle("reserveBet", authorization, GoodBet);
        EXPECT_EQ(reply.status, 401) << authorization;
        EXPECT_EQ(errorOf(reply), "the table secret is missing or wrong");
    }
    // Unknown calls are not told apart from known ones without the secret.
    EXPECT_EQ(endpoint.handle("mintChips", "", "{}").status, 401);
    // Had one of the refused calls reached the accounts, 100 chips would have gone to the bet.
    EXPECT_EQ(accounts.chipsOf("u1"), 1000);

    AccountLinkEndpoint::Reply reply = endpoint.handle("reserveBet", RightAuthorization, GoodBet);
    EXPECT_EQ(reply.status, 200);
    // The value is the balance after the bet: 1000 less 100.
    EXPECT_EQ(reply.body, R"({"ok":true,"value":900})");
}

TEST_F(AccountLinkEndpointTest, UnknownCallsAreNotFound)
{
    // Names are matched whole and by case, so a slash or a newline at the end makes a different
    // name.
    for (std::string_view call : { "mintChips", "", "ReserveBet", "reserveBet/", "reserveBet\n" }) {
        AccountLinkEndpoint::Reply reply = endpoint.handle(call, RightAuthorization, GoodBet);
        EXPECT_EQ(reply.status, 404) << call;
        EXPECT_TRUE(errorOf(reply).starts_with("no call named")) << reply.body;
    }
    EXPECT_EQ(accounts.chipsOf("u1"), 1000);
}

TEST_F(AccountLinkEndpointTest, BodiesNotOfTheCallsShapeAreRefused)
{
    struct Case {
        std::string call;
        std::string body;
        std::string error; // how the reason starts
    };
    // Lists nested 300 deep are proper JSON, but the reader must stop at a limit of its own and
    // not follow them down.
    std::string deep = R"({"tableId":)" + std::string(300, '[') + std::string(300, ']') + "}";
    // Well-formed JSON 14 bytes over the limit, so only its size can be the reason for refusing
    // it.
    std::string huge = R"({"tableId":")" + std::string(wire::MaxBodyBytes, 'T') + "\"}";
    // Some numbers are picked to catch a careless conversion. The amount 9223372036854775808 is
    // one more than a signed 64-bit integer holds and would turn negative. The seat 4294967296 is
    // 2^32, which cut to 32 bits becomes 0, a real seat. Both must be checked against the range
    // before they are narrowed, and the reason must quote the number as it was sent.
    const std::vector<Case> cases = {
        { "reserveBet", R"({"betId":"b1","userId":"u1")", "body: malformed JSON text (an early end of input" },
        { "reserveBet", "", "body: malformed JSON text" },
        { "reserveBet", "[]", "BetReservation: expected an object, got array" },
        { "reserveBet", R"({"betId":"b1","userId":"u1","tableId":"T1","amount":"100","area":""})",
          "BetReservation.amount: expected an integer, got string" },
        { "reserveBet", R"({"betId":"b1","userId":"u1","tableId":"T1","amount":100.0,"area":""})",
          "BetReservation.amount: expected an integer, got a fractional number" },
        { "reserveBet", R"({"betId":"b1","userId":"u1","tableId":"T1","amount":0,"area":""})",
          "BetReservation.amount: expected an integer from 1 to 9223372036854775807, got 0" },
        { "reserveBet", R"({"betId":"b1","userId":"u1","tableId":"T1","amount":9223372036854775808,"area":""})",
          "BetReservation.amount: expected an integer from 1 to 9223372036854775807, got 9223372036854775808" },
        { "reserveBet", R"({"userId":"u1","tableId":"T1","amount":100,"area":""})", "BetReservation.betId: missing" },
        { "reserveBet", R"({"betId":"","userId":"u1","tableId":"T1","amount":100,"area":""})",
          "BetReservation.betId: must not be empty" },
        { "reserveBet", R"({"betId":"b1","userId":"u1","tableId":"T1","amount":100,"area":"","bonus":5})",
          "BetReservation: unknown key \"bonus\"" },
        { "reserveBet", R"({"betId":"b1","userId":null,"tableId":"T1","amount":100,"area":""})",
          "BetReservation.userId: expected a string, got null" },
        { "releaseBets", R"({"userId":"u1","betIds":["b1",2]})", "BetRelease.betIds[1]: expected a string, got number" },
        { "releaseBets", R"({"userId":"u1","betIds":"b1"})", "BetRelease.betIds: expected a list, got string" },
        { "settleHand",
          R"({"shoeId":"S1","hand":1,"tableId":"T1","result":"","seats":[{"seat":0,"userId":"u1","betIds":[],"staked":0,"returned":0},{"seat":1,"userId":"u2","betIds":[],"staked":-5,"returned":0}]})",
          "HandSettlement.seats[1].staked: expected an integer from 0 to" },
        { "settleHand",
          R"({"shoeId":"S1","hand":1,"tableId":"T1","result":"","seats":[{"seat":7,"userId":"u1","betIds":[],"staked":0,"returned":0}]})",
          "HandSettlement.seats[0].seat: expected an integer from 0 to 6, got 7" },
        { "settleHand", R"({"shoeId":"S1","hand":0,"tableId":"T1","result":"","seats":[]})",
          "HandSettlement.hand: expected an integer from 1 to" },
        { "seatTaken", R"({"userId":"u1","tableId":"T1","roomName":"r","seat":4294967296})",
          "SeatReport.seat: expected an integer from 0 to 6, got 4294967296" },
        { "recordShoe", R"({"shoeId":"S1","tableId":"T1","commitment":"ab"})", "ShoeRecord.reveal: missing" },
        { "collectLevel", R"({"userId":"u1"})", "LevelCollection.levelId: missing" },
        { "readTable", R"({})", "TableQuery.tableId: missing" },
        { "readTable", "{\"tableId\":\"T\xff\"}", "body: malformed JSON text (text that is not valid UTF-8" },
        { "readTable", deep, "body: malformed JSON text (nested too deeply)" },
        { "readTable", huge, "body: larger than 1048576 bytes" },
    };
    for (const Case& c : cases) {
        AccountLinkEndpoint::Reply reply = endpoint.handle(c.call, RightAuthorization, c.body);
        // Only the start of the body is shown, as one of them is over a megabyte.
        std::string shown = c.call + " " + c.body.substr(0, 120);
        EXPECT_EQ(reply.status, 400) << shown;
        // Just the beginning is compared, since some expected texts stop before the parser's
        // details or the upper end of a range.
        EXPECT_TRUE(errorOf(reply).starts_with(c.error)) << shown << "\n  gave: " << errorOf(reply);
    }
    EXPECT_EQ(accounts.chipsOf("u1"), 1000);
    // Nothing is held for a bet either, so no refused body got as far as a reservation.
    EXPECT_EQ(accounts.escrow(), 0);
}

TEST_F(AccountLinkEndpointTest, ARefusalIsAnAnswerWithTheAccountsReason)
{
    std::string tooMuch = R"({"betId":"b1","userId":"u1","tableId":"T1","amount":5000,"area":"PLAYER"})";
    AccountLinkEndpoint::Reply reply = endpoint.handle("reserveBet", RightAuthorization, tooMuch);
    // The call itself worked, so the status is 200 and the body carries the refusal. Statuses from
    // 400 up are for calls that were not carried out properly.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"ok":false,"error":"not enough chips"})");
}

// Accounts whose readTable never completes until told to, and whose readRanking throws.
class UnrulyAccounts : public InMemoryAccountLink {
public:
    // Keeps the completion in place of calling it, which leaves the endpoint waiting until its
    // time is up.
    void readTable(const std::string&, Completion<TableRecord> done) override { held = std::move(done); }
    void readRanking(const std::string&, Completion<std::vector<RankingModel>>) override
    {
        throw std::runtime_error("the database is gone");
    }

    // Empty until readTable is called. The test uses it to answer too late.
    Completion<TableRecord> held;
};

TEST(AccountLinkEndpoint, AccountsThatNeverAnswerOrThrowGetAnErrorStatus)
{
    UnrulyAccounts accounts;
    // The short wait keeps the test quick, and the same 20 ms must appear in the error.
    AccountLinkEndpoint endpoint(accounts, Secret, 20ms);

    AccountLinkEndpoint::Reply late = endpoint.handle("readTable", RightAuthorization, R"({"tableId":"T1"})");
    EXPECT_EQ(late.status, 503);
    EXPECT_EQ(errorOf(late), "the accounts did not answer within 20 ms");
    // The answer that comes after the endpoint gave up finds nobody waiting, and harms nothing.
    ASSERT_TRUE(accounts.held);
    // The call to handle has returned by now, so whatever the completion touches must not live on
    // that call's stack.
    accounts.held(LinkResult<TableRecord>::success({}));

    AccountLinkEndpoint::Reply failed = endpoint.handle("readRanking", RightAuthorization, R"({"tableId":"T1"})");
    EXPECT_EQ(failed.status, 500);
    // The exception stops at the endpoint and becomes a 500. Its own text, about the database, is
    // not passed on to the caller.
    EXPECT_EQ(errorOf(failed), "the accounts failed to carry out the call");
}

TEST(AccountLinkEndpoint, AShortSecretIsRefusedAtOnce)
{
    InMemoryAccountLink accounts;
    // The same fault can be asked about beforehand, as an optional reason, or met as an exception
    // from the constructor.
    ASSERT_TRUE(AccountLinkEndpoint::settingsProblem("too-short").has_value());
    EXPECT_THROW(AccountLinkEndpoint(accounts, "too-short"), std::invalid_argument);
}

} // namespace
