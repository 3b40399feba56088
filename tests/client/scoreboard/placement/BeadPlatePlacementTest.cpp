/*
 * Checks that the bead plate files each result by the number in its round text, that a repeated
 * round overwrites its slot, and that each side maps to its picture. Slots count from 1 to 104,
 * and the order of the adds plays no part in where a result goes.
 */
#include "client/scoreboard/placement/BeadPlatePlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace punto {

namespace {

CardWinCountModel resultOf(UserType side)
{
    CardWinCountModel result;
    result.UserType = side;
    return result;
}

TEST(BeadPlatePlacement, PutsEachResultInTheSlotOfItsRound)
{
    struct SlotCase {
        const char* roundText;
        std::optional<int> slot;
    };
    // Blanks around a number are tolerated, so " 7\t" is round 7, but a trailing letter spoils the
    // whole text. The last case exceeds a 32-bit integer and must be refused, not wrapped into
    // some valid slot.
    const SlotCase cases[] = {
        { "1", 1 },
        { " 7\t", 7 },
        { "104", 104 },
        { "0", std::nullopt },
        { "-3", std::nullopt },
        { "105", std::nullopt },
        { "", std::nullopt },
        { "12a", std::nullopt },
        { "99999999999", std::nullopt },
    };
    for (const SlotCase& slotCase : cases) {
        BeadPlatePlacement plate;
        EXPECT_EQ(plate.add(resultOf(UserType::BANKER), slotCase.roundText), slotCase.slot)
            << '"' << slotCase.roundText << '"';
        EXPECT_EQ(plate.filledSlotCount(), slotCase.slot ? 1 : 0);
        if (slotCase.slot) {
            EXPECT_TRUE(plate.slot(*slotCase.slot).has_value());
        }
    }
}

TEST(BeadPlatePlacement, RoundPlacedAgainShowsItsNewestResultAndClearEmptiesAll)
{
    BeadPlatePlacement plate;
    plate.add(resultOf(UserType::BANKER), "3");
    plate.add(resultOf(UserType::PLAYER), "3");
    plate.add(resultOf(UserType::TIE), "4");
    ASSERT_TRUE(plate.slot(3));
    EXPECT_EQ(plate.slot(3)->UserType, UserType::PLAYER);
    // Three adds but two rounds: the Player replaced the Banker in slot 3, and the Tie took slot
    // 4.
    EXPECT_EQ(plate.filledSlotCount(), 2);
    EXPECT_FALSE(plate.slot(0));
    EXPECT_FALSE(plate.slot(BeadPlatePlacement::SlotCount + 1));

    plate.clear();
    EXPECT_EQ(plate.filledSlotCount(), 0);
}

TEST(BeadPlatePlacement, PictureFollowsTheSide)
{
    EXPECT_EQ(beadPictureOf(UserType::BANKER), BeadPicture::Banker);
    EXPECT_EQ(beadPictureOf(UserType::PLAYER), BeadPicture::Player);
    EXPECT_EQ(beadPictureOf(UserType::TIE), BeadPicture::Tie);
    EXPECT_EQ(beadPictureOf(UserType::NONE), BeadPicture::Template);
}

} // namespace
} // namespace punto
