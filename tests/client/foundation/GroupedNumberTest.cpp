// The number form of the amounts in the lobby's dialogs.
#include "client/foundation/GroupedNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace punto {
namespace {

struct NumberCase {
    const char* text;
    std::optional<std::string> shown;
};

TEST(GroupedNumberTest, numberTextsGetTwoDecimalsAndGroupsOfThree)
{
    const NumberCase cases[] = {
        { "0", "0.00" },
        { "999", "999.00" },
        { "1000", "1,000.00" },
        { "1234567", "1,234,567.00" },
        { "1234.5", "1,234.50" },
        { "1234.567", "1,234.57" },
        { "-2500.5", "-2,500.50" },
        { "-0.001", "0.00" },
        { "+12", "12.00" },
        { " 42 ", "42.00" },
        { ".5", "0.50" },
        { "1e6", "1,000,000.00" },
        { "9223372036854775807", "9,223,372,036,854,775,808.00" },
        // Whole chip amounts stay exact: a float would make 16,777,216 of this one.
        { "16777217", "16,777,217.00" },
        { " 3200000 ", "3,200,000.00" },
        { "2e3", "2,000.00" },
    };
    for (const NumberCase& entry : cases)
        EXPECT_EQ(GroupedNumber::ofText(entry.text), entry.shown) << '"' << entry.text << '"';
}

TEST(GroupedNumberTest, textsThatAreNotFiniteNumbersGiveNone)
{
    for (const char* text : { "", " ", "lots", "12abc", "1,000", "inf", "-inf", "nan", "0x10", "1e999", "-", "+", "--1", "+-5", "++5", "1 2" })
        EXPECT_EQ(GroupedNumber::ofText(text), std::nullopt) << '"' << text << '"';
}

TEST(GroupedNumberTest, groupsOfThreeAndTwoDecimals)
{
    struct Case {
        Decimal value;
        const char* expected;
    } cases[] = {
        { 0, "0.00" },
        { 5, "5.00" },
        { 999, "999.00" },
        { 1000, "1,000.00" },
        { 1234567, "1,234,567.00" },
        { 100000, "100,000.00" },
        { -2500.5L, "-2,500.50" },
        { 0.125L, "0.13" },
        { 1.005L, "1.01" },
        { 999999.995L, "1,000,000.00" },
        { -0.001L, "0.00" },
        { 9223372036854775807.0L, "9,223,372,036,854,775,807.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GroupedNumber::of(c.value), c.expected);
    }
}

TEST(GroupedNumberTest, readsOnlyPlainNumbers)
{
    struct Case {
        const char* text;
        std::optional<Decimal> expected;
    } cases[] = {
        { "1500", 1500 },
        { " 12.5 ", 12.5L },
        { "+3", 3 },
        { "-7", -7 },
        { "1e3", 1000 },
        { "", std::nullopt },
        { "  ", std::nullopt },
        { "12x", std::nullopt },
        { "1,500", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "0x10", std::nullopt },
        { "1e999", std::nullopt },
        { "--1", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GroupedNumber::read(c.text), c.expected);
    }
}

} // namespace
} // namespace punto
