/*
 * Checks that a card's index, its two-character code and its rank and suit all describe the same
 * card, and that its baccarat points follow from the rank. Cards built from an index or from rank
 * and suit are compared with their codes, and the parser must accept those codes and nothing near
 * them.
 */
#include "server/table/cards/Card.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace punto::table {
namespace {

TEST(Card, EveryCardHasItsOwnCodeThatParsesBack)
{
    std::set<std::string> codes;
    // Each index goes to a card, to its code and back. The set then shows that no two cards share
    // a code, since a duplicate would leave it below 52.
    for (int index = 0; index < Card::DistinctCount; ++index) {
        const Card card = Card::fromIndex(index);
        const std::string code(card.code());
        EXPECT_EQ(code.size(), 2u) << code;
        for (char c : code)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << code;
        EXPECT_EQ(Card::fromCode(code), card) << code;
        EXPECT_EQ(card.index(), index);
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 52u);
    EXPECT_FALSE(codes.contains("back"));
}

TEST(Card, CodesReadRankThenSuit)
{
    struct Case {
        int rank;
        Suit suit;
        const char* code;
    };
    const Case cases[] = {
        { 1, Suit::Spades, "AS" },
        { 9, Suit::Clubs, "9C" },
        { 10, Suit::Hearts, "TH" },
        { 11, Suit::Diamonds, "JD" },
        { 12, Suit::Spades, "QS" },
        { 13, Suit::Diamonds, "KD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Card::make(c.rank, c.suit)->code(), c.code);
}

TEST(Card, StrictParserRefusesAnythingElse)
{
    // The near misses include lower case, stray spaces, a third character, and 10, 1 or 0 where T
    // or A belongs.
    for (const char* bad : { "", "A", "ASS", "as", "aS", "As", "10S", "1S", "0S", "AX", "XS", " AS", "AS ", "back", "ZZ" })
        EXPECT_FALSE(Card::fromCode(bad).has_value()) << '"' << bad << '"';
    // The explicit length keeps the zero byte as a second character; a plain C string would end
    // there and only test "A" again.
    EXPECT_FALSE(Card::fromCode(std::string_view("A\0", 2)).has_value());
}

TEST(Card, MakeRefusesRanksOutsideAceToKing)
{
    EXPECT_FALSE(Card::make(0, Suit::Spades));
    EXPECT_FALSE(Card::make(14, Suit::Spades));
    EXPECT_FALSE(Card::make(1, static_cast<Suit>(4)));
}

TEST(Card, BaccaratPoints)
{
    // Indexed by rank - 1: the ace counts 1, and ten to king count 0.
    const int pointsByRank[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0 };
    for (int rank = 1; rank <= 13; ++rank)
        EXPECT_EQ(Card::make(rank, Suit::Hearts)->points(), pointsByRank[rank - 1]) << rank;
}

} // namespace
} // namespace punto::table
