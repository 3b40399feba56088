// The chips ledger: one change per key, never below zero, and the balance always its entries' sum.
#include "server/account/core/ChipLedger.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <limits>

namespace punto::account {
namespace {

using testing::AccountTestBed;

// Posts changes to the chips ledger and checks the outcome, the balance and the audit that
// compares the two. Each post runs in a transaction of its own against an account that starts with
// 0 chips, so what one post commits is what the next one sees. The key identifies a change:
// posting it again returns the current balance without adding chips.
class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override { bed.addAccount("u1", 0); }

    PostResult post(std::int64_t amount, const std::string& key, const std::string& user = "u1")
    {
        return bed.database->transaction([&](SqlSession& session) {
            return ChipLedger(session, bed.clock).post({user, EntryKind::OperatorCredit, amount, "test", key});
        });
    }

    AccountTestBed bed;
};

TEST_F(LedgerTest, aKeyChangesChipsOnceAndTheBalanceFollowsTheEntries)
{
    EXPECT_EQ(post(500, "a").outcome, Posting::Posted);
    PostResult again = post(500, "a");
    EXPECT_EQ(again.outcome, Posting::AlreadyPosted);
    EXPECT_EQ(again.balance, 500);
    EXPECT_EQ(post(-200, "b").balance, 300);
    bed.database->transaction([&](SqlSession& session) {
        ChipLedger ledger(session, bed.clock);
        EXPECT_EQ(ledger.balance("u1"), 300);
        // SetUp posts the opening 0 chips as an entry too, and the repeated "a" adds none.
        EXPECT_EQ(ledger.entriesOf("u1").size(), 3u); // the starting chips, then the two changes
        EXPECT_TRUE(ledger.audit().empty());
    });
}

TEST_F(LedgerTest, nothingChangesWhenTheBalanceWouldGoBelowZeroOrTheAccountIsUnknown)
{
    post(100, "a");
    // 100 - 101 would be -1; a refusal still reports the untouched balance of 100.
    PostResult tooMuch = post(-101, "b");
    EXPECT_EQ(tooMuch.outcome, Posting::NotEnoughChips);
    EXPECT_EQ(tooMuch.balance, 100);
    // The largest 64-bit amount on top of 100 does not fit in the type. It has to be refused
    // before the sum can overflow.
    EXPECT_EQ(post(std::numeric_limits<std::int64_t>::max(), "c").outcome, Posting::NotEnoughChips);
    EXPECT_EQ(post(10, "d", "nobody").outcome, Posting::NoAccount);
    // A refused key is not used up: the same change may come later.
    EXPECT_EQ(post(50, "b").outcome, Posting::Posted);
}

TEST_F(LedgerTest, theAuditFindsChipsWrittenPastTheLedger)
{
    post(100, "a");
    // Changes the stored balance without an entry: the account then says 7 while its entries still
    // add up to 100.
    bed.database->transaction([](SqlSession& session) { session.prepare("UPDATE accounts SET chips = 7").run(); });
    bed.database->transaction([&](SqlSession& session) {
        std::vector<ChipLedger::Mismatch> found = ChipLedger(session, bed.clock).audit();
        // A failed ASSERT leaves only this lambda, which must return void for that to compile.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].balance, 7);
        EXPECT_EQ(found[0].entries, 100);
    });
}

} // namespace
} // namespace punto::account
