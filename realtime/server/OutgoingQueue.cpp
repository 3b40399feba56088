/*
 * Keeps the byte count that decides whether a frame is queued, shed or refused. push adds to the
 * count, startBatch moves frames without changing it, and finishBatch subtracts them once written,
 * so frames being written still count against both bounds.
 */
#include "realtime/server/OutgoingQueue.h"

#include <algorithm>

namespace realtime {

OutgoingQueue::OutgoingQueue(std::size_t softBytes, std::size_t hardBytes)
    : softBytes_(softBytes), hardBytes_(std::max(softBytes, hardBytes))
{
}

OutgoingQueue::Outcome OutgoingQueue::push(SharedFrame frame, protocol::Delivery delivery)
{
    const std::size_t size = frame->size();
    if (bytes_ + size > softBytes_) {
        if (delivery == protocol::Delivery::Unreliable) {
            ++shed_;
            return Outcome::Shed;
        }
        // With a soft bound of 100 and 90 bytes held, 30 of them unreliable and waiting, a
        // reliable frame of 20 sheds those 30 and is queued at 80. Frames in the batch cannot be
        // shed.
        shedUnreliable(size);
        if (bytes_ + size > hardBytes_)
            return Outcome::Overflow;
    }
    bytes_ += size;
    if (delivery == protocol::Delivery::Unreliable)
        ++unreliableWaiting_;
    waiting_.push_back({std::move(frame), delivery});
    return Outcome::Queued;
}

void OutgoingQueue::shedUnreliable(std::size_t needed)
{
    // The oldest go first: they are the stalest.
    for (auto it = waiting_.begin(); it != waiting_.end() && unreliableWaiting_ > 0 && bytes_ + needed > softBytes_;) {
        if (it->delivery != protocol::Delivery::Unreliable) {
            ++it;
            continue;
        }
        bytes_ -= it->frame->size();
        --unreliableWaiting_;
        ++shed_;
        it = waiting_.erase(it);
    }
}

const std::vector<SharedFrame>& OutgoingQueue::startBatch()
{
    batch_.reserve(waiting_.size());
    for (Entry& entry : waiting_) {
        // Remembered because finishBatch must subtract this batch only, not what is pushed
        // meanwhile.
        batchBytes_ += entry.frame->size();
        batch_.push_back(std::move(entry.frame));
    }
    waiting_.clear();
    unreliableWaiting_ = 0;
    return batch_;
}

void OutgoingQueue::finishBatch()
{
    bytes_ -= batchBytes_;
    batchBytes_ = 0;
    batch_.clear();
}

void OutgoingQueue::clear()
{
    waiting_.clear();
    batch_.clear();
    bytes_ = 0;
    batchBytes_ = 0;
    unreliableWaiting_ = 0;
}

} // namespace realtime
