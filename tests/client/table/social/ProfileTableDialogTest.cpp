/*
 * Checks both halves of looking at a player's profile at the table: a press on an occupied seat
 * raises PLAYER_PROFILE_REQUEST with the two user ids, and playerProfile() shows the received data
 * in a popup. The halves are tested apart, so the data is handed in directly and no request has to
 * come before it.
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/table/ProfileTableDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace punto::testing {
namespace {

// The values are texts, some with separators or a percent sign, so a popup that reformatted them
// would fail the comparison. The name varies to tell one profile from the next.
ProfileTablePlayer profileOf(std::string name)
{
    ProfileTablePlayer p;
    p.CurrentRanking = "12";
    p.UserId = "kim-7";
    p.Chips = "99999";
    p.ProfilePic = "4";
    p.Level = "7";
    p.NickName = std::move(name);
    p.Accumulated = "1,250,000";
    p.WinRate = "53.5%";
    p.TotalWins = "310";
    p.TotalLoss = "270";
    return p;
}

TEST(ProfileTableDialogTest, PressingASeatAsksForItsPlayerAndAnEmptySeatAsksNothing)
{
    SocialTableScene t;
    t.seat(2, "kim-7", "Kim", 7);
    t.table->scene.playerSit[5].button->onClick(); // nobody sits there
    t.table->scene.playerSit[2].button->onClick();
    auto asked = t.requestsWith(GameEvent::PLAYER_PROFILE_REQUEST);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body["MyId"], MyUserId);
    EXPECT_EQ(asked[0].body["PId"], "kim-7");

    // The same through the UI's selection: the panel last pressed.
    engine::EventSystem::current()->setSelected(t.table->scene.playerSit[5].panel.get());
    t.social->profileClick();
    engine::EventSystem::current()->setSelected(t.table->scene.playerSit[2].panel.get());
    t.social->profileClick();
    // One request comes from the button press above and one from the selected seat 2; the empty
    // seat 5 adds none either way.
    EXPECT_EQ(t.requestsWith(GameEvent::PLAYER_PROFILE_REQUEST).size(), 2u);
}

TEST(ProfileTableDialogTest, ShowsEveryFieldAsReceivedAndReusesThePopup)
{
    SocialTableScene t;
    t.social->playerProfile(profileOf("Kim"));
    auto open = t.openDialogs<ProfileTableDialog>();
    ASSERT_EQ(open.size(), 1u);
    ProfileTableDialog& popup = *open[0];
    EXPECT_EQ(popup.nameText->text(), "Kim");
    EXPECT_EQ(popup.currentRankText->text(), "12");
    EXPECT_EQ(popup.levelText->text(), "7");
    EXPECT_EQ(popup.accumulatedText->text(), "1,250,000");
    EXPECT_EQ(popup.winRateText->text(), "53.5%");
    EXPECT_EQ(popup.totalWinsText->text(), "310");
    EXPECT_EQ(popup.totalLossText->text(), "270");
    EXPECT_EQ(popup.picImage->spriteName(), "4");

    t.social->playerProfile(profileOf("Lee"));
    open = t.openDialogs<ProfileTableDialog>();
    ASSERT_EQ(open.size(), 1u) << "the popup is reused while it exists";
    EXPECT_EQ(open[0]->nameText->text(), "Lee");

    // Closed and gone, the next profile opens a new one.
    open[0]->OnClose();
    // Waits until the closed popup is gone, since one that still exists would be used again.
    t.run(0.5);
    t.social->playerProfile(profileOf("Park"));
    open = t.openDialogs<ProfileTableDialog>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->nameText->text(), "Park");
}

} // namespace
} // namespace punto::testing
