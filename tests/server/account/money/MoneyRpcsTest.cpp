// Deposit and withdrawal requests, the banking details and the career history, through the
// router as the realtime service forwards them.
#include "server/account/core/MessageIds.h"
#include "tests/server/account/money/MoneyTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace punto::account {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Sends deposit, withdrawal, banking and career calls through the router and checks each answer
// together with the rows it leaves behind. Form tests start from a complete, valid body and change
// single keys, so a refusal can be traced to the changed key. A refused form must add no request,
// while an accepted withdrawal must also take its chips through a ledger entry. No operator takes
// part here: where a settled request is needed, its state is set by SQL.
class MoneyRpcsTest : public testing::MoneyTestBed { };

TEST_F(MoneyRpcsTest, theFormIsCheckedByTheClientsRulesInItsOrderAndOnlyAGoodOneIsFiled)
{
    enum class Kind { Deposit, Withdrawal, Both };
    struct Case {
        const char* what;
        // Which of the two forms the case applies to; Both runs it once for each.
        Kind kind;
        // Keys to replace in the valid body, or to add to it.
        json changes;
        std::optional<std::string_view> refusal; // none: filed
    };
    const std::string twentyOne(21, '1');
    // Cases with two bad fields pin the order of the checks: amount before holder, holder before
    // bank, account before mobile. Lengths are probed around their limits: an account of 6 or 21
    // characters is refused and one of 7 passes, a mobile of 9 or 12 is refused and 10 or 11 pass.
    // The account is measured with its spaces, so "  123456  " counts as 10, while the mobile is
    // trimmed first, so " 01012345678 " counts as 11.
    const std::vector<Case> cases {
        {"empty amount", Kind::Both, {{"Amount", ""}}, message::AmountRule},
        {"null amount", Kind::Both, {{"Amount", nullptr}}, message::AmountRule},
        {"amount zero", Kind::Both, {{"Amount", "0"}}, message::AmountRule},
        {"negative amount", Kind::Both, {{"Amount", "-5"}}, message::AmountRule},
        {"fraction", Kind::Both, {{"Amount", "12.5"}}, message::AmountRule},
        {"words", Kind::Both, {{"Amount", "100 chips"}}, message::AmountRule},
        {"amount first", Kind::Both, {{"Amount", "x"}, {"AccountHolderName", ""}}, message::AmountRule},
        {"holder blank", Kind::Both, {{"AccountHolderName", "   "}}, message::AccountHolderEmpty},
        {"holder before bank", Kind::Both, {{"AccountHolderName", ""}, {"BankName", ""}}, message::AccountHolderEmpty},
        {"bank missing", Kind::Both, {{"BankName", nullptr}}, message::BankNameEmpty},
        {"account blank", Kind::Both, {{"Account", "  "}}, message::AccountNoEmpty},
        {"account of 6", Kind::Both, {{"Account", "123456"}}, message::AccountNoLength},
        {"account of 21", Kind::Both, {{"Account", twentyOne}}, message::AccountNoLength},
        {"account of 7", Kind::Both, {{"Account", "1234567"}}, std::nullopt},
        {"six digits and spaces count as typed", Kind::Both, {{"Account", "  123456  "}}, std::nullopt},
        {"mobile empty", Kind::Withdrawal, {{"Mobile", ""}}, message::MobileRule},
        {"mobile of 9", Kind::Withdrawal, {{"Mobile", "010123456"}}, message::MobileRule},
        {"mobile of 12", Kind::Withdrawal, {{"Mobile", "010123456789"}}, message::MobileRule},
        {"mobile of 10", Kind::Withdrawal, {{"Mobile", "0101234567"}}, std::nullopt},
        {"mobile of 11 trimmed", Kind::Withdrawal, {{"Mobile", " 01012345678 "}}, std::nullopt},
        {"mobile after account", Kind::Withdrawal, {{"Mobile", ""}, {"Account", "1"}}, message::AccountNoLength},
        {"a deposit needs no mobile", Kind::Deposit, {{"Mobile", ""}}, std::nullopt},
        {"unknown key", Kind::Both, {{"Bonus", "1"}}, message::MalformedRequest},
        {"number instead of text", Kind::Both, {{"Amount", 100}}, message::MalformedRequest},
    };
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Deposit, Kind::Withdrawal}) {
            if (c.kind != Kind::Both && c.kind != kind)
                continue;
            bool deposit = kind == Kind::Deposit;
            SCOPED_TRACE(std::string(c.what) + (deposit ? " (deposit)" : " (withdrawal)"));
            // A deposit goes out with a null password and a withdrawal with the right one, so the
            // password is no reason for a refusal. The four withdrawals that are accepted hold 100
            // chips each, which the starting balance covers.
            json body = requestBody("100", deposit ? json() : json(Password));
            // Replaces keys that exist and adds those that do not, which is how the unknown key
            // Bonus gets into the body.
            body.update(c.changes);
            // Counted anew for every call, because accepted cases leave their requests in the
            // table for the later ones.
            std::int64_t before = count("SELECT COUNT(*) FROM money_requests");
            json answer = bed.call(deposit ? "createdepositinformation" : "createwithdrawlinformation", "u1", body);
            if (c.refusal) {
                expectAnswer(answer, false, *c.refusal);
                EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), before);
            } else {
                expectAnswer(answer, true, deposit ? message::DepositFiled : message::WithdrawalFiled);
                EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), before + 1);
            }
        }
    }
}

TEST_F(MoneyRpcsTest, aDepositIsFiledPendingWithTheDetailsTrimmedAndMovesNoChips)
{
    json body = requestBody(" 5000 ");
    body["AccountHolderName"] = "  Kim Minsu ";
    // A deposit may leave the mobile null; it is stored as empty text, as the row below shows.
    body["Mobile"] = nullptr;
    expectAnswer(bed.call("createdepositinformation", "u1", body), true, message::DepositFiled);
    EXPECT_EQ(balance("u1"), StartingChips);
    bed.database->transaction([&](SqlSession& session) {
        SqlStatement& row = session.prepare("SELECT user_id, kind, amount, holder, mobile, state FROM money_requests");
        // Leaves only the lambda on failure, not the whole test, but that is enough to keep the
        // columns from being read without a row.
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0), "u1");
        EXPECT_EQ(row.text(1), "deposit");
        EXPECT_EQ(row.integer(2), 5000);
        EXPECT_EQ(row.text(3), "Kim Minsu");
        EXPECT_EQ(row.text(4), "");
        EXPECT_EQ(row.text(5), "pending");
    });
}

// A wrong, null or empty password gets the same refusal. With the right password the limit is the
// balance itself: 10001 is refused, 10000 is filed and leaves 0.
TEST_F(MoneyRpcsTest, aWithdrawalNeedsTheAccountsPasswordAndAnAmountWithinTheBalanceAndHoldsIt)
{
    expectAnswer(withdraw("100", "wrong-password"), false, message::WrongPassword);
    expectAnswer(withdraw("100", nullptr), false, message::WrongPassword);
    expectAnswer(withdraw("100", ""), false, message::WrongPassword);
    expectAnswer(withdraw(std::to_string(StartingChips + 1)), false, message::AmountExceedsBalance);
    // None of the four refusals may have stored a request or touched the chips.
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), 0);
    EXPECT_EQ(balance("u1"), StartingChips);

    // The whole balance may go.
    expectAnswer(withdraw(std::to_string(StartingChips)), true, message::WithdrawalFiled);
    EXPECT_EQ(balance("u1"), 0);
    std::int64_t id = count("SELECT MAX(request_id) FROM money_requests");
    // The hold is a single ledger entry of minus the whole amount, and its key contains the
    // request id, so it belongs to exactly this request. The -10000 is written out and has to
    // change along with StartingChips.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger_entries WHERE kind = 'withdrawal-held' AND amount = -10000"
                    " AND idempotency_key = 'withdrawal:" + std::to_string(id) + "'"),
              1);
    // Nothing is left to hold for another one.
    expectAnswer(withdraw("1"), false, message::AmountExceedsBalance);
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), 1);
}

TEST_F(MoneyRpcsTest, theBankingDetailsCarryBothNotesInOneText)
{
    json answer = bed.call("getbankinginformation", "u1", {{"UserId", "u1"}});
    expectAnswer(answer, true, message::BankingInfo);
    // The expected values are read from the content file, so its wording can change without
    // touching this test, apart from the opening words checked below.
    json banking = bed.content.json("banking.json");
    const json& info = answer["Data"];
    EXPECT_EQ(info["AHName"], banking["holder"]);
    EXPECT_EQ(info["BankName"], banking["bankName"]);
    EXPECT_EQ(info["ACNo"], banking["accountNo"]);
    std::string message = info["Message"];
    // The first line break separates the English note from the Korean one, so the English note in
    // the content file has to stay on one line.
    std::size_t lineBreak = message.find('\n');
    ASSERT_NE(lineBreak, std::string::npos) << message;
    EXPECT_TRUE(message.starts_with("Chips are play money")) << message;
    EXPECT_EQ(message.substr(lineBreak + 1), banking["korMessage"]);

    // An operator's own details, written as one text, are answered as they are.
    bed.database->transaction([](SqlSession& session) {
        // Replaces the stored details directly. The empty korMessage must add nothing, so the text
        // is "Note" without a trailing line break, and the next call has to show the new values.
        session
            .prepare("UPDATE service_state SET value = ? WHERE name = 'banking'")
            .bind(1, R"({"holder":"H","bankName":"B","accountNo":"A","message":"Note","korMessage":""})")
            .run();
    });
    EXPECT_EQ(bed.call("getbankinginformation", "u1", {{"UserId", "u1"}})["Data"],
              (json {{"AHName", "H"}, {"ACNo", "A"}, {"BankName", "B"}, {"Message", "Note"}}));
}

TEST_F(MoneyRpcsTest, theCareerListsHisRequestsAndHisLastHundredHandsNewestFirst)
{
    // With nine hours added, the deposit filed at 10:00 UTC is listed at 19:00 and the withdrawal
    // an hour later at 20:00.
    bed.settings.utcOffset = 9h;
    expectAnswer(deposit("700"), true, message::DepositFiled);
    bed.clock.advance(1h);
    expectAnswer(withdraw("300"), true, message::WithdrawalFiled);
    bed.database->transaction([&](SqlSession& session) {
        // Sets the state alone, without the desk, so the held chips are not given back; only the
        // listed status matters here.
        session.prepare("UPDATE money_requests SET state = 'rejected' WHERE kind = 'withdrawal'").run();
        // 101 hands of his, a second apart, and one of another player's.
        for (int hand = 1; hand <= 101; ++hand)
            session
                .prepare("INSERT INTO played_hands (shoe_id, hand, seat, user_id, table_id, areas, staked, returned,"
                         " result, settled_at) VALUES ('s7', ?, 2, 'u1', 't1', 'BANKER,TIE', 200, ?, ?, ?)")
                .bind(1, hand)
                .bind(2, hand % 2 == 0 ? 390 : 0)
                .bind(3, hand % 2 == 0 ? "BANKER" : "PLAYER")
                .bind(4, isoTime(bed.clock.now() + std::chrono::seconds(hand)))
                .run();
        // Same shoe and hand number as one of u1's rows but another seat and player, so only the
        // user can keep it out of his list.
        session
            .prepare("INSERT INTO played_hands (shoe_id, hand, seat, user_id, table_id, areas, staked, returned, result,"
                     " settled_at) VALUES ('s7', 1, 3, 'u2', 't1', 'PLAYER', 100, 200, 'PLAYER', ?)")
            .bind(1, isoTime(bed.clock.now()))
            .run();
    });
    json otherPlayers = requestBody("50");
    // The helper's body names u1, so without this the call for u2 would be refused as a mismatch.
    otherPlayers["UserId"] = "u2";
    expectAnswer(bed.call("createdepositinformation", "u2", otherPlayers), true, message::DepositFiled);

    json answer = bed.call("getcareerdata", "u1", {{"UserId", "u1"}});
    expectAnswer(answer, true, message::CareerListed);
    const json& requests = answer["Data"]["TransList"];
    // The deposit of u2 was filed last and would stand first if requests were not filtered by
    // player.
    ASSERT_EQ(requests.size(), 2u) << answer.dump();
    EXPECT_EQ(requests[0], (json {{"RN", "Withdrawal"}, {"Amount", "300"}, {"Status", "Rejected"},
                                  {"RequestDate", "2026-03-02 20:00"}, {"KorRN", "출금"}, {"KorStatus", "거절됨"}}));
    EXPECT_EQ(requests[1], (json {{"RN", "Deposit"}, {"Amount", "700"}, {"Status", "Pending"},
                                  {"RequestDate", "2026-03-02 19:00"}, {"KorRN", "입금"}, {"KorStatus", "대기 중"}}));

    const json& hands = answer["Data"]["GHList"];
    // Of the 101 hands the oldest, hand 1, falls off the end.
    ASSERT_EQ(hands.size(), 100u);
    // Winning is what was returned minus what was staked. Hand 101 is odd and returned nothing, so
    // 0 - 200 gives -200; the HandId joins shoe and hand number.
    EXPECT_EQ(hands[0], (json {{"BetAmount", "200"}, {"BetOn", "BANKER,TIE"}, {"Winning", "-200"}, {"HandId", "s7-101"},
                               {"WinReason", "PLAYER"}}));
    // This is hand 100, an even one: 390 - 200 = 190.
    EXPECT_EQ(hands[1]["Winning"], "190");
    // Index 99 counts back from 101, which gives hand 2.
    EXPECT_EQ(hands[99]["HandId"], "s7-2");
}

TEST_F(MoneyRpcsTest, everyRpcActsOnlyForTheSignedInPlayer)
{
    for (const char* rpc : {"createdepositinformation", "createwithdrawlinformation", "getbankinginformation",
                            "getcareerdata"}) {
        SCOPED_TRACE(rpc);
        // The two forms get a complete body with the right password and the others just the
        // UserId, so the signed-in user is all that is wrong with the call.
        json body = std::string(rpc).starts_with("create") ? requestBody("100", Password) : json {{"UserId", "u1"}};
        expectAnswer(bed.call(rpc, "", body), false, message::NotSignedIn);
        expectAnswer(bed.call(rpc, "u2", body), false, message::UserMismatch);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), 0);
}

} // namespace
} // namespace punto::account
