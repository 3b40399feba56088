/*
 * Builds sequences of tweens, gaps and callbacks on one time line and plays them through a runner
 * that is stepped by hand. Tweens write the fixture's two floats through lambdas and callbacks
 * append names to its log, so a test lays out a time line, lets some quarter seconds pass and then
 * compares values and log order. Quarter seconds are exact in binary, so steps land precisely on
 * the ends of tweens. A sequence takes new entries until its first step, and from then on it alone
 * drives the tweens it holds.
 */
#include "engine/core/TweenFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct SequenceFixture : ::testing::Test {
    TweenRunner runner;
    float a = 0;
    float b = 0;
    std::vector<std::string> log;

    // A linear tween, so that the values read at quarter seconds are easy to state.
    TweenHandle linear(float& value, float end, double duration)
    {
        // Both lambdas refer to the float itself, so it must outlive the tween; the tests pass the
        // fixture's own members.
        return tween::to<float>(runner, [&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    Tween::Callback note(std::string text)
    {
        // The text is copied into the callback, which may run long after note() has returned.
        return [this, text] { log.push_back(text); };
    }
    void quarters(int n)
    {
        for (int i = 0; i < n; ++i)
            runner.step(0.25, 0.25);
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(SequenceFixture, AppendJoinIntervalAndCallbackPlayInTimeLineOrder)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 1, 1).onComplete(note("a done")));
    seq.join(linear(b, 1, 0.5).onComplete(note("b done")));
    // The joined tween runs from 0 to 0.5, inside the first one's second, so only this gap
    // lengthens the line: 1 + 0.5 = 1.5. The callback after it takes no time.
    seq.appendInterval(0.5);
    seq.appendCallback(note("callback"));
    seq.onComplete(note("sequence done"));
    EXPECT_DOUBLE_EQ(seq.duration(), 1.5);

    quarters(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(log, (Log { "b done" }));
    quarters(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(log, (Log { "b done", "a done" }));
    // Now at 1.25 s, inside the gap, where nothing is due.
    quarters(1);
    EXPECT_EQ(log.size(), 2u);
    quarters(1);
    EXPECT_EQ(log, (Log { "b done", "a done", "callback", "sequence done" }));
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceFixture, ATweenCapturesItsStartWhenTheSequenceReachesIt)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 10, 1));
    seq.append(linear(a, 20, 1)); // made while a is 0, starts from 10
    // At 1.5 s the second tween is half way from 10 to 20, which gives 15. Had it kept the 0 from
    // when it was made, the value would be 10.
    quarters(6);
    EXPECT_FLOAT_EQ(a, 15);
    quarters(2);
    EXPECT_EQ(a, 20);
}

TEST_F(SequenceFixture, PrependAndInsertPlaceTweensOnTheTimeLine)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 1, 1));
    seq.prepend(linear(b, 1, 0.5)); // b first, then a
    seq.insert(0.25, tween::delayedCall(runner, 0, note("delayed call")));
    // Moves everything placed so far: b now runs from 0.25 to 0.75, the delayed call is at 0.5 and
    // a runs from 0.75 to 1.75. The callback inserted next stays at 0 because it comes after this
    // shift.
    seq.prependInterval(0.25);
    seq.insertCallback(0, note("at 0"));
    EXPECT_DOUBLE_EQ(seq.duration(), 1.75);
    quarters(1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(log, (Log { "at 0" }));
    quarters(1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(log, (Log { "at 0", "delayed call" }));
    EXPECT_EQ(a, 0);
    // Five quarters make 1.25 s, half a second into a's run from 0.75.
    quarters(3);
    EXPECT_EQ(b, 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceFixture, ADelayOnATweenBecomesAGapBeforeIt)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 1, 0.5));
    seq.append(linear(b, 1, 0.5).setDelay(0.5));
    // The delay counts towards the length: 0.5 + 0.5 + 0.5. b therefore moves from 1.0 to 1.5 s
    // and is still at 0 after four quarters.
    EXPECT_DOUBLE_EQ(seq.duration(), 1.5);
    quarters(4);
    EXPECT_EQ(b, 0);
    quarters(1);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceFixture, RestartLoopsPutTheTweensBackAndRunCallbacksEachLoop)
{
    auto seq = tween::sequence();
    seq.appendCallback(note("begin"));
    seq.append(linear(a, 1, 0.5));
    seq.append(linear(b, 1, 0.5));
    seq.setLoops(2, LoopType::Restart).onStepComplete(note("loop"));
    quarters(3);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // b must be back at 0 although its own turn in this loop has not come yet, so a new loop
    // resets all the tweens and not just the first.
    quarters(2); // 0.25 s into the second loop
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    quarters(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(log, (Log { "begin", "loop", "begin", "loop" }));
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceFixture, YoyoLoopsPlayTheTimeLineBackwards)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 1, 0.5));
    seq.append(linear(b, 1, 0.5));
    // The callback lies between the ends of the line, so each direction passes it once: at 0.75 s
    // going forward and at 1.25 s going back.
    seq.insertCallback(0.75, note("passed 0.75"));
    seq.setLoops(2, LoopType::Yoyo);
    quarters(4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    quarters(1); // at 0.75 again, going back
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    quarters(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    quarters(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(log, (Log { "passed 0.75", "passed 0.75" }));
}

TEST_F(SequenceFixture, SequencesNest)
{
    auto inner = tween::sequence();
    inner.append(linear(b, 1, 0.5)).appendCallback(note("inner end"));
    auto outer = tween::sequence(runner);
    outer.append(linear(a, 1, 0.5)).append(inner).appendCallback(note("outer end"));
    EXPECT_DOUBLE_EQ(outer.duration(), 1.0);
    quarters(3);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Both callbacks fall due at 1.0 s, the end of the inner and of the outer line; the inner one
    // runs first.
    quarters(1);
    EXPECT_EQ(log, (Log { "inner end", "outer end" }));
}

TEST_F(SequenceFixture, CompleteJumpsEveryTweenToItsEndAndRunsTheCallbacks)
{
    auto seq = tween::sequence();
    seq.append(linear(a, 1, 1).onComplete(note("a done")));
    seq.appendCallback(note("callback"));
    seq.append(linear(b, 1, 1));
    seq.onComplete(note("sequence done"));
    quarters(1);
    // Only 0.25 s has passed and b has not begun. The jump still runs the callbacks in time line
    // order, as if the time had been played.
    seq.complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(log, (Log { "a done", "callback", "sequence done" }));
}

TEST_F(SequenceFixture, TheWholeSequenceEndsQuietlyWhenATargetOfItIsDestroyed)
{
    auto card = std::make_shared<int>(0);
    auto seq = tween::sequence();
    auto move = linear(a, 1, 0.5);
    // Only this tween has the target, yet losing it ends the whole sequence. The tween must not
    // own the card, or the reset below would not destroy it.
    move.tween()->setTarget(card);
    seq.append(move).appendCallback(note("callback")).append(linear(b, 1, 0.5));
    seq.onComplete(note("complete")).onKill(note("kill"));
    quarters(1);
    card.reset();
    // Two seconds, twice the length of the line, so a sequence that was still running would have
    // logged "complete" by now.
    quarters(8);
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b, 0);
}

TEST_F(SequenceFixture, ATargetDestroyedByACallbackMidStepStopsTheRestOfTheStep)
{
    auto card = std::make_shared<int>(0);
    auto seq = tween::sequence();
    auto second = linear(b, 1, 0.5);
    second.tween()->setTarget(card);
    // The callback falls at 0.5 s, exactly where the second tween begins, so the target disappears
    // while the sequence is still working through that step.
    seq.append(linear(a, 1, 0.5)).appendCallback([&] { card.reset(); }).append(second).appendCallback(note("after"));
    quarters(4);
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceFixture, RefusesWhatCannotJoinAndKeepsControlOfItsTweens)
{
    auto ran = linear(a, 1, 1);
    quarters(1);
    auto seq = tween::sequence(runner);
    // A refused append leaves the time line untouched, which the unchanged duration shows.
    seq.append(ran); // it has already run
    seq.append(seq); // itself
    EXPECT_DOUBLE_EQ(seq.duration(), 0);

    auto child = linear(b, 1, 1);
    seq.append(child);
    auto other = tween::sequence(runner);
    other.append(child); // already taken
    EXPECT_DOUBLE_EQ(other.duration(), 0);

    // A child's own handle can no longer end it; killing the sequence further down does.
    child.kill(); // the sequence drives it
    EXPECT_TRUE(child.isActive());
    quarters(1);
    seq.append(linear(a, 0, 1)); // the sequence has started
    EXPECT_DOUBLE_EQ(seq.duration(), 1);
    seq.kill();
    EXPECT_FALSE(child.isActive());
}

TEST_F(SequenceFixture, ASequenceOfCallbacksOnlyPlaysInTheRunnerItWasMadeIn)
{
    // There is no tween here that belongs to a runner, so the sequence is given one directly.
    auto seq = tween::sequence(runner);
    seq.appendCallback(note("now")).appendInterval(0.5).appendCallback(note("later"));
    quarters(1);
    EXPECT_EQ(log, (Log { "now" }));
    quarters(1);
    EXPECT_EQ(log, (Log { "now", "later" }));
}

TEST_F(SequenceFixture, DelayedCallRunsOnceAfterItsTime)
{
    auto call = tween::delayedCall(runner, 0.5, note("called"));
    quarters(1);
    EXPECT_TRUE(log.empty());
    quarters(1);
    EXPECT_EQ(log, (Log { "called" }));
    quarters(4);
    EXPECT_EQ(log.size(), 1u);
    auto dropped = tween::delayedCall(runner, 0.5, note("never"));
    // Killed before its time, the call must never run, even after a full second.
    dropped.kill();
    quarters(4);
    EXPECT_EQ(log.size(), 1u);
}
