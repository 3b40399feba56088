// The amount texts of the history lists and the rows they fill.
#include "client/screens/money/HistoryRows.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace punto {
namespace {

// Checks how an amount sent as text becomes the text in a history row, first through groupedAmount
// alone and then through the two fill methods on a bare row. That row has five named text children
// which start as a dash, so a dash left after a fill marks a text the fill did not reach.
TEST(HistoryRowsTest, AmountsShowWithGroupSeparatorsAndTwoDecimals)
{
    struct Case {
        const char* sent;
        std::optional<std::string> shown;
    };
    // Blanks around the number, a leading plus and an exponent are accepted, while a comma, a
    // second sign or trailing letters give no amount. -0.001 rounds to zero and loses its sign
    // with it.
    const Case cases[] {
        { "0", "0.00" },
        { "999", "999.00" },
        { "1000", "1,000.00" },
        { "1234567", "1,234,567.00" },
        { "-60000", "-60,000.00" },
        // Rounded half away from zero on the decimal text, whichever side the double falls on.
        { "12.345", "12.35" },
        { "2.675", "2.68" },
        { " 1500 ", "1,500.00" },
        { "+25", "25.00" },
        { "1e3", "1,000.00" },
        { "-0.001", "0.00" },
        // Beyond a float's 24 bits: every digit stays.
        { "123456789", "123,456,789.00" },
        { "9007199254740992", "9,007,199,254,740,992.00" },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "abc", std::nullopt },
        { "12abc", std::nullopt },
        { "1,000", std::nullopt },
        { "+-5", std::nullopt },
        { "--5", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "1e300", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryRows::groupedAmount(c.sent), c.shown) << "\"" << c.sent << "\"";
}

class HistoryRowFill : public ::testing::Test {
protected:
    HistoryRowFill()
    {
        for (const char* name : { "SNO", "ItemName", "Price", "TimeLeft", "Last" })
            row.createChild(name).addComponent<engine::Text>().setText("-");
    }
    std::string text(const char* name) { return row.findPath(name)->getComponent<engine::Text>()->text(); }
    std::string all()
    {
        return text("SNO") + "|" + text("ItemName") + "|" + text("Price") + "|" + text("TimeLeft") + "|" + text("Last");
    }

    engine::Node row { "Row" };
};

TEST_F(HistoryRowFill, ATransactionIsNumberedFromOneInTheCurrentLanguage)
{
    TransactionData request { "Withdrawal", "2500", "Approved", "2026-12-24 18:05", "출금", "승인됨" };
    HistoryRows::fillTransaction(row, 0, request, false);
    EXPECT_EQ(all(), "1|Withdrawal|2,500.00|Approved|2026-12-24 18:05");
    // The same row is filled again, so name and state must be overwritten. Index 11 shows as 12,
    // and true picks the Korean pair.
    HistoryRows::fillTransaction(row, 11, request, true);
    EXPECT_EQ(all(), "12|출금|2,500.00|승인됨|2026-12-24 18:05");
}

TEST_F(HistoryRowFill, ARowWhoseAmountIsNoNumberStopsAfterItsName)
{
    HistoryRows::fillTransaction(row, 2, TransactionData { "Deposit", "lots", "Pending", "today", {}, {} }, false);
    EXPECT_EQ(all(), "3|Deposit|-|-|-");

    GameHistoryData hand { "n/a", "TIE", "0", "S9-4", "Tie 6 - 6" };
    HistoryRows::fillPlayedHand(row, hand);
    // The hand replaces the first two texts; the other three keep their dashes because neither
    // fill got past the amount.
    EXPECT_EQ(all(), "S9-4|TIE|-|-|-");
    hand.BetAmount = "500";
    HistoryRows::fillPlayedHand(row, hand);
    // Only the bet is grouped: the hand's own 0 is shown as sent, not as 0.00.
    EXPECT_EQ(all(), "S9-4|TIE|500.00|0|Tie 6 - 6");
}

} // namespace
} // namespace punto
