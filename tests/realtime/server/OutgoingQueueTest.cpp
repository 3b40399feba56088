// One connection's send queue under pressure: unreliable frames go first, reliable ones
// keep their order until the hard bound, and what is being written is never touched.
#include "realtime/server/OutgoingQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using realtime::OutgoingFrame;
using realtime::OutgoingQueue;
using realtime::SharedFrame;
using realtime::protocol::Delivery;
using Outcome = OutgoingQueue::Outcome;

namespace {

// A frame of exactly `size` bytes on the wire (a two-byte header for these sizes).
SharedFrame frameOf(std::size_t size, char fill)
{
    return OutgoingFrame::text(std::string(size - 2, fill));
}

std::string contentOf(const std::vector<SharedFrame>& batch)
{
    std::string fills;
    for (const auto& frame : batch)
        fills.push_back(frame->payload().front());
    return fills;
}

struct Step {
    char fill;
    Delivery delivery;
    Outcome expected;
};

struct QueueCase {
    const char* name;
    std::vector<Step> steps;
    std::string written; // the fills of what is written, in order
};

class OutgoingQueuePressure : public ::testing::TestWithParam<QueueCase> {};

constexpr auto R = Delivery::Reliable;
constexpr auto U = Delivery::Unreliable;

// Soft bound 250 bytes, hard bound 400, every frame 100 bytes.
TEST_P(OutgoingQueuePressure, shedsUnreliableFramesFirstAndKeepsReliableOnesInOrder)
{
    OutgoingQueue queue(250, 400);
    for (const Step& step : GetParam().steps)
        EXPECT_EQ(queue.push(frameOf(100, step.fill), step.delivery), step.expected) << "frame " << step.fill;
    EXPECT_EQ(contentOf(queue.startBatch()), GetParam().written);
    queue.finishBatch();
    EXPECT_EQ(queue.bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutgoingQueuePressure,
    ::testing::Values(
        QueueCase{"underTheSoftBoundNothingIsShed", {{'a', U, Outcome::Queued}, {'b', R, Outcome::Queued}}, "ab"},
        QueueCase{"anUnreliableFrameAboveTheSoftBoundIsDropped",
                  {{'a', R, Outcome::Queued}, {'b', R, Outcome::Queued}, {'c', U, Outcome::Shed}}, "ab"},
        QueueCase{"aReliableFrameShedsTheOldestUnreliableOnes",
                  {{'a', U, Outcome::Queued}, {'b', U, Outcome::Queued}, {'c', R, Outcome::Queued}},
                  "bc"},
        QueueCase{"reliableFramesPassTheSoftBoundUpToTheHardOne",
                  {{'a', R, Outcome::Queued},
                   {'b', R, Outcome::Queued},
                   {'c', R, Outcome::Queued},
                   {'d', R, Outcome::Queued},
                   {'e', R, Outcome::Overflow}},
                  "abcd"},
        QueueCase{"sheddingMakesRoomBeforeTheHardBoundIsChecked",
                  {{'a', R, Outcome::Queued},
                   {'b', U, Outcome::Queued},
                   {'c', R, Outcome::Queued},
                   {'d', R, Outcome::Queued},
                   {'e', R, Outcome::Queued}},
                  "acde"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(OutgoingQueue, framesBeingWrittenAreNeitherShedNorCountedFreeUntilWritten)
{
    OutgoingQueue queue(250, 400);
    ASSERT_EQ(queue.push(frameOf(100, 'a'), U), Outcome::Queued);
    ASSERT_EQ(queue.push(frameOf(100, 'b'), U), Outcome::Queued);
    EXPECT_EQ(contentOf(queue.startBatch()), "ab");
    EXPECT_TRUE(queue.writing());
    EXPECT_FALSE(queue.hasWaiting());

    // The batch in flight still takes 200 bytes: a reliable frame that passes the soft
    // bound finds nothing waiting to shed and is queued; one more passes the hard bound.
    EXPECT_EQ(queue.push(frameOf(100, 'c'), R), Outcome::Queued);
    EXPECT_EQ(queue.push(frameOf(100, 'd'), R), Outcome::Queued);
    EXPECT_EQ(queue.push(frameOf(100, 'e'), R), Outcome::Overflow);
    EXPECT_EQ(queue.bytes(), 400u);

    queue.finishBatch();
    EXPECT_EQ(queue.bytes(), 200u);
    EXPECT_EQ(contentOf(queue.startBatch()), "cd");
}

TEST(OutgoingQueue, countsWhatItShed)
{
    OutgoingQueue queue(150, 1000);
    queue.push(frameOf(100, 'a'), U);
    queue.push(frameOf(100, 'b'), U); // above the soft bound: dropped
    queue.push(frameOf(100, 'c'), R); // sheds a
    EXPECT_EQ(queue.shedCount(), 2u);
    EXPECT_EQ(contentOf(queue.startBatch()), "c");
}

} // namespace
