// The operator's answers to deposits and withdrawals, and chips credited by hand.
#include "server/account/core/MessageIds.h"
#include "server/account/money/MoneyDesk.h"
#include "tests/server/account/money/MoneyTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::account {
namespace {

using Outcome = MoneyDesk::Outcome;

// Files requests through the money RPCs, settles them on the operator's desk and checks what each
// decision does to the balance, the pending list and the player's mails. The desk works on the
// same database and clock as the RPCs, so each side sees the other's changes. A withdrawal takes
// its chips when it is filed and a deposit brings them only when it is approved, which is why the
// expected balances move at different moments. Credits by hand go to the desk directly, without a
// request.
class MoneyDeskTest : public testing::MoneyTestBed {
protected:
    // Call it right after the filing whose id is wanted, because the next filing moves the
    // maximum.
    std::int64_t newestRequest() { return count("SELECT MAX(request_id) FROM money_requests"); }

    // The player's mails as "<type>|<subject>|<korean body>".
    std::vector<std::string> mails(const std::string& userId)
    {
        return bed.database->transaction([&](SqlSession& session) {
            std::vector<std::string> found;
            SqlStatement& select =
                session.prepare("SELECT type, subject, kor_body, kor_type, body FROM mails WHERE user_id = ? ORDER BY mail_id");
            select.bind(1, userId);
            while (select.step()) {
                // Columns 3 and 4, the Korean type and the English body, are left out of the
                // returned text and only checked for not being empty.
                EXPECT_FALSE(select.text(3).empty());
                EXPECT_FALSE(select.text(4).empty());
                found.push_back(select.text(0) + "|" + select.text(1) + "|" + select.text(2));
            }
            return found;
        });
    }

    // Built after the base class's bed and destroyed before it, so the database and clock it is
    // given outlive it. This happens before SetUp runs, so the bed must have its database from
    // construction on.
    MoneyDesk desk {*bed.database, bed.clock};
};

// Only the first decision counts: the second approval and the late rejection get NotPending, the
// balance stays at 10000 + 2500 = 12500, and a single mail is sent.
TEST_F(MoneyDeskTest, anApprovedDepositIsCreditedOnceEvenWhenApprovedTwice)
{
    expectAnswer(deposit("2500"), true, message::DepositFiled);
    std::int64_t id = newestRequest();
    ASSERT_EQ(desk.pending().size(), 1u);
    EXPECT_EQ(desk.pending()[0].amount, 2500);

    EXPECT_EQ(desk.approve(id, "paid in"), Outcome::Done);
    EXPECT_EQ(desk.approve(id, "paid in"), Outcome::NotPending);
    EXPECT_EQ(desk.reject(id, "too late"), Outcome::NotPending);
    EXPECT_EQ(balance("u1"), StartingChips + 2500);
    EXPECT_TRUE(desk.pending().empty());
    // The amount is written with a thousands separator, and the operator's note follows after a
    // blank line.
    EXPECT_EQ(mails("u1"), (std::vector<std::string> {
                               "Deposit|Deposit request approved|2,500칩 입금 신청이 승인되어 칩이 지급되었습니다.\n\n메모: paid in"}));
    EXPECT_EQ(bed.call("getcareerdata", "u1", {{"UserId", "u1"}})["Data"]["TransList"][0]["Status"], "Approved");
}

// Filing both withdrawals takes 10000 down to 5000. Rejecting the first returns its 4000, which
// makes 9000, and approving the second changes nothing more because its 1000 left at filing.
// Repeated decisions must not return chips again.
TEST_F(MoneyDeskTest, aRejectedWithdrawalGivesTheHoldBackAndAnApprovedOneKeepsIt)
{
    expectAnswer(withdraw("4000"), true, message::WithdrawalFiled);
    std::int64_t rejected = newestRequest();
    expectAnswer(withdraw("1000"), true, message::WithdrawalFiled);
    std::int64_t approved = newestRequest();
    EXPECT_EQ(balance("u1"), StartingChips - 5000);

    EXPECT_EQ(desk.reject(rejected, ""), Outcome::Done);
    EXPECT_EQ(balance("u1"), StartingChips - 1000);
    EXPECT_EQ(desk.reject(rejected, ""), Outcome::NotPending);
    EXPECT_EQ(desk.approve(approved, ""), Outcome::Done);
    EXPECT_EQ(desk.reject(approved, ""), Outcome::NotPending);
    EXPECT_EQ(balance("u1"), StartingChips - 1000);

    // Both notes were empty, so neither mail has a memo part.
    EXPECT_EQ(mails("u1"), (std::vector<std::string> {
                               "Withdrawal|Withdrawal request rejected|4,000칩 출금 신청이 거절되어 보류되었던 칩이 반환되었습니다.",
                               "Withdrawal|Withdrawal request approved|1,000칩 출금 신청이 승인되었습니다.",
                           }));
    bed.database->transaction([&](SqlSession& session) { EXPECT_TRUE(ChipLedger(session, bed.clock).audit().empty()); });
}

TEST_F(MoneyDeskTest, onlyPendingRequestsAreListedOldestFirstAndAnUnknownOneIsSaidSo)
{
    expectAnswer(deposit("10"), true, message::DepositFiled);
    expectAnswer(withdraw("20"), true, message::WithdrawalFiled);
    expectAnswer(deposit("30"), true, message::DepositFiled);
    // Kept as a copy, so the ids remain at hand after the desk's own list has changed.
    std::vector<MoneyRequest> pending = desk.pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].amount, 10);
    EXPECT_EQ(pending[1].kind, MoneyKind::Withdrawal);
    EXPECT_EQ(pending[1].bank.holder, "Kim Minsu");
    EXPECT_EQ(desk.reject(pending[0].id, "no payment arrived"), Outcome::Done);
    ASSERT_EQ(desk.pending().size(), 2u);
    EXPECT_EQ(desk.pending()[0].amount, 20);
    // Only the 20 chips held for the withdrawal are gone; the rejected deposit never moved any.
    EXPECT_EQ(balance("u1"), StartingChips - 20);
    EXPECT_EQ(desk.approve(999, ""), Outcome::NoSuchRequest);
    EXPECT_EQ(desk.reject(999, ""), Outcome::NoSuchRequest);
}

TEST_F(MoneyDeskTest, aCreditByHandIsAChangeOfItsOwnAndNeverTakesTheBalanceBelowZero)
{
    struct Case {
        std::string user;
        std::int64_t amount;
        Outcome outcome;
        // This is u1's balance even in the case for "nobody", which must leave it at 0.
        std::int64_t balance; // after
    };
    // The cases build on each other and must stay in this order: 10000 becomes 10500, then 11000,
    // then exactly 0, and from there taking one more chip is refused.
    const Case cases[] {
        {"u1", 500, Outcome::Done, StartingChips + 500},
        {"u1", 500, Outcome::Done, StartingChips + 1000}, // the same amount and reason again is a second credit
        {"u1", -(StartingChips + 1000), Outcome::Done, 0},
        {"u1", -1, Outcome::NotEnoughChips, 0},
        {"u1", 0, Outcome::NothingToCredit, 0},
        {"nobody", 10, Outcome::NoAccount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + " " + std::to_string(c.amount));
        MoneyDesk::Credit credit = desk.credit(c.user, c.amount, "goodwill");
        EXPECT_EQ(credit.outcome, c.outcome);
        EXPECT_EQ(balance("u1"), c.balance);
    }
    // Three cases end in Done, so three entries; the refused credits leave none in the ledger.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger_entries WHERE kind = 'operator-credit'"), 3);
}

} // namespace
} // namespace punto::account
