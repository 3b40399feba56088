/*
 * Checks the two ways work is handed on: Event calls its subscribers at once, during the raise,
 * while MainThreadQueue holds tasks until drain() runs them. The tests centre on changes made
 * midway, such as a subscriber leaving during a raise or a task posting another. The queue is also
 * fed and woken from a second thread.
 */
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace engine;

TEST(Event, SubscribersMayLeaveAndJoinFromInsideARaise)
{
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers that capture them by reference; both ids are filled in before
    // the first raise reads them.
    Event<int>::Id first = 0, second = 0;
    first = event.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.unsubscribe(first); // leaves while running
        event.unsubscribe(second); // removes one not yet called in this raise
        event.subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });

    // A handler added during a raise waits for the next one, so this logs "first 1" and nothing
    // from the late one.
    event(1);
    event(2);
    EXPECT_EQ(calls, (std::vector<std::string> { "first 1", "late 2" }));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Event, SubscriptionEndsWithItsScope)
{
    Event<> event;
    int count = 0;
    {
        Subscription s(event, [&] { ++count; });
        event();
    }
    event();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(event.hasSubscribers());
}

TEST(MainThreadQueue, RunsPostsFromOtherThreadsInOrderAndDefersRePosts)
{
    MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            queue.post([&seen, i] { seen.push_back(i); });
    });
    // Joining first means all 100 posts are queued before the two below, which fixes the expected
    // order.
    worker.join();
    queue.post([&] { queue.post([&] { seen.push_back(-1); }); });
    queue.post([] { throw std::runtime_error("a failing task"); });

    // 100 numbers, the task that posts again and the one that throws make 102. The exception
    // neither escapes nor stops the count, and the inner post waits for the next drain.
    EXPECT_EQ(queue.drain(), 102u);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(seen.back(), -1);
}

TEST(MainThreadQueue, AWaitEndsAtAPostOrAWakeFromAnotherThreadOrElseAtItsDeadline)
{
    using Clock = std::chrono::steady_clock;
    MainThreadQueue queue;
    // Far deadlines: the wait must end on the signal, long before them.
    const auto far = [] { return Clock::now() + std::chrono::seconds(30); };
    for (bool post : { true, false }) {
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (post)
                queue.post([] {});
            else
                queue.wake();
        });
        auto start = Clock::now();
        EXPECT_TRUE(queue.waitUntil(far())) << (post ? "post" : "wake");
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        // A std::thread still joinable when destroyed ends the program, so each round joins its
        // own.
        worker.join();
    }
    // The wait itself runs no task, and wake() adds none, so the single post of the first round is
    // what remains.
    EXPECT_EQ(queue.drain(), 1u);
    // A signal counts once; with none the wait ends at its deadline.
    queue.wake();
    // The deadline has already come, yet the pending signal still makes the wait succeed.
    EXPECT_TRUE(queue.waitUntil(Clock::now()));
    EXPECT_FALSE(queue.waitUntil(Clock::now() + std::chrono::milliseconds(20)));
}
