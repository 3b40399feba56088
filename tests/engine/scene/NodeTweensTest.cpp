/*
 * Runs tweens on scene nodes and tintable components against a scene whose time moves only when a
 * test advances it, then checks where the values land and which callbacks ran. A test starts its
 * tweens, steps the time with seconds() or the scene's own frame calls, and reads the transform,
 * the tint or the log in between. Callbacks made by note() append to the shared log, so comparing
 * the whole log checks both which callbacks ran and their order. The later tests take away the
 * target, the owner or the tween itself in mid-flight and check that nothing more is written or
 * called.
 */
#include "engine/scene/NodeTweens.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The smallest tintable component: what the UI's images and texts will be to the tweens.
class Swatch : public Component, public Tintable {
public:
    Color tint() const override { return color_; }
    void setTint(Color color) override { color_ = color; }

private:
    Color color_ = Color::white();
};

struct NodeTweensFixture : ::testing::Test {
    Scene scene;
    // Must stay declared after scene, since its initializer creates the node in that scene.
    Node& card = scene.root().createChild("Card");
    std::vector<std::string> log;

    // Makes a callback that appends the text to the log when it runs. The text is captured by
    // copy, but the fixture by pointer, so the callback must not run once the test object is gone.
    Tween::Callback note(std::string text)
    {
        return [this, text] { log.push_back(text); };
    }
    void seconds(double s) { scene.advanceTime(s); }
};

using Log = std::vector<std::string>;

// Compares axis by axis, so a failure names the axis that is off. It serves the tweens to a world
// point, whose result goes through a conversion to local space and may round; tweens of local
// values are compared exactly.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// The target is given in world space. With the parent at x = 100 and scale 2, world x 300 is local
// x (300 - 100) / 2 = 100, and world y 50 is local y 50 / 2 = 25.
TEST_F(NodeTweensFixture, MoveReachesAWorldPointUnderAMovedAndScaledParent)
{
    Node& table = scene.root().createChild("Table");
    table.setLocalPosition({ 100, 0, 0 });
    table.setLocalScale(Vec3::all(2));
    Node& chip = table.createChild("Chip");
    tween::move(chip, { 300, 50, 0 }, 0.5).onComplete(note("arrived"));
    seconds(0.5);
    expectNear(chip.worldPosition(), { 300, 50, 0 });
    expectNear(chip.localPosition(), { 100, 25, 0 });
    EXPECT_EQ(log, (Log { "arrived" }));
}

TEST_F(NodeTweensFixture, MoveLocalAndSingleAxesLandExactly)
{
    Node& panel = scene.root().createChild("Panel");
    panel.setLocalPosition({ 10, -300, 0 });
    // OutBack overshoots its target before it settles, yet the value at the end has to equal the
    // target exactly, with no tolerance.
    tween::moveLocal(card, { 100, 0, 0 }, 0.3).setEase(Ease::OutBack);
    tween::moveLocalY(panel, 0, 0.5); // a panel sliding up into place
    seconds(0.25);
    // Halfway through, x still has its starting value: a tween of one axis leaves the other two
    // alone.
    EXPECT_EQ(panel.localPosition().x, 10);
    EXPECT_GT(panel.localPosition().y, -300);
    seconds(0.25);
    EXPECT_EQ(card.localPosition(), (Vec3 { 100, 0, 0 }));
    EXPECT_EQ(panel.localPosition(), (Vec3 { 10, 0, 0 }));
}

TEST_F(NodeTweensFixture, TheDialogOpeningGrowsPastFullSizeThenSettles)
{
    Node& dialog = scene.root().createChild("Dialog");
    dialog.setLocalScale(Vec3::all(0.5f));
    // The second tween is started by the first one's completion, so "open" is logged only after
    // 0.3 + 0.1 s.
    tween::scale(dialog, Vec3::all(1.05f), 0.3).onComplete([&] {
        tween::scale(dialog, Vec3::one(), 0.1).onComplete(note("open"));
    });
    seconds(0.15);
    EXPECT_GT(dialog.localScale().x, 0.5f);
    EXPECT_LT(dialog.localScale().x, 1.05f);
    seconds(0.15);
    // At 0.3 s the first tween has landed on its target and its completion has started the second
    // one, which has not moved the scale yet.
    EXPECT_EQ(dialog.localScale(), Vec3::all(1.05f));
    seconds(0.1);
    EXPECT_EQ(dialog.localScale(), Vec3::one());
    EXPECT_EQ(log, (Log { "open" }));
}

// One turn about z that lasts a second, with the angle expected halfway. The short way from 0 to
// 350 is a turn of -10 degrees, so half of it is -5; from 170 to -170 it is +20, so half of it is
// 180. Beyond360 takes the difference as it stands: 0 to -3240 passes -1620.
struct RotationCase {
    const char* name;
    float from;
    float to;
    RotateMode mode;
    float atHalf; // linear ease
};

class NodeRotations : public NodeTweensFixture, public ::testing::WithParamInterface<RotationCase> { };

TEST_P(NodeRotations, TurnTheShortWayOrBeyond360)
{
    const auto& c = GetParam();
    card.setLocalEulerAngles({ 0, 0, c.from });
    tween::rotateLocal(card, { 0, 0, c.to }, 1.0, c.mode).setEase(Ease::Linear);
    seconds(0.5);
    EXPECT_NEAR(card.localEulerAngles().z, c.atHalf, 1e-3f);
    seconds(0.5);
    // The end reads exactly as the angle that was asked for, whichever way the turn went: 350 and
    // not -10, and 720 even where the short way made no turn at all.
    EXPECT_EQ(card.localEulerAngles().z, c.to);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, NodeRotations,
    ::testing::Values(
        RotationCase { "ShortestBackwards", 0, 350, RotateMode::Shortest, -5 },
        RotationCase { "ShortestThroughHalfTurn", 170, -170, RotateMode::Shortest, 180 },
        RotationCase { "ShortestFullTurnsAreNoTurn", 0, 720, RotateMode::Shortest, 0 },
        RotationCase { "TwoTurns", 0, 720, RotateMode::Beyond360, 360 },
        RotationCase { "NineTurnsClockwise", 0, -3240, RotateMode::Beyond360, -1620 }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With the parent turned by 90 degrees, a world angle of 0 is a local angle of -90, and both are
// checked.
TEST_F(NodeTweensFixture, RotateTurnsTheWorldRotationUnderARotatedParent)
{
    Node& screen = scene.root().createChild("Screen");
    screen.setLocalEulerAngles({ 0, 0, 90 });
    Node& slot = screen.createChild("Slot");
    // A quarter turn clockwise from the screen's own rotation, the short way.
    tween::rotate(slot, { 0, 0, 90 - 90 }, 1.0);
    seconds(1.0);
    EXPECT_NEAR(std::abs(deltaAngle(slot.worldEulerAngles().z, 0)), 0, 1e-3f);
    EXPECT_NEAR(std::abs(deltaAngle(slot.localEulerAngles().z, -90)), 0, 1e-3f);
}

TEST_F(NodeTweensFixture, TheDialogClosingShakeStaysNearFullSizeThenTheDialogGoes)
{
    Node& dialog = scene.root().createChild("Dialog");
    // Reads as true while the dialog exists and as false once it is destroyed, so the test can ask
    // about the node without touching it.
    Ref<Node> watch(dialog);
    tween::shakeScale(dialog, 0.3, Vec3::all(0.2f), 10, 90, FadeOut::Yes).onComplete([&] { dialog.destroy(); });
    // The shake of 0.3 s takes 18 frames of 1/60 s, and this loop runs the first 17. A strength of
    // 0.2 around full size keeps each axis between 0.8 and 1.2, with a little room for rounding.
    for (int frame = 0; frame < 17; ++frame) {
        scene.advance(1.0 / 60.0);
        Vec3 s = dialog.localScale();
        for (float axis : { s.x, s.y, s.z }) {
            EXPECT_GE(axis, 0.8f - 1e-5f);
            EXPECT_LE(axis, 1.2f + 1e-5f);
        }
    }
    EXPECT_TRUE(watch);
    // The 18th frame ends the shake, and its completion destroys the dialog within that same
    // frame. The dialog reference must not be used from here on.
    scene.advance(1.0 / 60.0);
    EXPECT_FALSE(watch);
}

TEST_F(NodeTweensFixture, ShakesOfPositionAndRotationEndWhereTheyStarted)
{
    card.setLocalPosition({ 5, 6, 0 });
    card.setLocalEulerAngles({ 0, 0, 30 });
    // Both shakes last 0.5 s, which is 30 frames: after 15 the card is displaced, after 30 it is
    // back exactly. Without a fade-out the shake does not die down towards the start, so the
    // return has to come from the tween's end.
    tween::shakePosition(card, 0.5, { 20, 20, 0 }, 30, 90, FadeOut::No);
    tween::shakeRotation(card, 0.5);
    scene.advanceFrames(15);
    EXPECT_NE(card.localPosition(), (Vec3 { 5, 6, 0 }));
    scene.advanceFrames(15);
    EXPECT_EQ(card.localPosition(), (Vec3 { 5, 6, 0 }));
    EXPECT_EQ(card.localEulerAngles(), (Vec3 { 0, 0, 30 }));
}

TEST_F(NodeTweensFixture, ColourAndFadeWorkOnATintableComponent)
{
    auto& glow = card.addComponent<Swatch>();
    glow.setTint(Color { 1, 1, 1, 0 });
    // One pulse of a betting area's glow: opaque over 0.8 s, transparent over 0.2 s.
    auto pulse = tween::sequence(card);
    // Appended tweens play one after the other: opaque at 0.8 s, transparent again at 1.0 s, when
    // the sequence logs its completion.
    pulse.append(tween::color(glow, Color { 1, 1, 1, 1 }, 0.8)).append(tween::color(glow, Color { 1, 1, 1, 0 }, 0.2)).onComplete(note("pulse"));
    seconds(0.8);
    EXPECT_EQ(glow.tint(), (Color { 1, 1, 1, 1 }));
    seconds(0.2);
    EXPECT_EQ(glow.tint(), (Color { 1, 1, 1, 0 }));
    EXPECT_EQ(log, (Log { "pulse" }));

    glow.setTint(Color { 0.2f, 0.4f, 0.6f, 1 });
    // A fade changes alpha alone, so red, green and blue keep the values set above.
    tween::fade(glow, 0.25f, 0.2);
    seconds(0.2);
    EXPECT_EQ(glow.tint(), (Color { 0.2f, 0.4f, 0.6f, 0.25f }));
}

TEST_F(NodeTweensFixture, ATweenOnADestroyedNodeEndsQuietly)
{
    Node& chip = scene.root().createChild("Chip");
    int updates = 0;
    // Losing the target is neither a completion nor a kill: both callbacks are set here, and the
    // log must still be empty at the end.
    auto handle = tween::moveLocal(chip, { 100, 0, 0 }, 1.0).onUpdate([&] { ++updates; }).onComplete(note("complete")).onKill(note("kill"));
    seconds(0.25);
    chip.destroy();
    scene.advance(1.0 / 60.0); // the chip goes at the end of this frame
    // Counted only after the frame in which the chip goes, because the tween may still update
    // during that frame.
    int updatesBeforeGone = updates;
    seconds(1.0);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(updates, updatesBeforeGone);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

TEST_F(NodeTweensFixture, ATweenOnARemovedComponentEndsQuietly)
{
    auto& glow = card.addComponent<Swatch>();
    auto handle = tween::fade(glow, 0, 1.0).onComplete(note("complete"));
    seconds(0.25);
    // The card stays alive here, so it is the loss of the component, not of its node, that has to
    // end the tween.
    card.removeComponent(glow);
    seconds(1.0);
    EXPECT_FALSE(handle.isActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTweensFixture, ANodeDestroyedAtOnceByASequenceCallbackStopsTheSequence)
{
    Node& chip = scene.root().createChild("Chip");
    // No owner is given, so the sequence can learn that the chip is gone only through the tweens
    // it holds.
    auto seq = tween::sequence();
    seq.append(tween::moveLocalX(chip, 50, 0.2));
    // Frees the node at once, while the sequence is still running its steps. The chip reference
    // dangles afterwards, which is why the last check looks the node up by name.
    seq.appendCallback([&] { chip.destroyNow(); });
    seq.append(tween::moveLocalX(chip, 0, 0.2)); // would write to the freed node
    seq.appendCallback(note("after"));
    seq.onComplete(note("complete"));
    seconds(1.0);
    EXPECT_FALSE(seq.isActive());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.root().findChild("Chip"), nullptr);
}

TEST_F(NodeTweensFixture, ACardDealIsAMoveJoinedByAScaleFromTheSameStart)
{
    Node& deck = scene.root().createChild("Deck");
    deck.setLocalPosition({ -500, 200, 0 });
    card.setLocalScale(Vec3::all(0.3f));
    card.setWorldPosition(deck.worldPosition());
    auto deal = tween::sequence(card);
    deal.append(tween::move(card, { 120, -40, 0 }, 0.6));
    // At this point duration() is the 0.6 s of the move, and join starts the scale together with
    // it, so both end at the same moment.
    deal.join(tween::scale(card, 1.0f, deal.duration()));
    deal.onComplete(note("dealt"));
    seconds(0.3);
    EXPECT_GT(card.localScale().x, 0.3f);
    EXPECT_LT(card.localScale().x, 1.0f);
    seconds(0.3);
    expectNear(card.worldPosition(), { 120, -40, 0 });
    EXPECT_EQ(card.localScale(), Vec3::one());
    EXPECT_EQ(log, (Log { "dealt" }));
}

TEST_F(NodeTweensFixture, ScaledTweensFollowTheTimeScaleAndRealTimeOnesDoNot)
{
    Node& spinner = scene.root().createChild("Spinner");
    tween::moveLocalX(card, 100, 1.0).setEase(Ease::Linear);
    tween::moveLocalX(spinner, 100, 1.0).setEase(Ease::Linear).setUpdate(UpdateType::RealTime);
    // One second of real time now counts as half a second for scaled tweens: the card gets to 50
    // while the spinner gets to 100.
    scene.clock().setTimeScale(0.5);
    seconds(1.0);
    EXPECT_FLOAT_EQ(card.localPosition().x, 50);
    EXPECT_EQ(spinner.localPosition().x, 100);
    scene.clock().setTimeScale(0);
    seconds(1.0);
    EXPECT_FLOAT_EQ(card.localPosition().x, 50);
}

TEST_F(NodeTweensFixture, CompleteAllRunsTheCompletionsAndKillAllRunsNone)
{
    Node& timer = scene.root().createChild("Timer");
    tween::rotateLocal(timer, { 0, 0, -3240 }, 100, RotateMode::Beyond360).onComplete(note("timer"));
    // The completion deactivates the very node it belongs to while completeAll is at work, and the
    // node must still end at its full scale.
    tween::scale(card, 7.0f, 0.4).onComplete([&] {
        log.push_back("grown");
        card.setActive(false);
    });
    scene.advanceFrames(2);
    // After two frames neither tween is near its end. Both jump to their end values and run their
    // completions in the order they were started, although the timer had far longer to go.
    scene.tweens().completeAll();
    EXPECT_EQ(log, (Log { "timer", "grown" }));
    EXPECT_EQ(timer.localEulerAngles().z, -3240);
    EXPECT_EQ(card.localScale(), Vec3::all(7));

    tween::moveLocal(card, { 1, 2, 3 }, 0.5).onComplete(note("moved"));
    tween::delayedCall(card, 0.2, note("called"));
    // Neither the move's completion nor the delayed call may run, so the log keeps the two entries
    // from above.
    scene.tweens().killAll();
    seconds(1.0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

TEST_F(NodeTweensFixture, KillOnANodeStopsOnlyItsOwnTweens)
{
    Node& other = scene.root().createChild("Other");
    tween::moveLocalX(card, 10, 1);
    tween::scale(card, 2.0f, 1).onComplete(note("scaled"));
    auto untouched = tween::moveLocalX(other, 10, 1);
    // Returns how many tweens were stopped, here the card's two. CompleteFirst::Yes takes them to
    // their end values and runs their completions before they go.
    EXPECT_EQ(tween::kill(card, CompleteFirst::Yes), 2u);
    EXPECT_EQ(card.localPosition().x, 10);
    EXPECT_EQ(log, (Log { "scaled" }));
    EXPECT_TRUE(untouched.isActive());
}

TEST_F(NodeTweensFixture, ADelayedCallEndsWithItsOwner)
{
    Node& popup = scene.root().createChild("Popup");
    tween::delayedCall(popup, 0.5, note("popup"));
    tween::delayedCall(card, 0.5, note("card"));
    seconds(0.25);
    // The popup goes at 0.25 s, before its call is due at 0.5 s; the card's call, due at the same
    // time, still runs.
    popup.destroy();
    seconds(0.5);
    EXPECT_EQ(log, (Log { "card" }));
}

TEST_F(NodeTweensFixture, ATargetOutsideAnySceneGivesAnInactiveHandle)
{
    Node loose("Loose");
    // The tween never starts, but the calls chained onto its handle must still work and do
    // nothing. The same holds for the sequence below, which is even given the inactive handle to
    // append.
    auto handle = tween::move(loose, { 1, 1, 1 }, 0.1).setEase(Ease::InQuad).onComplete(note("never"));
    EXPECT_FALSE(handle.isActive());
    auto seq = tween::sequence(loose);
    seq.append(handle).appendCallback(note("never"));
    EXPECT_FALSE(seq.isActive());
    seconds(0.5);
    EXPECT_EQ(loose.localPosition(), Vec3 {});
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTweensFixture, AValueOfAComponentTweensInItsSceneAndEndsWithIt)
{
    auto& swatch = card.addComponent<Swatch>();
    float fill = 0;
    // The swatch supplies the scene and the lifetime, while the tweened value is a local variable
    // reached through the getter and setter. They capture it by reference, so it must outlive the
    // tween.
    auto handle = tween::to<float>(swatch, [&] { return fill; }, [&](const float& v) { fill = v; }, 1.0f, 0.5);
    seconds(0.5);
    EXPECT_EQ(fill, 1);
    EXPECT_FALSE(handle.isActive());
    auto second = tween::to<float>(swatch, [&] { return fill; }, [&](const float& v) { fill = v; }, 0.0f, 0.5);
    // Destroying the node takes the swatch with it, and that ends the tween although the value
    // itself is still there.
    card.destroy();
    seconds(0.5);
    EXPECT_FALSE(second.isActive());
}
