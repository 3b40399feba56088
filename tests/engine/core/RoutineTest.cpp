/*
 * Exercises coroutine routines on a hand-driven clock, so seconds pass without real waiting.
 * start() runs a routine up to its first wait; after that, frame() moves the clock and steps the
 * scheduler, which resumes whatever is due. Routines report through a shared log, whose contents
 * and order are what the tests compare. The ways a routine can end are covered too: finishing,
 * stopping, losing its owner and throwing.
 */
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    // Comes before the scheduler, which is built with it.
    Clock clock;
    RoutineScheduler routines { clock };
    std::vector<std::string> log;

    void frame(double dt = 1.0 / 60.0)
    {
        // The clock moves first, so that a wait ending in this frame is seen as over by the step
        // that follows.
        clock.advance(dt);
        routines.step();
    }
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
};

// The text and the seconds are copied into the coroutine, but the log is a reference and must
// outlive it.
Routine waitThenLog(std::vector<std::string>& log, double seconds, std::string text)
{
    co_await engine::wait(seconds);
    log.push_back(std::move(text));
}

Routine waitRealThenLog(std::vector<std::string>& log, double seconds, std::string text)
{
    co_await engine::waitReal(seconds);
    log.push_back(std::move(text));
}

} // namespace

TEST_F(Fixture, RunsToTheFirstWaitAtOnceAndResumesWhenTheTimeIsUp)
{
    // Takes the log as a parameter instead of capturing it: captures stay in the lambda object,
    // whereas parameters are kept with the coroutine across its waits.
    auto body = [](std::vector<std::string>& out) -> Routine {
        out.push_back("start");
        co_await engine::wait(1.0);
        out.push_back("after one second");
    };
    routines.start(body(log));
    EXPECT_EQ(log, (std::vector<std::string> { "start" }));
    frames(59);
    EXPECT_EQ(log.size(), 1u);
    frame();
    EXPECT_EQ(log.back(), "after one second");
    EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(Fixture, ScaledWaitsFollowTheTimeScaleAndRealWaitsIgnoreIt)
{
    // After 60 frames one real second has passed but only 0.5 s of scaled time; the scaled wait
    // needs 120 frames.
    clock.setTimeScale(0.5);
    routines.start(waitThenLog(log, 1.0, "scaled"));
    routines.start(waitRealThenLog(log, 1.0, "real"));
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string> { "real" }));
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string> { "real", "scaled" }));
}

TEST_F(Fixture, NextFrameResumesOnTheFollowingStepOnly)
{
    auto body = [](std::vector<std::string>& out) -> Routine {
        for (int i = 0; i < 3; ++i) {
            out.push_back("tick");
            co_await engine::nextFrame();
        }
    };
    routines.start(body(log));
    EXPECT_EQ(log.size(), 1u);
    frame();
    EXPECT_EQ(log.size(), 2u);
    frame();
    EXPECT_EQ(log.size(), 3u);
    // The third tick was logged by the second frame; this one just lets the loop run out.
    frame();
    EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(Fixture, EndsQuietlyWhenItsOwnerGoesAndDestroysItsLocals)
{
    auto owner = std::make_shared<int>(0);
    // The routine holds a second reference to this in its parameter, so the count falling back to
    // 1 proves that its frame was freed.
    auto witness = std::make_shared<int>(0);
    auto body = [](std::vector<std::string>& out, std::shared_ptr<int> held) -> Routine {
        co_await engine::wait(0.5);
        out.push_back("resumed");
        (void)held;
    };
    routines.start(body(log, witness), owner);
    EXPECT_EQ(witness.use_count(), 2);
    owner.reset();
    frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(witness.use_count(), 1) << "the routine's frame must be destroyed";
}

TEST_F(Fixture, StopsByHandleAndInBulkFromAList)
{
    auto a = routines.start(waitThenLog(log, 0.2, "a"));
    RoutineList list;
    list.add(routines.start(waitThenLog(log, 0.2, "b")));
    list.add(routines.start(waitThenLog(log, 0.2, "c")));
    // Has the same delay as the others but is neither stopped nor listed, so it shows that the
    // stops reach no further than they should.
    routines.start(waitThenLog(log, 0.2, "d"));
    EXPECT_EQ(list.runningCount(), 2u);

    a.stop();
    EXPECT_FALSE(a.isRunning());
    list.stopAll();
    EXPECT_EQ(list.runningCount(), 0u);
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string> { "d" }));
}

TEST_F(Fixture, ARoutineMayStopItselfAndAwaitAChild)
{
    RoutineHandle self;
    auto child = [](std::vector<std::string>& out) -> Routine {
        co_await engine::wait(0.1);
        out.push_back("child done");
    };
    // Capturing self is fine here because this lambda lives until the end of the test. The child's
    // 0.1 s wait also ensures that self has been assigned before the parent uses it.
    auto parent = [&](std::vector<std::string>& out) -> Routine {
        co_await child(out);
        out.push_back("parent resumed");
        // Stopping from inside does not cut the running code short; the routine simply never comes
        // back from its next wait.
        self.stop();
        co_await engine::nextFrame();
        out.push_back("never");
    };
    self = routines.start(parent(log));
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string> { "child done", "parent resumed" }));
    EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(Fixture, AnExceptionEndsOnlyThatRoutine)
{
    auto failing = []() -> Routine {
        // Waits a frame so that the throw happens during a step rather than inside start().
        co_await engine::nextFrame();
        throw std::runtime_error("broken");
    };
    routines.start(failing());
    routines.start(waitThenLog(log, 0.05, "other"));
    EXPECT_NO_THROW(frames(10));
    EXPECT_EQ(log, (std::vector<std::string> { "other" }));
}

TEST_F(Fixture, WaitUntilChecksItsConditionEachStep)
{
    bool ready = false;
    // This lambda is a temporary, gone before the routine resumes. It captures nothing, and its
    // parameters refer to the test's own variables, so the routine can go on without it.
    routines.start([](std::vector<std::string>& out, bool& flag) -> Routine {
        co_await engine::waitUntil([&flag] { return flag; });
        out.push_back("ready");
    }(log, ready));
    frames(5);
    EXPECT_TRUE(log.empty());
    ready = true;
    frame();
    EXPECT_EQ(log, (std::vector<std::string> { "ready" }));
}
