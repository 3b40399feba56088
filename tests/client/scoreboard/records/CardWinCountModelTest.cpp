/*
 * Checks how the text fields of a winner record become a side, a count and two pair flags. Each
 * table row fills a WinnerData, converts it with cardWinCountOf and compares the four results,
 * with the pair flags expected to pass through unchanged. Bad input raises no error there: an
 * unknown code gives NONE and an unreadable number gives 0. The last test calls the number reader
 * directly, where the same kind of bad text gives nullopt.
 */
#include "client/scoreboard/records/CardWinCountModel.h"

#include <gtest/gtest.h>

#include <optional>

namespace punto {
namespace {

struct ConversionCase {
    const char* name;
    NullableText type;
    NullableText number;
    bool playerPair;
    bool bankerPair;
    UserType side;
    std::int32_t count;
};

// GoogleTest finds this overload through the namespace of ConversionCase, so a failure prints the
// row's name.
void PrintTo(const ConversionCase& conversionCase, std::ostream* out) { *out << conversionCase.name; }

class CardWinCountConversion : public ::testing::TestWithParam<ConversionCase> { };

TEST_P(CardWinCountConversion, GivesSideCountAndPairs)
{
    const ConversionCase& conversionCase = GetParam();
    WinnerData winner;
    winner.Type = conversionCase.type;
    winner.No = conversionCase.number;
    winner.IsPP = conversionCase.playerPair;
    winner.IsBP = conversionCase.bankerPair;
    CardWinCountModel result = cardWinCountOf(winner);
    EXPECT_EQ(result.UserType, conversionCase.side);
    EXPECT_EQ(result.count, conversionCase.count);
    EXPECT_EQ(result.isPlayerPair, conversionCase.playerPair);
    EXPECT_EQ(result.isBankerPair, conversionCase.bankerPair);
}

// A count of 0 can mean a real "0" or a number that could not be read. 2147483648 is one above the
// 32-bit maximum and gives 0; it neither wraps nor stops at the maximum.
const ConversionCase conversionCases[] = {
    { "Player", "P", "4", false, false, UserType::PLAYER, 4 },
    { "BankerWithBankerPair", "B", "12", false, true, UserType::BANKER, 12 },
    { "TieWithPlayerPair", "T", "1", true, false, UserType::TIE, 1 },
    { "BothPairs", "B", "0", true, true, UserType::BANKER, 0 },
    { "LowerCaseCodeIsNotASide", "p", "3", false, false, UserType::NONE, 3 },
    { "LongerCodeIsNotASide", "PP", "3", false, false, UserType::NONE, 3 },
    { "MissingCode", std::nullopt, "3", false, false, UserType::NONE, 3 },
    { "MissingNumber", "P", std::nullopt, false, false, UserType::PLAYER, 0 },
    { "EmptyNumber", "P", "", false, false, UserType::PLAYER, 0 },
    { "NumberWithWords", "P", "12a", false, false, UserType::PLAYER, 0 },
    { "NumberWithAFraction", "P", "1.5", false, false, UserType::PLAYER, 0 },
    { "NumberWithSpacesAround", "B", " 7 ", false, false, UserType::BANKER, 7 },
    { "NumberWithSigns", "B", "+8", false, false, UserType::BANKER, 8 },
    { "NegativeNumber", "B", "-2", false, false, UserType::BANKER, -2 },
    { "NumberBeyond32Bits", "T", "2147483648", false, false, UserType::TIE, 0 },
    { "LargestNumber", "T", "2147483647", false, false, UserType::TIE, 2147483647 },
};

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, CardWinCountConversion, ::testing::ValuesIn(conversionCases),
    [](const ::testing::TestParamInfo<ConversionCase>& param) { return std::string(param.param.name); });

TEST(ReadDecimalInt32, AcceptsOnlyOneSignedDecimalNumber)
{
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // before the minus applies.
    EXPECT_EQ(readDecimalInt32("\t-2147483648\n"), -2147483647 - 1);
    EXPECT_EQ(readDecimalInt32("+-1"), std::nullopt);
    EXPECT_EQ(readDecimalInt32("+"), std::nullopt);
    EXPECT_EQ(readDecimalInt32("1 2"), std::nullopt);
    EXPECT_EQ(readDecimalInt32("0x10"), std::nullopt);
    EXPECT_EQ(readDecimalInt32("   "), std::nullopt);
    // Leading zeros are accepted and do not switch the reading to octal.
    EXPECT_EQ(readDecimalInt32("007"), 7);
}

} // namespace
} // namespace punto
