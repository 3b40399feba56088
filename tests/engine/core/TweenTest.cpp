/*
 * Plays single tweens through a runner stepped by hand and checks their values, loops, callbacks
 * and the way they end. The fixture holds the float that tweens read and write, and a log of
 * callback names that shows which ran and in what order. Time passes when the runner is stepped,
 * while complete() and kill() act at once. A tween that runs to its end logs "start", a "step" for
 * each loop, "complete" and "kill", and then leaves the runner.
 */
#include "engine/core/TweenFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct TweenFixture : ::testing::Test {
    TweenRunner runner;
    float value = 0;
    std::vector<std::string> log;

    TweenHandle tweenValue(float end, double duration)
    {
        return tween::to<float>(runner, [this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
    // Records every callback of a tween in `log`, except onUpdate, which it counts.
    int updates = 0;
    TweenHandle& recordCallbacks(TweenHandle& handle)
    {
        return handle.onStart([this] { log.push_back("start"); })
            .onUpdate([this] { ++updates; })
            .onStepComplete([this] { log.push_back("step"); })
            .onComplete([this] { log.push_back("complete"); })
            .onKill([this] { log.push_back("kill"); });
    }
    void frames(int n, double dt = 1.0 / 60.0)
    {
        // Scaled and real time advance alike here; the test of the two clocks calls the runner
        // itself.
        for (int i = 0; i < n; ++i)
            runner.step(dt, dt);
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TweenFixture, EndsExactlyOnItsEndValueAfterItsDurationWithCallbacksInOrder)
{
    value = 0.1f;
    auto handle = tweenValue(0.7f, 1.0);
    recordCallbacks(handle);
    frames(59);
    EXPECT_TRUE(handle.isActive());
    EXPECT_LT(value, 0.7f);
    EXPECT_EQ(log, (Log { "start" }));
    frames(1);
    // Compared exactly: an end worked out as start plus difference could miss 0.7f by a rounding
    // error.
    EXPECT_EQ(value, 0.7f);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(log, (Log { "start", "step", "complete", "kill" }));
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndAnotherMayBeChosen)
{
    float linear = 0;
    auto outQuad = tweenValue(100, 1.0);
    // The returned handle is dropped at once and the tween still runs, so callers need not keep
    // it.
    tween::to<float>(runner, [&] { return linear; }, [&](const float& v) { linear = v; }, 100.0f, 1.0).setEase(Ease::Linear);
    float custom = 0;
    tween::to<float>(runner, [&] { return custom; }, [&](const float& v) { custom = v; }, 100.0f, 1.0).setEase([](float t) { return t * t * t; });
    frames(1, 0.5);
    // Half way through, the default ease gives 1 - 0.5 * 0.5 = 0.75, the linear one 0.5 and the
    // cube 0.125, each times 100.
    EXPECT_FLOAT_EQ(value, 75);
    EXPECT_FLOAT_EQ(linear, 50);
    EXPECT_FLOAT_EQ(custom, 12.5f);
    frames(1, 0.5);
    EXPECT_EQ(custom, 100);
}

TEST_F(TweenFixture, CapturesTheStartValueWhenItFirstRunsAfterItsDelay)
{
    auto handle = tweenValue(10, 1.0).setEase(Ease::Linear).setDelay(0.5);
    recordCallbacks(handle);
    value = 5; // changed after the tween was made, before it starts
    frames(1, 0.25);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(log.empty());
    frames(1, 0.5); // the delay ends a quarter second into this step
    EXPECT_EQ(log, (Log { "start" }));
    // The quarter second left over after the delay is not lost: 5 + (10 - 5) * 0.25 = 6.25.
    EXPECT_FLOAT_EQ(value, 6.25f);
    frames(3, 0.25);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(handle.isActive());
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> everyQuarterSecond; // the value after each step of 0.25 s
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> { };

TEST_P(TweenLoops, FollowTheLoopType)
{
    const auto& c = GetParam();
    int steps = 0;
    auto handle = tweenValue(10, 1.0).setEase(Ease::Linear).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; });
    for (std::size_t i = 0; i < c.everyQuarterSecond.size(); ++i) {
        frames(1, 0.25);
        EXPECT_FLOAT_EQ(value, c.everyQuarterSecond[i]) << "after " << (i + 1) * 0.25 << " s";
    }
    // This holds only if a case lists four values for each loop, so that the steps cover the full
    // run.
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(steps, c.loops);
}

// An inner loop end already shows the next loop's start, so Restart reads 0 at 1.0 s and reaches
// 10 only at the very end. Yoyo finishes at 0 after its second, backward loop. Incremental starts
// each loop where the last one ended and climbs to 30.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoops,
    ::testing::Values(
        LoopCase { "Restart", LoopType::Restart, 2, { 2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10 } },
        LoopCase { "Yoyo", LoopType::Yoyo, 2, { 2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0 } },
        LoopCase { "Incremental", LoopType::Incremental, 3, { 2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30 } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TweenFixture, AStepLongerThanSeveralLoopsPassesEachLoopEnd)
{
    int steps = 0;
    auto handle = tweenValue(10, 0.1).setLoops(5, LoopType::Restart).onStepComplete([&] { ++steps; });
    // Passes the loop ends at 0.1, 0.2 and 0.3 s, and each one is reported.
    frames(1, 0.35);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(handle.completedLoops(), 3);
    // Far more than the 0.15 s that remain; the surplus must not add loops beyond the five.
    frames(1, 1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, InfiniteLoopsNeverEndAndIgnoreComplete)
{
    auto handle = tweenValue(10, 0.5).setLoops(Tween::InfiniteLoops, LoopType::Yoyo);
    recordCallbacks(handle);
    frames(600);
    EXPECT_TRUE(handle.isActive());
    // 600 frames are 10 s, which holds 20 loops of 0.5 s.
    EXPECT_EQ(handle.completedLoops(), 20);
    // Without a last loop there is no end to jump to, so the tween just goes on.
    handle.complete();
    EXPECT_TRUE(handle.isActive());
    handle.kill();
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 0);
    EXPECT_EQ(log.back(), "kill");
}

TEST_F(TweenFixture, KillStopsWhereItIsAndRunsOnlyOnKill)
{
    auto handle = tweenValue(10, 1.0).setEase(Ease::Linear);
    recordCallbacks(handle);
    frames(1, 0.5);
    handle.kill();
    frames(10);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(log, (Log { "start", "kill" }));
    handle.complete(); // too late: nothing happens
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenFixture, CompleteBeforeTheFirstStepStartsItAndJumpsToTheEndOnce)
{
    value = 3;
    auto handle = tweenValue(10, 1.0).setDelay(2).setLoops(2, LoopType::Incremental);
    recordCallbacks(handle);
    // Skips the whole delay but still reports the start and both loops. The second call finds the
    // tween ended and logs nothing more.
    handle.complete();
    handle.complete();
    EXPECT_EQ(value, 17); // two loops of +7 from the value at the moment of completion
    EXPECT_EQ(log, (Log { "start", "step", "step", "complete", "kill" }));
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenFixture, AZeroLengthTweenEndsOnItsFirstStep)
{
    auto handle = tweenValue(4, 0);
    recordCallbacks(handle);
    // Making the tween changes nothing yet; even with no length it waits for a step.
    EXPECT_EQ(value, 0);
    frames(1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(log, (Log { "start", "step", "complete", "kill" }));
}

TEST_F(TweenFixture, RelativeEndIsAnOffsetFromTheStart)
{
    value = 2;
    tweenValue(3, 0.5).setRelative();
    // 30 frames are the full half second, so the value is 2 + 3 rather than 3.
    frames(30);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenFixture, PausedTweensHoldTheirPlace)
{
    auto handle = tweenValue(10, 1.0).setEase(Ease::Linear);
    frames(1, 0.25);
    handle.pause();
    EXPECT_FALSE(handle.isPlaying());
    // 2.5 s pass, more than the whole tween lasts. None of it is made up after play(), which needs
    // the remaining 0.75 s to finish.
    frames(10, 0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    handle.play();
    frames(3, 0.25);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, ScaledTimeAndRealTime)
{
    float real = 0;
    tweenValue(10, 1.0).setEase(Ease::Linear);
    tween::to<float>(runner, [&] { return real; }, [&](const float& v) { real = v; }, 10.0f, 1.0)
        .setEase(Ease::Linear)
        .setUpdate(UpdateType::RealTime);
    // The first argument is scaled time and the second real time, so the two tweens advance by
    // 0.25 and 0.5 of their length.
    runner.step(0.25, 0.5); // a frame of 0.5 s at a time scale of 0.5
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(real, 5);
    runner.step(0, 0.5); // time stands still, real time goes on
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(real, 10);
}

TEST_F(TweenFixture, AnExpiredLinkEndsTheTweenQuietly)
{
    auto owner = std::make_shared<int>(0);
    auto handle = tweenValue(10, 1.0).setLink(owner);
    recordCallbacks(handle);
    frames(10);
    float before = value;
    owner.reset();
    // The next step notices the lost owner and ends the tween before it writes a value.
    frames(1);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(value, before);
    handle.complete();
    handle.kill();
    // Unlike kill(), this ending runs no onKill, and the later calls on the handle do not bring it
    // back.
    EXPECT_EQ(log, (Log { "start" }));
    EXPECT_EQ(runner.activeCount(), 0u);
}

TEST_F(TweenFixture, EndedTweensReleaseCallbacksThatHoldTheirOwnHandle)
{
    std::weak_ptr<Tween> watch;
    {
        auto handle = tweenValue(1, 0.1);
        watch = handle.tween();
        // The callback keeps the handle, and with it the tween: a cycle until the tween ends.
        handle.onUpdate([handle, this]() mutable {
            if (value > 0.5f)
                handle.kill();
        });
    }
    // With the default ease the value is about 0.31 after one frame and 0.56 after two, so the
    // callback kills its own tween during the second frame. The tween must then let go of the
    // callback, or the two would keep each other alive.
    frames(10);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenFixture, SettingsOnAnEmptyHandleAreHarmless)
{
    // Holds no tween, so each setting must pass the call on without storing anything, and the
    // callback never runs.
    TweenHandle empty;
    empty.setEase(Ease::InQuad).setLoops(3).setDelay(1).setRelative().onComplete([this] { log.push_back("never"); });
    empty.complete();
    empty.kill();
    EXPECT_FALSE(empty.isActive());
    EXPECT_TRUE(log.empty());
}
