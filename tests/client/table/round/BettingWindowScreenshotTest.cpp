#include "engine/render/OffscreenTarget.h"
#include "tests/client/table/round/RoundScene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace punto::testing {
namespace {

std::filesystem::path outputPath(const char* name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Pixels of the amount box around a canvas point: the dark box, and the light text on it.
struct BoxPixels {
    int dark = 0;
    int light = 0;
};

BoxPixels amountBoxPixels(const engine::OffscreenTarget& target, engine::Vec2 centre)
{
    BoxPixels n;
    for (float dx = -60; dx <= 60; dx += 2)
        for (float dy = -14; dy <= 14; dy += 2) {
            auto p = target.pixelAt({ centre.x + dx, centre.y + dy });
            const int sum = p[0] + p[1] + p[2];
            n.dark += sum < 330 ? 1 : 0;
            n.light += sum > 600 ? 1 : 0;
        }
    return n;
}

// The table two seconds into a betting window: the timer running, the chips labelled with the
// second one chosen, the user's and other players' amounts on the areas.
TEST(BettingWindowScreenshot, ShowsTheTimerTheChipsAndTheAmounts)
{
    RoundScene s;
    s.openWindow(UsualChips, 20, 12);
    s.chip(1).toggle->setIsOn(true);
    s.table->betResponse(RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 1000, 3000));
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::BANKER, 500, 2000));
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::TIE, 500, 500));
    TableInfo info;
    info.MinBlind = 1000;
    info.MaxBlind = 100000;
    s.table->tableInfoCalled(info);
    s.run(2.3);
    ASSERT_EQ(s.refs().timerText->text(), "18");
    ASSERT_EQ(s.amountText(BetOn::PLAYER), "1K/3K");

    engine::OffscreenTarget target { 2340, 1080 };
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(s.scene.root());
    EXPECT_TRUE(target.savePng(outputPath("betting-window.png")));

    // The amount boxes with their texts are drawn over the areas that hold bets, and only there.
    for (BetOn betOn : { BetOn::PLAYER, BetOn::TIE, BetOn::BANKER }) {
        BoxPixels box = amountBoxPixels(target, s.pointOn(betOn));
        EXPECT_GT(box.dark, 200) << static_cast<int>(betOn);
        EXPECT_GT(box.light, 40) << static_cast<int>(betOn);
    }
    EXPECT_LT(amountBoxPixels(target, s.pointOn(BetOn::PLAYERPAIR)).dark, 20);
}

} // namespace
} // namespace punto::testing
