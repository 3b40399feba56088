/*
 * Steps a tween runner by hand and checks how tweens end, whether by finishing, being completed
 * early, or being killed. tweenOf() ties a tween to a local float, frames() advances the runner,
 * and callbacks write to a log that shows which ran and in what order. Several tests start tweens
 * from inside a completion, where it matters whether the new one joins the current pass or a later
 * one. The last test covers handles kept after their runner is gone.
 */
#include "engine/core/TweenFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct RunnerFixture : ::testing::Test {
    TweenRunner runner;
    std::vector<std::string> log;

    // The tween reads and writes the float through references, so the float must live for as long
    // as the tween can be stepped or completed.
    TweenHandle tweenOf(float& value, float end, double duration)
    {
        return tween::to<float>(runner, [&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
    }
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            runner.step(dt, dt);
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(RunnerFixture, CompleteAllRunsEveryCompletionAndThoseOfTweensTheyStart)
{
    // The dialog opening: 0.5 -> 1.05, and from its completion 1.05 -> 1.
    float scale = 0.5f;
    float other = 0;
    tweenOf(scale, 1.05f, 0.3).onComplete([&] {
        log.push_back("grown");
        tweenOf(scale, 1.0f, 0.1).onComplete([&] { log.push_back("settled"); });
    });
    tweenOf(other, 1, 5).setDelay(2).onComplete([&] { log.push_back("other"); });
    float spinner = 0;
    auto forever = tweenOf(spinner, 360, 1).setLoops(Tween::InfiniteLoops);
    // Three frames are 0.05 s, so nothing has finished and "other" is still in its 2 s delay;
    // completing has to skip that as well.
    frames(3);
    runner.completeAll();
    // "settled" comes last because its tween did not exist until "grown" ran, so it is completed
    // in a later round than "other".
    EXPECT_EQ(log, (Log { "grown", "other", "settled" }));
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(other, 1);
    // A tween that loops for ever has no end to jump to.
    EXPECT_TRUE(forever.isActive());
    EXPECT_EQ(runner.activeCount(), 1u);
}

TEST_F(RunnerFixture, CompleteAllStopsAfterBoundedRoundsWhenCompletionsAlwaysStartAnother)
{
    float glow = 0;
    int pulses = 0;
    std::function<void()> pulse = [&] {
        ++pulses;
        // Starts the next pulse from the end of this one, towards the opposite value, so
        // completing everything can never run dry by itself.
        tweenOf(glow, glow > 0.5f ? 0.0f : 1.0f, 0.5).onComplete(pulse);
    };
    pulse();
    runner.completeAll();
    EXPECT_GT(pulses, 2);
    EXPECT_LT(pulses, 100);
    EXPECT_EQ(runner.activeCount(), 1u);
    // The tween left over refers to locals of this test, while the runner belongs to the fixture
    // and outlives them.
    runner.killAll();
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(RunnerFixture, KillAllRunsNoCompletion)
{
    float a = 0, b = 0;
    tweenOf(a, 1, 1).onComplete([&] { log.push_back("a complete"); }).onKill([&] { log.push_back("a killed"); });
    auto seq = tween::sequence(runner);
    seq.append(tweenOf(b, 1, 1)).appendCallback([&] { log.push_back("callback"); }).onComplete([&] { log.push_back("seq complete"); });
    frames(30);
    runner.killAll();
    // Another full second would have finished both tweens had they survived, so the unchanged log
    // shows they are really gone.
    frames(60);
    EXPECT_EQ(log, (Log { "a killed" }));
    EXPECT_EQ(runner.activeCount(), 0u);
    EXPECT_LT(a, 1);
    EXPECT_LT(b, 1);
}

TEST_F(RunnerFixture, KillTweensOfKillsOnlyTheTweensOfThatTarget)
{
    auto card = std::make_shared<int>(0);
    auto chip = std::make_shared<int>(0);
    float x = 0, y = 0, z = 0;
    auto first = tweenOf(x, 1, 1);
    first.tween()->setTarget(card);
    auto second = tweenOf(y, 1, 1).onComplete([&] { log.push_back("y complete"); });
    second.tween()->setTarget(card);
    auto third = tweenOf(z, 1, 1);
    third.tween()->setTarget(chip);
    // Both tweens of the card count, with or without a completion callback, and are moved to their
    // ends before being removed. The chip's tween keeps running, and a second call finds nothing
    // left.
    EXPECT_EQ(runner.killTweensOf(card, CompleteFirst::Yes), 2u);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(log, (Log { "y complete" }));
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(third.isActive());
    EXPECT_EQ(runner.killTweensOf(card), 0u);
}

TEST_F(RunnerFixture, TweensMadeDuringAStepStartOnTheNextOne)
{
    float a = 0, b = 0;
    tweenOf(a, 1, 0.5).onComplete([&] { tweenOf(b, 1, 0.5).setEase(Ease::Linear); });
    // One step of 0.5 s finishes the first tween, whose completion makes the second; b must still
    // be 0, not moved by the same step. A later 0.25 s of its 0.5 s then gives half the way.
    frames(1, 0.5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(runner.activeCount(), 1u);
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(RunnerFixture, TweensInsideASequenceAreNotCountedOnTheirOwn)
{
    float a = 0, b = 0;
    // Made without a runner, yet stepped by the one its tweens came from: it takes that runner
    // over when they are appended, and counts as one in their place.
    auto seq = tween::sequence();
    seq.append(tweenOf(a, 1, 1)).append(tweenOf(b, 1, 1));
    EXPECT_EQ(runner.activeCount(), 1u);
    frames(1);
    EXPECT_EQ(runner.activeCount(), 1u);
    EXPECT_GT(a, 0);
}

TEST_F(RunnerFixture, HandlesOutliveTheirRunner)
{
    float a = 0;
    TweenHandle handle;
    {
        TweenRunner shortLived;
        handle = tween::to<float>(shortLived, [&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0);
        shortLived.step(0.5, 0.5);
    }
    auto seq = tween::sequence();
    seq.append(handle); // already ran: refused, and nothing reaches the runner that is gone
    // Completing still writes the end value through the setter, although the tween was only
    // halfway and its runner no longer exists.
    handle.complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(seq.tween()->runner(), nullptr);
}
