#include "client/foundation/Colors.h"
#include "client/foundation/Constants.h"
#include "client/foundation/EnumNames.h"
#include "client/foundation/UserType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace punto {
namespace {

TEST(EnumNames, NameAndNumberOfAMember)
{
    EXPECT_EQ(enumName(BetOn::BANKER), "BANKER");
    EXPECT_EQ(enumNumber(BetOn::BANKER), 3);
    EXPECT_EQ(enumName(GameEvent::dfgdfg), "dfgdfg");
    EXPECT_EQ(enumName(Colors::boldRed), "boldRed");
    EXPECT_EQ(enumName(MemberType::Member), "Member");
}

TEST(EnumNames, NamesAreFoundWhateverTheirCase)
{
    EXPECT_EQ(enumFromName<BetOn>("banker"), BetOn::BANKER);
    EXPECT_EQ(enumFromName<BetOn>("BaNkErPaIr"), BetOn::BANKERPAIR);
    EXPECT_EQ(enumFromName<Colors>("BOLDYELLOW"), Colors::boldYellow);
    EXPECT_EQ(enumFromName<GameEvent>("mon"), GameEvent::Mon);
    EXPECT_FALSE(enumFromName<BetOn>("BANKERS"));
    EXPECT_FALSE(enumFromName<BetOn>(""));
}

TEST(EnumNames, NumbersThatAreNotMembersFindNothing)
{
    EXPECT_EQ(enumFromNumber<GameEvent>(152), GameEvent::CLEAR_BET_RESPONSE);
    EXPECT_FALSE(enumFromNumber<GameEvent>(10)); // a gap in the codes
    EXPECT_FALSE(enumFromNumber<MemberType>(0));
    EXPECT_FALSE(enumFromNumber<BetOn>(-1));
    EXPECT_EQ(enumName(static_cast<BetOn>(9)), "");
}

TEST(EnumNames, TextFormTakesNamesOrDecimalNumbers)
{
    EXPECT_EQ(enumFromText<BetOn>("3"), BetOn::BANKER);
    EXPECT_EQ(enumFromText<BetOn>("tie"), BetOn::TIE);
    EXPECT_FALSE(enumFromText<BetOn>("3 "));
    EXPECT_FALSE(enumFromText<BetOn>("0x3"));
    EXPECT_FALSE(enumFromText<BetOn>("6"));
}

// Every table must name each member once and give each number once, or reading by name or
// number would pick the wrong member.
template<typename E>
void expectNamesAndNumbersUnique(std::size_t expectedCount)
{
    std::set<std::string> names;
    std::set<std::int64_t> numbers;
    for (const auto& member : EnumTraits<E>::members) {
        std::string lower;
        for (char c : member.name)
            lower += detail::asciiLower(c);
        EXPECT_TRUE(names.insert(lower).second) << member.name;
        EXPECT_TRUE(numbers.insert(enumNumber(member.value)).second) << member.name;
        EXPECT_EQ(enumFromName<E>(member.name), member.value);
        EXPECT_EQ(enumFromNumber<E>(enumNumber(member.value)), member.value);
    }
    EXPECT_EQ(EnumTraits<E>::members.size(), expectedCount) << EnumTraits<E>::typeName;
}

TEST(EnumNames, EveryTableIsCompleteAndUnambiguous)
{
    expectNamesAndNumbersUnique<GameEvent>(41);
    expectNamesAndNumbersUnique<MemberType>(4);
    expectNamesAndNumbersUnique<BetType>(3);
    expectNamesAndNumbersUnique<BetOn>(6);
    expectNamesAndNumbersUnique<UserType>(4);
    expectNamesAndNumbersUnique<Colors>(26);
}

TEST(EnumNames, GameEventCodesMatchTheWire)
{
    struct Case {
        GameEvent event;
        int code;
    };
    const Case cases[] = {
        { GameEvent::GAME_INIT, 1 }, { GameEvent::TABLE_INFO, 2 }, { GameEvent::Mon, 3 },
        { GameEvent::FLASH_MESSAGE, 4 }, { GameEvent::PLAYER_DATA, 5 }, { GameEvent::HAND_ID, 6 },
        { GameEvent::Fri, 7 }, { GameEvent::dfgdfg, 8 }, { GameEvent::GAME_LEAVE_REQUEST, 9 },
        { GameEvent::BLANK_CARD, 13 }, { GameEvent::NEW_CARD, 14 }, { GameEvent::CHAT_REQUEST, 15 },
        { GameEvent::REBET_PLAYER, 16 }, { GameEvent::PLAYER_BET, 17 }, { GameEvent::UPDATE_PLAYER_SCORE, 18 },
        { GameEvent::CARD_COUNT, 21 }, { GameEvent::REBET_BANKER, 22 }, { GameEvent::WINNER, 24 },
        { GameEvent::GET_RANKING_REQUEST, 38 }, { GameEvent::EMOJI_SEND, 40 },
        { GameEvent::PLAYER_PROFILE_REQUEST, 42 }, { GameEvent::GAME_REFRESH, 44 }, { GameEvent::RESET_DATA, 45 },
        { GameEvent::PLAYER_RANK, 46 }, { GameEvent::COLLECT_LEVEL, 47 }, { GameEvent::PAIR_WIN_LIST, 77 },
        { GameEvent::TABLE_LEAVE_RESPONSE, 108 }, { GameEvent::GAME_LEAVE_RESPONSE, 109 },
        { GameEvent::CHAT_RESPONSE, 115 }, { GameEvent::BET_RESPONSE, 117 }, { GameEvent::WINNER_HIGHLIGHT, 119 },
        { GameEvent::NEW_USER_GAME_UPDATE, 124 }, { GameEvent::EMOJI_RESPONSE, 137 },
        { GameEvent::RANKING_RESPONSE, 138 }, { GameEvent::BEAD_RESPONSE, 139 },
        { GameEvent::NEW_USER_BEADPLATE, 140 }, { GameEvent::PLAYER_PROFILE_RESPONSE, 142 },
        { GameEvent::COLLECT_LEVEL_RESPONSE, 147 }, { GameEvent::BET_COINS_LIST, 150 },
        { GameEvent::CLEAR_BET, 151 }, { GameEvent::CLEAR_BET_RESPONSE, 152 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(enumNumber(c.event), c.code) << enumName(c.event);
    // Every code fits the one unsigned byte it travels in.
    for (const auto& member : EnumTraits<GameEvent>::members)
        EXPECT_LE(enumNumber(member.value), 255);
}

} // namespace
} // namespace punto
