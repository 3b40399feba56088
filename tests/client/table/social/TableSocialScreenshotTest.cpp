/*
 * Stages two busy moments of the social table, draws them off screen and saves them as PNG files
 * to be looked at. A test seats its players with dress(), feeds chat, ranking or profile data to
 * the scene, lets some time run and then calls render(). Automatic checks are few: the target
 * works, the file is written, and one fact about each scene. render() removes nodes from the
 * scene, so it comes after the staging.
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/table/TableRankingView.h"
#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace punto::testing {
namespace {

// Creating the folder is harmless when it already exists, so both tests can call this in either
// order.
std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table";
    std::filesystem::create_directories(dir);
    return dir;
}

// Seats a player and dresses his panel the way the seats part shows it.
void dress(SocialTableScene& t, std::int32_t pos, std::string userId, std::string name, int actor, std::string picture)
{
    // The seat is filled before its panel is written. The same pos then indexes playerSit, so it
    // must be a valid, non-negative seat number.
    t.seat(pos, userId, name, actor);
    auto& refs = t.table->scene.playerSit[static_cast<std::size_t>(pos)];
    refs.playerName->setText(name);
    refs.chips->setText("250000");
    refs.profileImage->setSprite(engine::Resources::instance().sprite("Avatar/" + picture), picture);
}

engine::Picture render(SocialTableScene& t, const char* file)
{
    // The round's own notice of a table opened mid-round would hide what is shown here.
    for (const engine::Node* dialog : t.baseline)
        const_cast<engine::Node*>(dialog)->destroyNow();
    // The listed nodes are gone by now; clearing the list keeps a second render() from destroying
    // them again.
    t.baseline.clear();
    t.frame();
    engine::OffscreenTarget target { 2340, 1080 };
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a picture. A failure is recorded and drawing still goes on.
    EXPECT_TRUE(target.ok()) << target.error();
    target.render(t.scene.root());
    EXPECT_TRUE(target.savePng(outputDir() / file));
    return target.snapshot();
}

TEST(TableSocialScreenshotTest, ChatPanelWithBothBubblesAndAnEmojiOverASeat)
{
    SocialTableScene t;
    dress(t, 0, MyUserId, MyNickName, 1, "3");
    dress(t, 1, "kim-7", "Kim", 7, "5");
    dress(t, 2, "lee-3", "Lee", 3, "9");
    t.chat().ChatReceive(chatText(MyUserId, MyNickName, "Banker again? I am riding the streak."), { ChatAuthor::Me, MyNickName, -1 });
    // The remote calls carry actor numbers 7 and 3, the ones Kim and Lee were seated with above.
    t.chat().onRemoteCall(chatCall(7, chatText("kim-7", "Kim", "hi")));
    t.chat().onRemoteCall(chatCall(3, chatText("lee-3", "Lee", "<b>Tie</b> pays 8 to 1, the big road says player is due after three banker wins in a row")));
    // Seventy letters without a space give the text no word break to wrap at.
    t.chat().ChatReceive(chatText(MyUserId, MyNickName, std::string(70, 'w')), { ChatAuthor::Me, MyNickName, -1 });
    t.run(0.6);
    // The emoji starts 0.6 s after the messages and is drawn 0.5 s into its run.
    t.social->emojiAnim(2, std::string("Party"));
    t.run(0.5);
    auto shot = render(t, "social-chat.png");
    // The sheet covers the right of the canvas; the felt shows on the left.
    EXPECT_NE(shot.pixel(2200, 540), shot.pixel(100, 540));
}

TEST(TableSocialScreenshotTest, RankingCardProfilePopupAndEmojiPicker)
{
    SocialTableScene t;
    dress(t, 0, MyUserId, MyNickName, 1, "3");
    dress(t, 4, "kim-7", "Kim", 7, "5");
    t.social->getTopRanks();
    RankingModel top;
    top.NickName = "HighRoller88";
    top.Level = "42";
    top.ProfilePic = "7";
    // A copy, so both entries share level and picture and differ in name alone.
    RankingModel second = top;
    second.NickName = "Lucky Mei";
    t.social->TopRanking({ top, second });
    ProfileTablePlayer profile;
    profile.NickName = "Kim";
    profile.ProfilePic = "5";
    profile.CurrentRanking = "12";
    profile.Level = "7";
    profile.Accumulated = "1,250,000";
    profile.WinRate = "53.5%";
    profile.TotalWins = "310";
    profile.TotalLoss = "270";
    t.social->playerProfile(profile);
    t.social->openEmojiPanel();
    t.social->emojiAnim(4, std::string("Fire"));
    // One second is well inside the card's 30 s, so it must still be open at the end.
    t.run(1.0);
    render(t, "social-popups.png");
    EXPECT_TRUE(t.social->rankingView->node().activeSelf());
}

} // namespace
} // namespace punto::testing
