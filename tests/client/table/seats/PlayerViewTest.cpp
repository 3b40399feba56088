/*
 * Calls the methods of single seat panels and checks the texts, pictures, colours, scales and
 * active states of the scene objects behind them. Panels are taken by local index, mostly without
 * a seat list, so the results come from the panel alone. The win box animates for about a second,
 * and its tests step the clock to points within and after that span. Tests that vary the sound
 * switch, or need a table before its first frame, open their own.
 */
#include "tests/client/table/seats/SeatsScene.h"

#include "engine/scene/Scene.h"

#include <functional>

namespace punto::testing {
namespace {

using PlayerViewTest = SeatsTest;

TEST_F(PlayerViewTest, EveryPanelStartsEmptyAndAnySetterFillsIt)
{
    const std::pair<const char*, std::function<void(PlayerView&)>> setters[] {
        { "setImage", [](PlayerView& v) { v.setImage("3"); } },
        { "setPlayerName", [](PlayerView& v) { v.setPlayerName("Ann"); } },
        { "setChips", [](PlayerView& v) { v.setChips("10"); } },
    };
    for (std::size_t local = 0; local < 7; ++local)
        EXPECT_TRUE(panel(local).isEmpty) << "after the first frame, local panel " << local;
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        PlayerView& view = panel(3);
        // Emptying before each setter proves that any one of the three is enough to mark the panel
        // as filled.
        view.setEmpty();
        EXPECT_TRUE(view.isEmpty);
        EXPECT_EQ(pictureOn(view), "0");
        EXPECT_EQ(nameOn(view), "");
        EXPECT_EQ(chipsOn(view), "");
        EXPECT_FALSE(view.playerData);
        set(view);
        EXPECT_FALSE(view.isEmpty);
    }
}

TEST_F(PlayerViewTest, ASeatListThatArrivesBeforeTheFirstFrameIsKept)
{
    // A table opened afresh, before its first frame.
    soundManager = nullptr;
    // The old screen is destroyed before the new one is built; assigning directly would build the
    // new one while the old still exists.
    screen.reset();
    // Built by hand because open() already runs the first frame. That frame leaves unfilled panels
    // empty and must not wipe the list given here.
    screen = std::make_unique<TableScreenScene>();
    seats().sitPlayer({ me(0, "2"), player(1, "Ann") });
    frame();
    EXPECT_EQ(nameOn(panel(1)), "Ann");
    EXPECT_EQ(pictureOn(panel(0)), "2");
    EXPECT_FALSE(panel(1).isEmpty);
}

struct MarkCase {
    int index;
    engine::Color colour;
};

// Marks 0 and 1 turn blue, 2 green, 3 and 4 red, and the other four must be gray each time. The
// reset at the start of a row therefore has to take back the colour of the row before.
TEST_F(PlayerViewTest, BetTypeMarksTakeTheirAreasColourAndResetToGray)
{
    const engine::Color blue = engine::Color::rgba8(109, 164, 255, 255);
    const MarkCase cases[] { { 0, blue }, { 1, blue }, { 2, { 0, 1, 0, 1 } }, { 3, { 1, 0, 0, 1 } }, { 4, { 1, 0, 0, 1 } } };
    PlayerView& view = panel(2);
    // The five marks hang under one parent, which is shown or hidden as a whole.
    engine::Node& marks = *view.BetTypeImage[0]->node().parent();
    for (const auto& c : cases) {
        SCOPED_TRACE("mark " + std::to_string(c.index));
        view.ResetBetType();
        EXPECT_FALSE(marks.activeSelf());
        view.SetBetType(c.index);
        EXPECT_TRUE(marks.activeSelf());
        for (int k = 0; k < 5; ++k) {
            engine::Color expected = k == c.index ? c.colour : engine::Color { 0.5f, 0.5f, 0.5f, 1 };
            EXPECT_EQ(view.BetTypeImage[static_cast<std::size_t>(k)]->color(), expected) << "mark " << k;
        }
    }
    view.ResetBetType();
    // -1 and 5 are the nearest values outside the marks 0 to 4. They must neither show the row nor
    // colour a mark.
    for (int outside : { -1, 5, 99 }) {
        view.SetBetType(outside);
        EXPECT_FALSE(marks.activeSelf()) << outside;
    }
    for (const auto& mark : view.BetTypeImage)
        EXPECT_EQ(mark->color(), (engine::Color { 0.5f, 0.5f, 0.5f, 1 }));
}

// Writing an amount also opens its box, so callers need no separate call to show it.
TEST_F(PlayerViewTest, WagerAndWinAmountsShowTheirBoxes)
{
    PlayerView& view = panel(1);
    view.setWagerAmount("1K");
    EXPECT_TRUE(view.wagerBox->activeSelf());
    EXPECT_EQ(view.wagerAmount->text(), "1K");
    view.wagerBoxEnable(false);
    EXPECT_FALSE(view.wagerBox->activeSelf());
    view.setWinAmount("+2K");
    EXPECT_TRUE(view.winBox->activeSelf());
    EXPECT_EQ(view.winAmount->text(), "+2K");
}

// The scale passes between 1 and 2 at 0.25 s, reaches 2 at 0.5 s and comes back to 1.5 at 1 s.
TEST_F(PlayerViewTest, TheWinBoxGrowsToTwiceItsSizeThenSettlesAtOneAndAHalf)
{
    PlayerView& view = panel(4);
    engine::Node& box = *view.winBox;
    view.winBoxEnable(true);
    EXPECT_TRUE(box.activeSelf());
    run(0.25);
    EXPECT_GT(box.localScale().x, 1.0f);
    EXPECT_LT(box.localScale().x, 2.0f);
    run(0.25);
    EXPECT_NEAR(box.localScale().x, 2.0f, 0.01f) << "at 0.5 s";
    run(0.5);
    EXPECT_NEAR(box.localScale().x, 1.5f, 0.01f) << "at 1 s";
    run(2);
    // Compared exactly, since by 3 s the animation is over and the scale must rest on its final
    // value.
    EXPECT_EQ(box.localScale(), engine::Vec3::all(1.5f)) << "it stays until the round reset";
    EXPECT_TRUE(box.activeSelf());
}

TEST_F(PlayerViewTest, HidingTheWinBoxMidwayStopsTheAnimation)
{
    // 0.2 s falls into the growing half and 0.7 s into the settling half, so stopping is tried in
    // both.
    for (double hideAt : { 0.2, 0.7 }) {
        SCOPED_TRACE(hideAt);
        PlayerView& view = panel(4);
        view.winBoxEnable(true);
        run(hideAt);
        view.winBoxEnable(false);
        EXPECT_EQ(view.winBox->localScale(), (engine::Vec3 { 0, 0, 0 }));
        // Waits past the end of the one-second animation; if it were still running, it would have
        // changed the zero scale.
        run(1.5);
        EXPECT_EQ(view.winBox->localScale(), (engine::Vec3 { 0, 0, 0 }));
        EXPECT_FALSE(view.winBox->activeSelf());
    }
}

struct ParticleCase {
    SoundSwitch stored;
    int status;
    std::size_t sounds;
    bool shown;
};

// The switch decides only about the sound: with it off, status 1 still shows the particles. Status
// 0 hides them silently.
TEST_F(PlayerViewTest, WinParticlesPlayTheChipsSoundByTheStoredSwitch)
{
    const ParticleCase cases[] {
        { SoundSwitch::Unset, 1, 1, true },
        { SoundSwitch::On, 1, 1, true },
        { SoundSwitch::Off, 1, 0, true },
        { SoundSwitch::On, 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", switch " + std::to_string(static_cast<int>(c.stored)));
        open(c.stored);
        PlayerView& view = panel(0);
        // Shown beforehand, so that the hidden state afterwards is the work of status 0.
        if (c.status == 0)
            view.WinParticalAnim->setActive(true);
        view.WinPartical(c.status);
        EXPECT_EQ(sounds("PlayerChips"), c.sounds);
        EXPECT_EQ(view.WinParticalAnim->activeSelf(), c.shown);
        audio->clearHistory();
    }
}

TEST_F(PlayerViewTest, AnUnknownParticleStatusChangesNothing)
{
    PlayerView& view = panel(0);
    view.WinPartical(1);
    // Status 7 comes after a 1, so both a wrongly hidden animation and a second sound would be
    // noticed.
    view.WinPartical(7);
    EXPECT_TRUE(view.WinParticalAnim->activeSelf());
    EXPECT_EQ(sounds("PlayerChips"), 1u);
}

TEST_F(PlayerViewTest, APanelWithoutItsSceneObjectsLogsInsteadOfFailing)
{
    PlayerView& view = panel(6);
    view.wagerBox->destroyNow();
    view.winBox->destroyNow();
    view.WinParticalAnim->destroyNow();
    view.profileImage->node().destroyNow();
    // Destroying the shared parent takes all five marks with it.
    view.BetTypeImage[0]->node().parent()->destroyNow();
    view.setImage("3");
    view.setWagerAmount("5");
    view.winBoxEnable(true);
    view.setWinAmount("5");
    view.WinPartical(1);
    view.SetBetType(2);
    view.ResetBetType();
    // Runs beyond the second that the win box animation lasts, in case winBoxEnable left something
    // running without its box.
    run(1.2);
    // Both winBoxEnable and setWinAmount need the missing box, yet the message may appear only
    // once.
    EXPECT_EQ(log->count("the seat panel has no winBox"), 1) << "logged once";
    EXPECT_TRUE(log->has("the seat panel has no BetTypeImage"));
    EXPECT_TRUE(log->has("the seat panel has no profileImage"));
}

} // namespace
} // namespace punto::testing
