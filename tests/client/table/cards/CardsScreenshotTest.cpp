/*
 * Plays one round on the table screen and draws it off screen at chosen moments: during the
 * squeeze of the Player's second card and half a second into the results. Two pictures are saved
 * as PNG files for people to look at, while the assertions only sample pixels round the positions
 * of scene nodes. One sampler tests colours within a single picture, the other compares the target
 * with a snapshot taken earlier. The whole test runs on one scene clock, so changing one run()
 * shifts the moment of each picture after it.
 */
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "engine/render/OffscreenTarget.h"
#include "tests/client/table/cards/CardsScene.h"

#include <filesystem>

namespace punto::testing {
namespace {

using engine::Node;
using engine::OffscreenTarget;
using engine::Picture;
using engine::Vec2;
using engine::Vec3;

// Makes the folder too, so that the first run in a new build tree can save; a folder that already
// exists is no error.
std::filesystem::path outputPath(const char* name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The limits fall from red to blue, so warm whites pass: (210, 195, 165) does, (210, 195, 150)
// fails on blue.
bool isIvory(Picture::Pixel p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }

// The share of sampled pixels in a square round a canvas point that pass the test.
template<typename Test>
float shareAround(const OffscreenTarget& target, Vec3 centre, float half, Test test)
{
    // Samples every fourth canvas unit both ways: a half of 40 gives about 21 by 21, or 441
    // points.
    int hits = 0, all = 0;
    for (float y = centre.y - half; y <= centre.y + half; y += 4)
        for (float x = centre.x - half; x <= centre.x + half; x += 4) {
            hits += test(target.pixelAt({ x, y })) ? 1 : 0;
            ++all;
        }
    // A negative half samples nothing, and the share is then 0 instead of a division by zero.
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

// The share of sampled pixels round a canvas point that differ from an earlier picture.
float changedAround(const OffscreenTarget& target, const Picture& before, Vec3 centre, float half)
{
    const auto viewport = target.viewport();
    int changed = 0, all = 0;
    for (float y = centre.y - half; y <= centre.y + half; y += 4)
        for (float x = centre.x - half; x <= centre.x + half; x += 4) {
            // The target is read by canvas point but the picture by pixel, so the point goes
            // through the target's viewport first. This holds only while both have the same size.
            Vec2 at = viewport.toPixels({ x, y });
            auto then = before.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
            // An exact comparison: one step in one channel already counts as changed.
            changed += target.pixelAt({ x, y }) != then ? 1 : 0;
            ++all;
        }
    return all ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
}

PlayerData seated(std::int32_t pos, std::string userId, std::string name)
{
    PlayerData data;
    data.Pos = pos;
    data.UserId = std::move(userId);
    data.Name = std::move(name);
    data.PicUrl = "3";
    data.Chips = 25000;
    return data;
}

TEST_F(CardsTest, TheSqueezeAndTheResultsAsDrawn)
{
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    table().sitPlayer({ seated(0, MyUserId, "You"), seated(1, "u-1", "Lucky Mei"), seated(4, "u-4", "Highroller88") });
    cards().setBlankCards(fourBlankCards());
    run(4);
    cards().setCard(newCard(UserType::PLAYER, 0, "KH"));
    cards().setCard(newCard(UserType::BANKER, 0, "4D"));
    run(0.7);

    // Halfway through the squeeze: the card lies sideways in the middle, its face pulled out.
    cards().setCard(newCard(UserType::PLAYER, 1, "7S"));
    run(2.5);
    target.render(screen->scene.root());
    EXPECT_TRUE(target.savePng(outputPath("cards-squeeze.png")));
    // Under the slot's first child, child 0 is the cover and child 1 the face; reordering them in
    // the panel breaks these lookups.
    Node& face = *slot(Hand::Player, 1).child(0)->child(1);
    Node& cover = *slot(Hand::Player, 1).child(0)->child(0);
    const float apart = distance(face.worldPosition(), cover.worldPosition());
    EXPECT_GT(apart, 150.0f) << "the face pulled out from under its cover";
    // Once pulled out, the shade goes and the face reads.
    run(0.55);
    // Drawn again because pixelAt reads what was rendered last; the saved picture stays the one
    // from 2.5 s.
    target.render(screen->scene.root());
    EXPECT_GT(shareAround(target, face.worldPosition(), 40, isIvory), 0.3f) << "the face shows, not the back";

    // Brings the time since the card was sent to 2.5 + 0.55 + 2.45 = 5.5 s before the Banker's
    // second card arrives.
    run(2.45);
    cards().setCard(newCard(UserType::BANKER, 1, "AC"));
    run(4.5);
    cards().setCountCount(total(UserType::PLAYER, 7, "Natural"));
    cards().setCountCount(total(UserType::BANKER, 5, std::nullopt));
    run(0.5);

    // The results, half a second in: the Player hand marked, its area lit, the amounts rising.
    const Vec3 ribbon = controller(Hand::Player).WinImage->worldPosition();
    // Both points and the picture are taken before the results are sent, so that changedAround
    // compares the table without them and with them.
    const Vec3 title = scene().betOnObjects[1]->child(4)->worldPosition();
    target.render(screen->scene.root());
    const Picture before = target.snapshot();
    WinnerHighLight player;
    player.Winner = BetOn::PLAYER;
    player.Amount = 2000;
    results().WinnerHighLightEvent({ player });
    WinnerHigh pairs;
    pairs.WinnerForHighLight = { BetOn::BANKERPAIR };
    results().WinnerHighEvent(pairs);
    WiningList seats;
    seats.WinnerList.emplace();
    // One win, one loss and one zero, for the three seats filled at the start. Only the first
    // entry has to name std::pair; the others take its type.
    for (auto [pos, chips] : { std::pair { 0, 1500.0f }, { 1, -500.0f }, { 4, 0.0f } }) {
        punto::Winner win;
        win.Pos = pos;
        win.WinChips = chips;
        seats.WinnerList->push_back(win);
    }
    results().Winner(seats);
    run(0.5);
    target.render(screen->scene.root());
    EXPECT_TRUE(target.savePng(outputPath("cards-results.png")));
    EXPECT_GT(changedAround(target, before, ribbon, 60), 0.3f) << "the win ribbon over the Player hand";
    EXPECT_GT(changedAround(target, before, title, 60), 0.3f) << "the winning area lit";

    PlayerView* mine = table().seats().getPlayerView(0);
    ASSERT_NE(mine, nullptr);
    Node* rising = mine->node().findChild("WinningChipText");
    ASSERT_NE(rising, nullptr);
    EXPECT_TRUE(rising->activeInHierarchy());
    Vec3 risen = rising->worldPosition();
    EXPECT_TRUE(engine::Canvas::bounds().contains({ risen.x, risen.y })) << "the rising win stays on the canvas";
}

} // namespace
} // namespace punto::testing
