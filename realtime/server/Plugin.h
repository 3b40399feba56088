#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/Json.h"
#include "realtime/protocol/RoomOptions.h"
#include "realtime/protocol/TypedLobby.h"
#include "realtime/server/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Server plugins: room logic written in C++ and loaded by name.
//
// A room created with the option plugins = ["Name"] runs one instance of the plugin
// registered under "Name" (PluginRegistry::add). The plugin sees the room's life
// (onCreate, onClose), every actor that joins or leaves, and every event that a client
// raises to actor number 0; no client has that number, so such events reach only the
// plugin. Through its PluginHost it sends events (sender 0) to all actors or to chosen
// ones, sets room properties and runs timers.
//
// Threading: a room lives on one of the server's I/O threads, the room's thread, with
// the connections of its members. Every callback of its plugin, every timer task and
// every posted task runs on that thread, one at a time; the room takes no lock. A
// plugin therefore needs no locks for its own state and may call its host freely from
// inside those calls. onCreate may run on the thread that opens the room, before
// anything else can reach it; all later calls run on the room's thread.
//
// From any other thread (an HTTP answer, a worker, a service shared by all rooms) the
// plugin must not touch its host or its own state: it goes through PluginHost::post or
// poster(), which carry the work over to the room's thread. Something shared by
// several rooms is called from several threads at once and must be thread-safe
// itself. Callbacks must not block: the thread serves other rooms and their
// connections too.
//
//     class TablePlugin : public realtime::Plugin {
//     public:
//         explicit TablePlugin(realtime::PluginHost& host) : host_(host) {}
//         void onCreate(const realtime::RoomOptions&) override {
//             host_.startTimer(std::chrono::seconds(1), [this] { tick(); }, realtime::TimerRepeat::Every);
//         }
//         void onEvent(int sender, std::uint8_t code, const realtime::Json& content) override {
//             host_.sendEvent(117, content, realtime::EventTargets::all());
//         }
//         ...
//     };
//     realtime::PluginRegistry::add("TablePlugin", [](realtime::PluginHost& host) {
//         return std::make_unique<TablePlugin>(host);
//     });
namespace realtime {

struct ActorInfo {
    int actor = 0;
    Json properties = Json::object();
    bool inactive = false;
    // The account the server vouches for (from a sign-in through web RPC), or empty.
    std::string userId;
};

enum class JoinKind { Joined, Rejoined };
enum class LeaveKind { BecameInactive, ForGood };
enum class TimerRepeat { Once, Every };

// The receivers of a plugin event: every active actor, or the listed actors
// (inactive or unknown numbers are skipped).
struct EventTargets {
    static EventTargets all() { return EventTargets{true, {}}; }
    static EventTargets actors(std::vector<int> numbers) { return EventTargets{false, std::move(numbers)}; }

    bool toAll = true;
    std::vector<int> numbers;
};

// What a plugin may do with its room. Valid for the plugin's whole life.
class PluginHost {
public:
    virtual ~PluginHost() = default;

    virtual const std::string& roomName() const = 0;
    virtual const TypedLobby& lobby() const = 0;
    virtual const RoomOptions& options() const = 0;
    // Active and inactive actors, by actor number.
    virtual std::vector<ActorInfo> actors() const = 0;
    virtual const Json& roomProperties() const = 0;

    // Merges `changes` into the room properties (a null value removes a key) and tells
    // every active actor with a "roomPropertiesChanged" of sender 0.
    virtual void setRoomProperties(const Json& changes) = 0;
    // Sends an event with sender 0.
    virtual void sendEvent(std::uint8_t code, const Json& content, const EventTargets& targets,
                           protocol::Delivery delivery = protocol::Delivery::Reliable) = 0;
    // Timers run on the room's thread and stop by themselves when the room closes.
    virtual TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> task,
                               TimerRepeat repeat = TimerRepeat::Once) = 0;
    virtual void stopTimer(TimerId id) = 0;
    // Runs `task` on the room's thread soon; callable from any thread. Dropped when the
    // room has closed by then.
    virtual void post(std::function<void()> task) = 0;
    // The same as post, as a handle that may outlive the room: work that completes on
    // another thread (an HTTP answer, say) posts its result through it, and the result is
    // dropped once the room is gone. Copyable, callable from any thread.
    virtual std::function<void(std::function<void()>)> poster() = 0;

    // True for a room the server opened itself (RealtimeServer::openHeldRoom).
    virtual bool isHeldByServer() const = 0;
    // Stops holding a room the server opened: from now on it closes like any other room
    // once it has no active actor and its empty-room time is over.
    virtual void releaseHold() = 0;
};

class Plugin {
public:
    virtual ~Plugin() = default;

    // The room was created with these options; called once, before the first join.
    virtual void onCreate(const RoomOptions&) {}
    // The room closes: no active actor is left and its empty-room time is over.
    virtual void onClose() {}
    virtual void onJoin(const ActorInfo&, JoinKind) {}
    // BecameInactive: the actor dropped or left as inactive and keeps his slot for the
    // player time-to-live; ForGood follows when that time is over, or comes alone.
    virtual void onLeave(const ActorInfo&, LeaveKind) {}
    // An event raised to actor 0.
    virtual void onEvent(int /*sender*/, std::uint8_t /*code*/, const Json& /*content*/) {}
};

using PluginFactory = std::function<std::unique_ptr<Plugin>(PluginHost& host)>;

} // namespace realtime
