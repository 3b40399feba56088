#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/ServerMessages.h"
#include "realtime/server/Plugin.h"
#include "realtime/server/RoomMember.h"
#include "realtime/server/Scheduler.h"
#include "realtime/server/ServerLimits.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace realtime {

enum class EntryKind { Create, Join, Random, Rejoin };

struct JoinRequest {
    EntryKind kind = EntryKind::Join;
    bool created = false; // the room was created for this request
    std::weak_ptr<RoomMember> member;
    std::optional<std::uint32_t> requestId; // echoed in "joinedRoom"
    std::string userId;                     // the vouched account, or empty
    Json properties = Json::object();       // the player's properties so far
    std::string rejoinToken;
};

struct JoinOutcome {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    int actor = 0;
};

// What matchmaking needs to know of a room, readable without the room's lock.
struct RoomListing {
    std::string name;
    TypedLobby lobby;
    bool isOpen = true;
    bool isVisible = true;
    bool closed = false;
    int maxPlayers = 0;
    int playerCount = 0; // active and inactive actors
    std::uint64_t sequence = 0; // creation order
    Json customProperties = Json::object();
};

// One room: its actors (numbered from 1, never reused), properties, event cache,
// time-to-live rules and plugin. A room lives on one thread, the I/O thread that
// thread() names, together with its members' connections: every public call but
// listing, isClosed, name, thread and options is made there, and takes no lock. Its
// scheduler runs its timers and posted tasks on that thread too. The messages a call
// produces are handed to the members at once, in the order they are made.
class Room : public PluginHost, public std::enable_shared_from_this<Room> {
public:
    using ClosedHandler = std::function<void(const Room&)>;

    Room(std::string name, TypedLobby lobby, RoomOptions options, std::uint64_t sequence, Scheduler& scheduler,
         const ServerLimits& limits, ClosedHandler onClosed, int thread = 0);
    ~Room() override;

    // Loads the plugin the options name and calls its onCreate. A room whose plugin
    // cannot be loaded must not be used.
    ErrorCode open(std::string& problem);

    JoinOutcome join(const JoinRequest& request);
    // The actor asked to leave; he is told with "leftRoom".
    void leave(int actor, protocol::LeaveMode mode, std::optional<std::uint32_t> requestId);
    // The actor's connection is gone.
    void drop(int actor);
    // In a room with a plugin, clients raise events to the plugin alone: anything else
    // throws ProtocolError (invalidArgument) and delivers nothing.
    void raiseEvent(int actor, const protocol::RaiseEvent& event);
    void remoteCall(int actor, const protocol::RemoteCall& call);
    ErrorCode setActorProperties(int actor, const Json& changes, std::optional<std::uint32_t> requestId);
    // Throws ProtocolError (invalidArgument) in a room with a plugin: its properties are
    // the plugin's to set.
    ErrorCode setRoomPropertiesFrom(int actor, const Json& changes);
    // Closes a room that never got an actor (its creator's join failed).
    void closeIfUnused();
    // A held room stays open with no one in it until its plugin releases the hold.
    // Called once, before open().
    void holdOpen() { held_ = true; }

    RoomListing listing() const;
    const std::string& name() const { return name_; }
    bool isClosed() const;
    int thread() const { return thread_; }

    // PluginHost, called on the room's thread.
    const std::string& roomName() const override { return name_; }
    const TypedLobby& lobby() const override { return lobby_; }
    const RoomOptions& options() const override { return options_; }
    std::vector<ActorInfo> actors() const override;
    const Json& roomProperties() const override { return properties_; }
    void setRoomProperties(const Json& changes) override;
    void sendEvent(std::uint8_t code, const Json& content, const EventTargets& targets,
                   protocol::Delivery delivery) override;
    TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> task, TimerRepeat repeat) override;
    void stopTimer(TimerId id) override;
    void post(std::function<void()> task) override;
    std::function<void(std::function<void()>)> poster() override;
    bool isHeldByServer() const override { return heldByServer_; }
    void releaseHold() override;

private:
    struct Actor {
        int number = 0;
        std::weak_ptr<RoomMember> member;
        std::string userId;
        std::string rejoinToken;
        Json properties = Json::object();
        bool inactive = false;
        TimerId expiryTimer = 0;
    };
    struct CachedEvent {
        int sender = 0;
        std::uint8_t code = 0;
        SharedFrame frame;
    };
    struct PluginTimer {
        TimerId scheduled = 0;
        std::chrono::milliseconds delay{0};
        TimerRepeat repeat = TimerRepeat::Once;
        std::function<void()> task;
    };

    // Runs `work`, then what it left for after it (the closed handler, which reaches
    // outside the room).
    template <class Work> auto guarded(Work&& work);

    void deliverTo(const Actor& actor, const SharedFrame& frame,
                   protocol::Delivery delivery = protocol::Delivery::Reliable);
    void deliverToActive(const SharedFrame& frame, int except = -1,
                         protocol::Delivery delivery = protocol::Delivery::Reliable);
    ActorInfo infoOf(const Actor& actor) const;
    int activeCount() const;
    void deactivate(Actor& actor);
    void removeForGood(int number);
    void afterActorLeft();
    void maybeClose();
    void close();
    void armPluginTimer(TimerId id);
    void runPluginTimer(TimerId id, TimerId scheduled);
    void expireActor(int number, TimerId timer);
    void updateListing();
    bool mergeProperties(Json& target, const Json& changes) const;
    // Runs one plugin callback; what it throws is logged and ends that call alone.
    template <class Call> void callPlugin(const char* what, Call&& call);
    void addToCache(CachedEvent event);
    template <class Predicate> void forgetCached(Predicate predicate);
    std::size_t cacheByteBound() const;

    const std::string name_;
    const TypedLobby lobby_;
    RoomOptions options_;
    const std::uint64_t sequence_;
    Scheduler& scheduler_;
    const ServerLimits limits_;
    ClosedHandler onClosed_;
    const int thread_;

    std::vector<std::function<void()>> afterwards_;
    int depth_ = 0; // guarded calls under way; afterwards_ runs when the outermost ends
    std::map<int, Actor> actors_;
    Json properties_ = Json::object();
    int nextActor_ = 1;
    bool closed_ = false;
    bool everJoined_ = false;
    bool held_ = false;         // kept open while empty
    bool heldByServer_ = false; // opened by the server; stays true after the hold ends
    Scheduler::Clock::time_point emptySince_{};
    TimerId emptyTimer_ = 0;
    std::vector<CachedEvent> cache_;
    std::size_t cacheBytes_ = 0; // the encoded size of cache_
    std::unique_ptr<Plugin> plugin_;
    std::map<TimerId, PluginTimer> pluginTimers_;
    TimerId nextPluginTimer_ = 1;

    // A leaf lock: matchmaking reads the listing from other threads.
    mutable std::mutex listingMutex_;
    RoomListing listing_;
};

} // namespace realtime
