/*
 * Keeps actors, properties, sent events and timers in plain members that both sides share: a test
 * changes them through the first group of methods, and the plugin reads and writes them through
 * the PluginHost overrides. Sending delivers nothing; it works out who would receive the event at
 * that moment and stores the result for the test to read. Timers and posted tasks go to one
 * ManualScheduler, so they run inside the test's own calls to advance or runDue. A test must
 * therefore add an actor before it expects events to reach him, and move or run the clock before
 * it expects deferred work to be done.
 */
#pragma once

// A room for one plugin, without sockets: it records what the plugin sends and sets, and runs
// the plugin's timers and posted work on a virtual clock that only the test moves.
#include "realtime/server/Plugin.h"
#include "tests/realtime/support/ManualScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace punto::table::testing {

struct SentEvent {
    std::uint8_t code = 0;
    // The record the event's text holds, parsed; the content itself when it was no text, and
    // a discarded value when the text was no JSON.
    realtime::Json body;
    // The actors it reached: the active ones among its targets at the time it was sent.
    std::vector<int> receivers;
    std::chrono::milliseconds at{0};

    // True only for an actor who was active when the event was sent; later changes to the actor do
    // not alter it.
    bool reaches(int actor) const { return std::find(receivers.begin(), receivers.end(), actor) != receivers.end(); }
};

class FakePluginHost : public realtime::PluginHost {
public:
    // Test side.
    void addActor(int number, std::string userId)
    {
        // The record is built afresh, so adding a number again replaces the old entry and drops an
        // inactive mark set before.
        realtime::ActorInfo info;
        info.actor = number;
        info.userId = std::move(userId);
        actors_[number] = std::move(info);
    }
    // Changes the host's record only: the plugin hears of it when the test calls onLeave itself.
    // An unknown number throws, as it does in actor().
    void setInactive(int number, bool inactive) { actors_.at(number).inactive = inactive; }
    void removeActor(int number) { actors_.erase(number); }
    const realtime::ActorInfo& actor(int number) const { return actors_.at(number); }
    // Unlike setRoomProperties, this leaves no trace in propertyChanges, and a null is stored as a
    // value instead of erasing the key.
    void setRoomProperty(const std::string& key, realtime::Json value) { properties_[key] = std::move(value); }

    void advance(std::chrono::milliseconds duration) { clock_->advance(duration); }
    void runDue() { clock_->runDue(); }
    std::chrono::milliseconds now() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock_->now().time_since_epoch());
    }

    const std::vector<SentEvent>& sent() const { return sent_; }
    void clearSent() { sent_.clear(); }
    const std::vector<realtime::Json>& propertyChanges() const { return propertyChanges_; }

    // The room's side.
    const std::string& roomName() const override { return roomName_; }
    const realtime::TypedLobby& lobby() const override { return lobby_; }
    const realtime::RoomOptions& options() const override { return options_; }
    std::vector<realtime::ActorInfo> actors() const override
    {
        std::vector<realtime::ActorInfo> list;
        for (const auto& [number, info] : actors_)
            list.push_back(info);
        return list;
    }
    const realtime::Json& roomProperties() const override { return properties_; }

    void setRoomProperties(const realtime::Json& changes) override
    {
        // Recorded whole, nulls included, before it is merged; a null then removes its key, so a
        // later contains() is false.
        propertyChanges_.push_back(changes);
        for (const auto& [key, value] : changes.items()) {
            if (value.is_null())
                properties_.erase(key);
            else
                properties_[key] = value;
        }
    }

    void sendEvent(std::uint8_t code, const realtime::Json& content, const realtime::EventTargets& targets,
                   realtime::protocol::Delivery = realtime::protocol::Delivery::Reliable) override
    {
        SentEvent event;
        event.code = code;
        // Parsing with exceptions off turns broken text into a discarded value, so a bad event
        // shows up in the test's check and does not throw inside the plugin.
        event.body = content.is_string() ? realtime::Json::parse(content.get<std::string>(), nullptr, false) : content;
        // The walk goes through the known actors, not the targets: receivers come out in rising
        // actor number without duplicates, and a target who is not in the room drops out. With
        // nobody left the event is still recorded.
        for (const auto& [number, info] : actors_) {
            bool targeted = targets.toAll
                || std::find(targets.numbers.begin(), targets.numbers.end(), number) != targets.numbers.end();
            if (targeted && !info.inactive)
                event.receivers.push_back(number);
        }
        event.at = now();
        sent_.push_back(std::move(event));
    }

    realtime::TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> task,
                                 realtime::TimerRepeat repeat = realtime::TimerRepeat::Once) override
    {
        // The plugin gets an id of our own because a repeating timer has a new clock id after each
        // firing; timers_ maps the lasting id to the current one.
        realtime::TimerId id = nextTimer_++;
        // The task is shared, so each re-armed firing runs the same function object and keeps any
        // state it holds.
        arm(id, delay, std::make_shared<std::function<void()>>(std::move(task)), repeat);
        return id;
    }

    void stopTimer(realtime::TimerId id) override
    {
        auto it = timers_.find(id);
        // A one-shot timer that has fired is no longer in the map, so stopping it late or twice
        // does nothing.
        if (it == timers_.end())
            return;
        clock_->cancel(it->second);
        timers_.erase(it);
    }

    void post(std::function<void()> task) override { clock_->post(std::move(task)); }

    std::function<void(std::function<void()>)> poster() override
    {
        // The weak pointer lets the poster outlive the host: a task posted after the clock is gone
        // is dropped.
        return [clock = std::weak_ptr(clock_)](std::function<void()> task) {
            if (auto living = clock.lock())
                living->post(std::move(task));
        };
    }

    bool isHeldByServer() const override { return false; }
    void releaseHold() override {}

private:
    void arm(realtime::TimerId id, std::chrono::milliseconds delay, std::shared_ptr<std::function<void()>> task,
             realtime::TimerRepeat repeat)
    {
        // Assigning overwrites the clock id of the firing that is just running, so stopTimer
        // cancels the next one.
        timers_[id] = clock_->schedule(delay, [this, id, delay, task, repeat] {
            // Re-armed before it runs, so that the task may stop its own timer.
            if (repeat == realtime::TimerRepeat::Every)
                arm(id, delay, task, repeat);
            else
                timers_.erase(id);
            (*task)();
        });
    }

    std::shared_ptr<realtime::testing::ManualScheduler> clock_ = std::make_shared<realtime::testing::ManualScheduler>();
    std::string roomName_ = "table-room-1";
    realtime::TypedLobby lobby_;
    realtime::RoomOptions options_;
    std::map<int, realtime::ActorInfo> actors_;
    realtime::Json properties_ = realtime::Json::object();
    std::vector<realtime::Json> propertyChanges_;
    std::vector<SentEvent> sent_;
    std::map<realtime::TimerId, realtime::TimerId> timers_; // ours -> the clock's
    realtime::TimerId nextTimer_ = 1;
};

} // namespace punto::table::testing
