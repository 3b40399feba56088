#pragma once

// A stand-in for the table's server plugin, for the tests of the game event channel: it
// records every event that reaches actor 0 and every leave, answers chosen requests with
// chosen events, and sends scripted events to the room when a test asks.
#include "realtime/server/Plugin.h"
#include "realtime/server/PluginRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace punto::testing {

struct ReceivedEvent {
    int sender = 0;
    std::uint8_t code = 0;
    realtime::Json content;
};

struct ScriptedEvent {
    std::uint8_t code = 0;
    realtime::Json content;
};

// What the test and the room's plugin share. The plugin's calls run on a server I/O thread,
// the test's on the main thread: everything goes through the mutex.
class PluginScript {
public:
    // Sends the events to every actor of the room, in this order (one task on the room's
    // thread, so that no other task can come between them). False when no room runs.
    bool sendToAll(std::vector<ScriptedEvent> events)
    {
        std::lock_guard lock(mutex_);
        if (!host_)
            return false;
        realtime::PluginHost* host = host_;
        host_->post([host, events = std::move(events)] {
            for (const ScriptedEvent& event : events)
                host->sendEvent(event.code, event.content, realtime::EventTargets::all());
        });
        return true;
    }

    // When a request of `requestCode` arrives, send `answer` to every actor.
    void answer(std::uint8_t requestCode, ScriptedEvent answer)
    {
        std::lock_guard lock(mutex_);
        answers_[requestCode] = std::move(answer);
    }

    std::vector<ReceivedEvent> received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::pair<int, realtime::LeaveKind>> leaves() const
    {
        std::lock_guard lock(mutex_);
        return leaves_;
    }
    bool roomRuns() const
    {
        std::lock_guard lock(mutex_);
        return host_ != nullptr;
    }

    // The plugin's side.
    void attach(realtime::PluginHost* host)
    {
        std::lock_guard lock(mutex_);
        host_ = host;
    }
    void detach()
    {
        std::lock_guard lock(mutex_);
        host_ = nullptr;
    }
    void onEvent(int sender, std::uint8_t code, const realtime::Json& content)
    {
        std::lock_guard lock(mutex_);
        received_.push_back({ sender, code, content });
        auto found = answers_.find(code);
        if (found != answers_.end() && host_)
            host_->sendEvent(found->second.code, found->second.content, realtime::EventTargets::all());
    }
    void onLeave(int actor, realtime::LeaveKind kind)
    {
        std::lock_guard lock(mutex_);
        leaves_.emplace_back(actor, kind);
    }

private:
    mutable std::mutex mutex_;
    realtime::PluginHost* host_ = nullptr;
    std::vector<ReceivedEvent> received_;
    std::vector<std::pair<int, realtime::LeaveKind>> leaves_;
    std::map<std::uint8_t, ScriptedEvent> answers_;
};

class ScriptedTablePlugin : public realtime::Plugin {
public:
    static constexpr const char* Name = "ScriptedTablePlugin";

    // Registers the plugin under Name, replacing an earlier test's script.
    static void registerWith(std::shared_ptr<PluginScript> script)
    {
        realtime::PluginRegistry::add(Name, [script](realtime::PluginHost& host) {
            return std::make_unique<ScriptedTablePlugin>(host, script);
        });
    }

    ScriptedTablePlugin(realtime::PluginHost& host, std::shared_ptr<PluginScript> script) : script_(std::move(script))
    {
        script_->attach(&host);
    }
    ~ScriptedTablePlugin() override { script_->detach(); }

    void onClose() override { script_->detach(); }
    void onLeave(const realtime::ActorInfo& actor, realtime::LeaveKind kind) override { script_->onLeave(actor.actor, kind); }
    void onEvent(int sender, std::uint8_t code, const realtime::Json& content) override
    {
        script_->onEvent(sender, code, content);
    }

private:
    std::shared_ptr<PluginScript> script_;
};

} // namespace punto::testing
