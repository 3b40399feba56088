/*
 * Checks a shoe of cards from shuffle to proof: what it holds, how it burns, where the cut card
 * falls, and whether its reveal text hashes to the commitment. Most tests build the shoe from a
 * seeded generator, so a failure repeats exactly. Those that need known cards pass a fixed order
 * to Shoe::fromOrder instead. The verification tests take a true commitment and reveal, spoil one
 * or the other, and expect verifyShoe to name that particular fault.
 */
#include "server/table/cards/Hand.h"
#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/Sha256.h"
#include "server/table/cards/Shoe.h"
#include "server/table/cards/ShoeVerification.h"
#include "server/table/cards/SodiumRandom.h"

#include "tests/server/table/cards/RiggedShoe.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace punto::table {
namespace {

using testing::card;

TEST(Shoe, EightDecksWithEveryCardEightTimes)
{
    SeededRandom random(1);
    Shoe shoe(random);
    ASSERT_EQ(shoe.cards().size(), 416u);
    std::map<std::string, int> times;
    for (Card c : shoe.cards())
        ++times[std::string(c.code())];
    // The loop below sees only codes that turned up, so a missing card has to be caught by the
    // number of codes: 52 codes at 8 each make the 416.
    EXPECT_EQ(times.size(), 52u);
    for (const auto& [code, count] : times)
        EXPECT_EQ(count, 8) << code;
}

TEST(Shoe, DeckCountIsAParameter)
{
    // The deck count is held between one and eight: 0 still gives one deck of 52, and 99 gives
    // eight decks, 416 cards.
    SeededRandom random(2);
    EXPECT_EQ(Shoe(random, 1).cards().size(), 52u);
    EXPECT_EQ(Shoe(random, 6).cards().size(), 312u);
    EXPECT_EQ(Shoe(random, 0).cards().size(), 52u);
    EXPECT_EQ(Shoe(random, 99).cards().size(), 416u);
}

TEST(Shoe, CutCardLiesFourteenToSixteenFromTheEnd)
{
    // Sixty fixed seeds are enough for 14, 15 and 16 each to turn up, so the set shows that no
    // place in the range is left out as well as none beyond it.
    std::set<std::size_t> seen;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SeededRandom random(seed);
        Shoe shoe(random);
        const std::size_t behind = shoe.cardsBehindCut();
        EXPECT_GE(behind, 14u);
        EXPECT_LE(behind, 16u);
        seen.insert(behind);
    }
    EXPECT_EQ(seen, (std::set<std::size_t> { 14, 15, 16 }));
}

TEST(Shoe, CutCardComesOutWithTheFirstCardBehindIt)
{
    SeededRandom random(3);
    Shoe shoe(random);
    const std::size_t behind = shoe.cardsBehindCut();
    // Stops with exactly the cards behind the cut left. With 15 behind, the cut card is still in
    // at 15 remaining and comes out with the draw that leaves 14.
    while (shoe.remaining() > behind) {
        EXPECT_FALSE(shoe.cutCardOut());
        ASSERT_TRUE(shoe.draw().has_value());
    }
    EXPECT_FALSE(shoe.cutCardOut());
    ASSERT_TRUE(shoe.draw().has_value());
    EXPECT_TRUE(shoe.cutCardOut());
    // The hand in play may still draw until the shoe is really empty.
    while (shoe.remaining() > 0)
        EXPECT_TRUE(shoe.draw().has_value());
    // Drawing from an empty shoe gives no card and is not an error that throws.
    EXPECT_FALSE(shoe.draw().has_value());
}

TEST(Shoe, HandInPlayFinishesPastTheCutCard)
{
    SeededRandom random(4);
    Shoe shoe(random);
    // The cut card is looked at between hands only, so the hand that meets it is dealt to its end.
    while (!shoe.cutCardOut())
        ASSERT_TRUE(dealHand(shoe).has_value());
    // The cut card came out during the last hand, which took at most six cards from behind it.
    EXPECT_LT(shoe.remaining(), shoe.cardsBehindCut());
    // The last hand began with at least the cards behind the cut still in the shoe. With 14
    // behind, it leaves no fewer than 8.
    EXPECT_GE(shoe.remaining() + Hand::MaxCards, shoe.cardsBehindCut());
    // Holds for whatever seed: at most 11 cards go to the burn and 16 lie behind the cut, so at
    // least 390 cards are dealt before it shows, which takes 65 hands of six.
    EXPECT_GT(shoe.handsDealt(), 60u);
    // A table that deals on regardless still gets whole hands until fewer than six cards remain.
    while (shoe.remaining() >= Hand::MaxCards)
        ASSERT_TRUE(dealHand(shoe).has_value());
    // A hand might need only four cards, but dealHand refuses to begin one unless six are there,
    // so it never runs dry halfway.
    EXPECT_FALSE(dealHand(shoe).has_value());
}

TEST(Shoe, BurnsAsManyCardsAsTheFirstCardsPoints)
{
    // Tens and court cards burn ten, although they count nothing towards a hand.
    const std::pair<const char*, std::size_t> cases[] = {
        { "AS", 1 }, { "2H", 2 }, { "3D", 3 }, { "4C", 4 }, { "5S", 5 }, { "6H", 6 }, { "7D", 7 },
        { "8C", 8 }, { "9S", 9 }, { "TH", 10 }, { "JD", 10 }, { "QC", 10 }, { "KS", 10 },
    };
    for (const auto& [first, burned] : cases) {
        std::vector<Card> order { card(first) };
        for (int i = 0; i < 10; ++i)
            order.push_back(card("2D"));
        order.push_back(card("9H")); // only the first card not burned when ten are
        for (int i = 0; i < 10; ++i)
            order.push_back(card("3C"));
        // The first card is at place 0 and the burned ones follow it, so the next card out is at 1
        // + burned: place 2 after an ace, place 11 after a king. The only king of hearts goes
        // there, and a burn one too long or too short would draw something else.
        order[1 + burned] = card("KH");
        auto shoe = Shoe::fromOrder(order, {}, 0);
        ASSERT_TRUE(shoe.has_value()) << first;
        EXPECT_EQ(shoe->burnCard(), card(first));
        EXPECT_EQ(shoe->burnedCards().size(), burned) << first;
        EXPECT_EQ(shoe->draw(), card("KH")) << first;
    }
}

TEST(Shoe, GivenOrderMustHoldItsBurnAheadOfTheCut)
{
    EXPECT_FALSE(Shoe::fromOrder({}, {}, 0).has_value());
    // A three needs four cards ahead of the cut, itself and three to burn. Three cards are too few
    // and four are just enough, but four with one of them behind the cut are too few again.
    EXPECT_FALSE(Shoe::fromOrder({ card("3S"), card("2S"), card("2S") }, {}, 0).has_value());
    EXPECT_TRUE(Shoe::fromOrder({ card("3S"), card("2S"), card("2S"), card("2S") }, {}, 0).has_value());
    EXPECT_FALSE(Shoe::fromOrder({ card("3S"), card("2S"), card("2S"), card("2S") }, {}, 1).has_value());
    // The cut lies deeper than the whole order. Taking 3 from a size of 2 in unsigned arithmetic
    // would wrap to a huge number and pass, so this case needs its own refusal.
    EXPECT_FALSE(Shoe::fromOrder({ card("AS"), card("2S") }, {}, 3).has_value());
}

TEST(Shoe, RevealListsTheSaltAndEveryCardAndHashesToTheCommitment)
{
    SeededRandom random(5);
    Shoe shoe(random);
    const std::string reveal = shoe.revealText();
    // 64 hex digits of salt, a colon, then two characters a card with commas between them: 1312
    // characters in all, with no comma after the last card.
    ASSERT_EQ(reveal.size(), 64u + 1u + 416u * 3u - 1u);
    EXPECT_EQ(reveal.substr(0, 64), lowerHex(shoe.salt()));
    EXPECT_EQ(reveal[64], ':');
    for (std::size_t i = 0; i < shoe.cards().size(); ++i)
        EXPECT_EQ(reveal.substr(65 + 3 * i, 2), shoe.cards()[i].code()) << i;
    // The hash covers the whole text, salt and colon included, so anyone holding the reveal can
    // work out the commitment again.
    EXPECT_EQ(shoe.commitment(), sha256Hex(reveal));
    // The hash is the one sha256sum prints (the FIPS 180-2 example).
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Shoe, SeededShoesRepeatAndSystemShoesDiffer)
{
    // Each shoe gets its own generator, because building one uses up part of the stream and a
    // second shoe from the same generator would differ.
    SeededRandom first(77);
    SeededRandom again(77);
    SeededRandom other(78);
    const std::string reveal = Shoe(first).revealText();
    EXPECT_EQ(Shoe(again).revealText(), reveal);
    EXPECT_NE(Shoe(other).revealText(), reveal);

    auto system = SodiumRandom::open();
    ASSERT_TRUE(system.has_value());
    Shoe one(*system);
    Shoe two(*system);
    EXPECT_NE(one.salt(), two.salt());
    // This form of std::equal takes the length from the first range alone, which is fine here as
    // both shoes hold eight decks.
    EXPECT_FALSE(std::equal(one.cards().begin(), one.cards().end(), two.cards().begin()));
}

// Fisher-Yates leaves every card equally likely at every place; the classic off-by-one
// (Sattolo's shuffle) never leaves a card where it started, and swapping with any place skews it.
TEST(Shoe, ShuffleSpreadsEachCardEvenly)
{
    SeededRandom random(6);
    // 52 places times 400, so each card is expected 400 times at each place.
    constexpr int Shuffles = 52 * 400;
    std::array<int, 52> aceAt {};
    std::array<int, 52> kingAt {};
    for (int i = 0; i < Shuffles; ++i) {
        // The generator is carried on from shoe to shoe. Seeding it anew inside the loop would
        // repeat a single shuffle.
        Shoe shoe(random, 1);
        for (std::size_t place = 0; place < 52; ++place) {
            if (shoe.cards()[place] == card("AS"))
                ++aceAt[place];
            if (shoe.cards()[place] == card("KC"))
                ++kingAt[place];
        }
    }
    for (const auto* counts : { &aceAt, &kingAt }) {
        // Each place adds its squared distance from 400, divided by 400: a count of 440 adds 4,
        // and one of 400 adds nothing.
        double chiSquare = 0;
        for (int count : *counts)
            chiSquare += (count - 400.0) * (count - 400.0) / 400.0;
        // 51 degrees of freedom: above 100 happens by chance far less than once in 10,000.
        EXPECT_LT(chiSquare, 100.0);
    }
}

// One way to spoil a finished shoe. The function edits the commitment or the reveal in place, and
// check is the verdict that verifyShoe must then give.
struct Tampering {
    const char* name;
    std::function<void(std::string& commitment, std::string& reveal)> apply;
    ShoeCheck check;
};

// GoogleTest finds this through the namespace of Tampering, so it must stay beside the type.
// Failures then show the name of the case.
void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

class VerifyShoe : public ::testing::TestWithParam<Tampering> {
protected:
    // Runs before each case, so every tampering starts from an untouched pair. The strings are
    // copied out because the shoe ends with this function.
    void SetUp() override
    {
        SeededRandom random(9);
        Shoe shoe(random);
        commitment = shoe.commitment();
        reveal = shoe.revealText();
    }
    std::string commitment;
    std::string reveal;
};

TEST_P(VerifyShoe, FindsTheFault)
{
    GetParam().apply(commitment, reveal);
    const ShoeVerdict verdict = verifyShoe(commitment, reveal);
    EXPECT_EQ(verdict.check, GetParam().check) << verdict.reason;
    // The three parts of a verdict must agree: it is valid just when the check is Valid, and a
    // reason is given just when it is not.
    EXPECT_EQ(verdict.valid(), GetParam().check == ShoeCheck::Valid);
    EXPECT_EQ(verdict.reason.empty(), verdict.valid()) << verdict.reason;
}

// The result differs from the input and is still a lower-case hex digit, so the text stays well
// formed and only the hash can be wrong.
char otherHexDigit(char c)
{
    return c == '0' ? '1' : '0';
}

// Cards sit at 65, 68, 71, ... in the reveal.
std::size_t cardAt(std::size_t place)
{
    return 65 + 3 * place;
}

// Many of these edits break the hash too, yet the verdict expected is the more telling one: a
// replaced card is WrongCardFrequency, not HashMismatch. The shape and the cards must therefore be
// judged before the hash. Letter case is free in the commitment but not in the salt, whose text is
// part of what is hashed.
const Tampering tamperings[] = {
    { "Untouched", [](std::string&, std::string&) {}, ShoeCheck::Valid },
    { "UpperCaseCommitment", [](std::string& c, std::string&) { for (char& d : c) d = static_cast<char>(std::toupper(d)); }, ShoeCheck::Valid },
    { "TwoCardsSwapped", [](std::string&, std::string& r) {
         std::size_t a = cardAt(0);
         std::size_t b = a;
         // Looks for a card unlike the first, since swapping two equal cards would change nothing
         // and the shoe would still be valid. The swap keeps the number of each card, which leaves
         // the hash as the only thing to notice it.
         while (r.substr(b, 2) == r.substr(a, 2))
             b += 3;
         std::swap(r[a], r[b]);
         std::swap(r[a + 1], r[b + 1]); }, ShoeCheck::HashMismatch },
    { "OneCardReplaced", [](std::string&, std::string& r) { r.replace(cardAt(100), 2, r.substr(cardAt(100), 2) == "AS" ? "KD" : "AS"); }, ShoeCheck::WrongCardFrequency },
    { "SaltDigitChanged", [](std::string&, std::string& r) { r[10] = otherHexDigit(r[10]); }, ShoeCheck::HashMismatch },
    { "CommitmentDigitChanged", [](std::string& c, std::string&) { c[63] = otherHexDigit(c[63]); }, ShoeCheck::HashMismatch },
    { "CommitmentShort", [](std::string& c, std::string&) { c.pop_back(); }, ShoeCheck::BadCommitment },
    { "CommitmentNotHex", [](std::string& c, std::string&) { c[0] = 'g'; }, ShoeCheck::BadCommitment },
    { "SaltUpperCase", [](std::string&, std::string& r) { for (std::size_t i = 0; i < 64; ++i) r[i] = static_cast<char>(std::toupper(r[i])); }, ShoeCheck::BadSalt },
    { "SaltShort", [](std::string&, std::string& r) { r.erase(0, 2); }, ShoeCheck::BadSalt },
    { "NoColon", [](std::string&, std::string& r) { r[64] = ','; }, ShoeCheck::BadShape },
    { "Empty", [](std::string&, std::string& r) { r.clear(); }, ShoeCheck::BadShape },
    { "NoCards", [](std::string&, std::string& r) { r.resize(65); }, ShoeCheck::BadCard },
    { "LastCardMissing", [](std::string&, std::string& r) { r.resize(r.size() - 3); }, ShoeCheck::WrongCardCount },
    { "ExtraCard", [](std::string&, std::string& r) { r += ",AS"; }, ShoeCheck::WrongCardCount },
    { "TrailingNewline", [](std::string&, std::string& r) { r += "\n"; }, ShoeCheck::BadCard },
    { "TrailingComma", [](std::string&, std::string& r) { r += ","; }, ShoeCheck::WrongCardCount },
    { "LowerCaseCard", [](std::string&, std::string& r) { r[cardAt(7) + 1] = static_cast<char>(std::tolower(r[cardAt(7) + 1])); }, ShoeCheck::BadCard },
    { "SpaceAfterComma", [](std::string&, std::string& r) { r.insert(cardAt(3), " "); }, ShoeCheck::BadCard },
};

// The names become part of the test names, where GoogleTest allows no spaces or dashes and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(Shoe, VerifyShoe, ::testing::ValuesIn(tamperings),
    [](const ::testing::TestParamInfo<Tampering>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Shoe, VerifyNamesTheCardAtFault)
{
    SeededRandom random(10);
    Shoe shoe(random);
    std::string reveal = shoe.revealText();
    // Places count from 0 here and from 1 in the reason, so place 4 is reported as card 5.
    reveal.replace(cardAt(4), 2, "XX");
    EXPECT_EQ(verifyShoe(shoe.commitment(), reveal).reason, "card 5 \"XX\" is not a card code");
}

TEST(Shoe, VerifyChecksTheDeckCountItIsGiven)
{
    SeededRandom random(11);
    Shoe shoe(random, 6);
    EXPECT_TRUE(verifyShoe(shoe.commitment(), shoe.revealText(), 6).valid());
    // Without a deck count, verifyShoe expects eight decks, and the 312 cards of a six-deck shoe
    // are too few.
    EXPECT_EQ(verifyShoe(shoe.commitment(), shoe.revealText()).check, ShoeCheck::WrongCardCount);
}

} // namespace
} // namespace punto::table
