/*
 * Keeps the state of one multiplayer room and turns what its members do into messages for the
 * others. A join fills a slot in actors_, answers with a snapshot and replays the event cache.
 * Leaving or losing the connection either parks the slot as inactive or erases it, and both end in
 * afterActorLeft, which lets maybeClose decide whether the room ends. open has to succeed before
 * the first join. Member calls and timer tasks do their work inside guarded, which holds the
 * closed handler back until the outermost call is done, and plugin callbacks go through callPlugin
 * so that their exceptions stay out of the room.
 */
#include "realtime/server/Room.h"

#include "realtime/server/EventNoticeText.h"
#include "realtime/server/Hmac.h"
#include "realtime/server/PluginRegistry.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>

namespace realtime {

namespace {

// Serializes a message once into a frame that can be shared by all its recipients. The id belongs
// only in the copy for the member whose request is being answered; broadcasts go without it.
SharedFrame encode(const protocol::ServerMessage& message, std::optional<std::uint32_t> id = std::nullopt)
{
    return OutgoingFrame::text(protocol::serialize(message, id));
}

} // namespace

// The scheduler is kept by reference and has to outlive the room, while the limits are copied and
// stay fixed for its lifetime.
Room::Room(std::string name, TypedLobby lobby, RoomOptions options, std::uint64_t sequence, Scheduler& scheduler,
           const ServerLimits& limits, ClosedHandler onClosed, int thread)
    : name_(std::move(name)), lobby_(std::move(lobby)), options_(std::move(options)), sequence_(sequence),
      scheduler_(scheduler), limits_(limits), onClosed_(std::move(onClosed)), thread_(thread)
{
    // The server's limit wins over the requested time: a request for 300000 ms under a limit of
    // 60000 ms gives 60000. It is applied first because joiners are later told this value and
    // maybeClose counts with it.
    options_.emptyRoomTtl = std::min(options_.emptyRoomTtl, limits_.maxEmptyRoomTtl);
    // Anything but a JSON object becomes an empty one, so the size check in open counts real keys.
    properties_ = options_.customProperties.is_object() ? options_.customProperties : Json::object();
    listing_.name = name_;
    listing_.lobby = lobby_;
    listing_.sequence = sequence_;
    listing_.isOpen = options_.isOpen;
    listing_.isVisible = options_.isVisible;
    listing_.maxPlayers = options_.maxPlayers;
    listing_.customProperties = properties_;
}

// Timers hold only weak references, so nothing needs to be cancelled here; a room is
// destroyed after close() or when the whole server goes down.
Room::~Room() = default;

// Counts nested calls through a local object, so the count is also restored when the work throws.
// It has to be defined ahead of its callers, since its return type is deduced from the body.
template <class Work> auto Room::guarded(Work&& work)
{
    struct Depth {
        Room& room;
        explicit Depth(Room& r) : room(r) { ++room.depth_; }
        ~Depth()
        {
            // Only the outermost call goes on from here. If a plugin's onEvent closes the room
            // within raiseEvent, the handler waits until raiseEvent has finished with actors_ and
            // the cache.
            if (--room.depth_ > 0)
                return;
            std::vector<std::function<void()>> actions;
            // Swapped out before running, so an action that enters the room again starts with an
            // empty list and nothing runs twice. The actions run inside a destructor and must not
            // throw, as that would end the process.
            actions.swap(room.afterwards_);
            for (auto& action : actions)
                action();
        }
    } depth(*this);
    return work();
}

// Checks the options first and makes the plugin last. On failure, problem holds the text for the
// caller; an exception from onCreate is merely logged and the room still opens.
ErrorCode Room::open(std::string& problem)
{
    return guarded([&] {
        // Remembered separately because releaseHold clears held_, while the plugin may still ask
        // later how the room was opened.
        heldByServer_ = held_;
        if (properties_.size() > limits_.maxPropertyKeys) {
            problem = "a room has at most " + std::to_string(limits_.maxPropertyKeys) + " properties; " +
                      std::to_string(properties_.size()) + " were given";
            return ErrorCode::InvalidArgument;
        }
        if (options_.plugins.size() > 1) {
            problem = "a room runs at most one plugin";
            return ErrorCode::InvalidArgument;
        }
        if (!options_.plugins.empty()) {
            try {
                plugin_ = PluginRegistry::create(options_.plugins.front(), *this);
            } catch (const std::exception& error) {
                spdlog::error("room \"{}\": plugin {} could not be made: {}", name_, options_.plugins.front(),
                              error.what());
                problem = "plugin \"" + options_.plugins.front() + "\" failed to start";
                return ErrorCode::InternalError;
            }
            if (!plugin_) {
                problem = "no plugin is registered as \"" + options_.plugins.front() + "\"";
                return ErrorCode::PluginNotFound;
            }
        }
        spdlog::info("room \"{}\" created in lobby \"{}\" ({}), player limit {}, player ttl {} ms, empty ttl {} ms{}",
                     name_, lobby_.name, lobbyKindName(lobby_.kind), options_.maxPlayers, options_.playerTtl,
                     options_.emptyRoomTtl,
                     plugin_ ? ", plugin " + options_.plugins.front() : std::string());
        if (plugin_)
            callPlugin("onCreate", [&] { plugin_->onCreate(options_); });
        return ErrorCode::Ok;
    });
}

// Finds a slot the player already owns or makes a new one, and then sends everything in a fixed
// order: the snapshot to the joiner, the news to the others, the cached events, and at last the
// plugin's turn. The refusals come before any change to the room, so a failed join leaves no
// trace.
JoinOutcome Room::join(const JoinRequest& request)
{
    return guarded([&]() -> JoinOutcome {
        if (closed_)
            return {ErrorCode::RoomClosed, "room \"" + name_ + "\" has closed", 0};

        Actor* match = nullptr;
        for (auto& [number, actor] : actors_) {
            // Empty tokens and user ids never match; otherwise two anonymous players would be
            // taken for the same person.
            bool sameToken =
                !request.rejoinToken.empty() && constantTimeEquals(actor.rejoinToken, request.rejoinToken);
            bool sameUser = !request.userId.empty() && actor.userId == request.userId;
            if (sameToken || sameUser) {
                match = &actor;
                break;
            }
        }
        // A connected actor is not replaced by a second connection. The old one has to be dropped
        // first, which makes the slot inactive.
        if (match && !match->inactive)
            return {ErrorCode::ActorStillActive,
                    "actor " + std::to_string(match->number) + " of room \"" + name_ + "\" is still connected", 0};
        if (!match && request.kind == EntryKind::Rejoin)
            return {ErrorCode::ActorNotFound, "room \"" + name_ + "\" keeps no slot for this player", 0};

        bool rejoined = match != nullptr;
        if (rejoined) {
            // Without this the timer of the earlier absence would stay pending, and a nonzero
            // expiryTimer is also what tells maybeClose that a slot is waiting.
            if (match->expiryTimer) {
                scheduler_.cancel(match->expiryTimer);
                match->expiryTimer = 0;
            }
            match->inactive = false;
            match->member = request.member;
            if (!request.userId.empty())
                match->userId = request.userId;
            // Merged rather than replaced: keys the player does not mention keep their values from
            // before, and a null removes a key.
            mergeProperties(match->properties, request.properties);
        } else {
            // The creator always gets in, even into a room created closed.
            if (!request.created && !options_.isOpen)
                return {ErrorCode::RoomClosed, "room \"" + name_ + "\" is closed", 0};
            // Inactive slots count as taken and 0 means no limit. With a limit of 4, three
            // connected actors and one inactive leave no place for a newcomer, yet the owner of
            // the inactive slot gets in, since a rejoin does not pass through here.
            if (options_.maxPlayers != 0 && actors_.size() >= options_.maxPlayers)
                return {ErrorCode::RoomFull, "room \"" + name_ + "\" is full", 0};
            Actor actor;
            actor.number = nextActor_++;
            actor.member = request.member;
            actor.userId = request.userId;
            actor.rejoinToken = randomHex(16);
            actor.properties = request.properties.is_object() ? request.properties : Json::object();
            // The pointer stays valid while other actors come and go, because a std::map does not
            // move its elements.
            match = &actors_.emplace(actor.number, std::move(actor)).first->second;
        }
        everJoined_ = true;
        // From here on someone is active, so the countdown of the empty room must end.
        // afterActorLeft relies on this: it sets emptyTimer_ without cancelling an older one.
        if (emptyTimer_) {
            scheduler_.cancel(emptyTimer_);
            emptyTimer_ = 0;
        }

        protocol::JoinedRoom joined;
        joined.room = name_;
        joined.actor = match->number;
        joined.created = request.created;
        joined.rejoined = rejoined;
        joined.rejoinToken = match->rejoinToken;
        // The joiner is already in actors_, so the list includes the joiner's own entry as well as
        // inactive actors.
        for (const auto& [number, actor] : actors_)
            joined.actors.push_back({number, actor.properties, actor.inactive});
        joined.roomProperties = properties_;
        joined.maxPlayers = options_.maxPlayers;
        joined.isOpen = options_.isOpen;
        joined.isVisible = options_.isVisible;
        joined.playerTtl = options_.playerTtl;
        joined.emptyRoomTtl = options_.emptyRoomTtl;
        joined.lobby = lobby_;
        joined.plugins = options_.plugins;
        // Goes out before anything else, so that the client knows its own number and the room's
        // state before events reach it.
        deliverTo(*match, encode(joined, request.requestId));

        deliverToActive(encode(protocol::ActorJoined{{match->number, match->properties, false}, rejoined}),
                        match->number);
        // The cache is bounded in bytes well below the joiner's send queue, so that the
        // whole replay fits in it at once.
        for (const CachedEvent& cached : cache_)
            deliverTo(*match, cached.frame);

        spdlog::debug("room \"{}\": actor {} {}", name_, match->number, rejoined ? "rejoined" : "joined");
        if (plugin_)
            callPlugin("onJoin", [&] {
                plugin_->onJoin(infoOf(*match), rejoined ? JoinKind::Rejoined : JoinKind::Joined);
            });
        updateListing();
        return {ErrorCode::Ok, {}, match->number};
    });
}

// Does nothing for an unknown or inactive actor, so a drop that follows a leave is harmless and
// the others hear of the departure once.
void Room::leave(int actor, protocol::LeaveMode mode, std::optional<std::uint32_t> requestId)
{
    guarded([&] {
        auto it = actors_.find(actor);
        if (it == actors_.end() || it->second.inactive)
            return;
        // Has to come before the slot changes: deactivate lets go of the member and removeForGood
        // erases the actor, and after either the answer could not be delivered.
        deliverTo(it->second, encode(protocol::LeftRoom{name_, protocol::ServerKind::Master}, requestId));
        // With a player ttl of 0 no slot is kept, even when the client asks to become inactive. A
        // negative ttl keeps the slot without an expiry timer.
        if (mode == protocol::LeaveMode::BecomeInactive && options_.playerTtl != 0)
            deactivate(it->second);
        else
            removeForGood(actor);
        afterActorLeft();
    });
}

void Room::drop(int actor)
{
    guarded([&] {
        auto it = actors_.find(actor);
        if (it == actors_.end() || it->second.inactive)
            return;
        if (options_.playerTtl != 0)
            deactivate(it->second);
        else
            removeForGood(actor);
        afterActorLeft();
    });
}

// Refuses what a plugin room forbids before touching any state, then updates the cache and
// delivers. An event with targets goes to those alone; otherwise the receivers setting decides
// whether the sender gets it too.
void Room::raiseEvent(int actor, const protocol::RaiseEvent& event)
{
    // Only the plugin speaks to the actors of its room: otherwise any player could send
    // the others events that look like the game's own (a forged leave or notice).
    if (plugin_) {
        bool toPluginAlone = event.targetActors && !event.targetActors->empty() &&
                             std::all_of(event.targetActors->begin(), event.targetActors->end(),
                                         [](int target) { return target == 0; });
        if (!toPluginAlone)
            throw ProtocolError(ErrorCode::InvalidArgument,
                                "in a room with a plugin, events go to the plugin alone: targetActors must be [0]");
        if (event.caching != protocol::EventCaching::DoNotCache)
            throw ProtocolError(ErrorCode::InvalidArgument,
                                "in a room with a plugin, events go to the plugin alone and are not cached");
    }
    guarded([&] {
        auto sender = actors_.find(actor);
        if (closed_ || sender == actors_.end() || sender->second.inactive)
            return;
        // This mode carries no event to deliver. It removes the sender's own cached events with
        // this code and leaves those of other actors alone.
        if (event.caching == protocol::EventCaching::RemoveFromRoomCache) {
            forgetCached(
                [&](const CachedEvent& cached) { return cached.sender == actor && cached.code == event.code; });
            return;
        }
        // Built on first use: an event for the plugin alone is never sent as it came.
        SharedFrame text;
        auto notice = [&]() -> const SharedFrame& {
            if (!text)
                text = OutgoingFrame::text(eventNoticeText(event.code, event.content, actor));
            return text;
        };
        if (event.caching == protocol::EventCaching::AddToRoomCache)
            addToCache({actor, event.code, notice()});
        if (event.targetActors) {
            // Each target once, in order; most lists already are (a single actor, or 0).
            const std::vector<int>* targets = &*event.targetActors;
            std::vector<int> ordered;
            // Finds a neighbour pair that does not rise. The list 1, 3, 7 has none and is used
            // without a copy; 5, 2, 5 has one and becomes 2, 5, so actor 5 gets the event once.
            if (std::adjacent_find(targets->begin(), targets->end(), std::greater_equal<>()) != targets->end()) {
                ordered = *targets;
                std::sort(ordered.begin(), ordered.end());
                ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
                targets = &ordered;
            }
            for (int target : *targets) {
                // Target 0 is the plugin, as actor numbers start at 1. Without a plugin it is
                // skipped.
                if (target == 0) {
                    if (plugin_)
                        callPlugin("onEvent", [&] { plugin_->onEvent(actor, event.code, event.content); });
                    continue;
                }
                auto it = actors_.find(target);
                if (it != actors_.end() && !it->second.inactive)
                    deliverTo(it->second, notice(), event.delivery);
            }
            return;
        }
        deliverToActive(notice(), event.receivers == protocol::Receivers::All ? -1 : actor, event.delivery);
    });
}

void Room::remoteCall(int actor, const protocol::RemoteCall& call)
{
    guarded([&] {
        auto sender = actors_.find(actor);
        if (closed_ || sender == actors_.end() || sender->second.inactive)
            return;
        auto text = encode(protocol::RemoteCallNotice{actor, call.viewId, call.method, call.args});
        deliverToActive(text, call.target == protocol::RemoteCallTarget::All ? -1 : actor);
    });
}

// Sends two separate frames: the requester's copy carries the request id as the confirmation, the
// others get it without one. Both hold the changes as given, nulls included, so clients can apply
// the same removals.
ErrorCode Room::setActorProperties(int actor, const Json& changes, std::optional<std::uint32_t> requestId)
{
    return guarded([&] {
        auto it = actors_.find(actor);
        if (closed_ || it == actors_.end() || it->second.inactive)
            return ErrorCode::NotInRoom;
        if (!mergeProperties(it->second.properties, changes))
            return ErrorCode::InvalidArgument;
        protocol::PlayerPropertiesChanged notice{actor, changes};
        deliverTo(it->second, encode(notice, requestId));
        deliverToActive(encode(notice), actor);
        return ErrorCode::Ok;
    });
}

ErrorCode Room::setRoomPropertiesFrom(int actor, const Json& changes)
{
    if (plugin_)
        throw ProtocolError(ErrorCode::InvalidArgument,
                            "in a room with a plugin, only the plugin sets room properties after creation");
    return guarded([&] {
        auto it = actors_.find(actor);
        if (closed_ || it == actors_.end() || it->second.inactive)
            return ErrorCode::NotInRoom;
        if (!mergeProperties(properties_, changes))
            return ErrorCode::InvalidArgument;
        // Sent to the author of the change too, who gets no separate confirmation message here.
        deliverToActive(encode(protocol::RoomPropertiesChanged{actor, changes}));
        updateListing();
        return ErrorCode::Ok;
    });
}

// Calls close directly, because the time-based rules of maybeClose count from the moment an actor
// left, and here none ever came.
void Room::closeIfUnused()
{
    guarded([&] {
        if (!closed_ && !everJoined_ && !held_)
            close();
    });
}

void Room::releaseHold()
{
    if (!held_ || closed_)
        return;
    held_ = false;
    // Treated as if the last actor had just left: the empty-room time starts now.
    if (activeCount() == 0) {
        // The room may have emptied during the hold, with its timer still pending. That timer has
        // to go before afterActorLeft starts a new one.
        if (emptyTimer_)
            scheduler_.cancel(emptyTimer_);
        emptyTimer_ = 0;
        afterActorLeft();
    }
}

RoomListing Room::listing() const
{
    std::lock_guard lock(listingMutex_);
    return listing_;
}

bool Room::isClosed() const
{
    std::lock_guard lock(listingMutex_);
    return listing_.closed;
}

std::vector<ActorInfo> Room::actors() const
{
    std::vector<ActorInfo> result;
    for (const auto& [number, actor] : actors_)
        result.push_back(infoOf(actor));
    return result;
}

void Room::setRoomProperties(const Json& changes)
{
    if (closed_ || !mergeProperties(properties_, changes)) {
        spdlog::warn("room \"{}\": the plugin's room properties were refused", name_);
        return;
    }
    // Number 0 marks the change as the plugin's own, and no actor can have that number.
    deliverToActive(encode(protocol::RoomPropertiesChanged{0, changes}));
    updateListing();
}

void Room::sendEvent(std::uint8_t code, const Json& content, const EventTargets& targets, protocol::Delivery delivery)
{
    if (closed_)
        return;
    auto text = OutgoingFrame::text(eventNoticeText(code, content, 0));
    if (targets.toAll) {
        deliverToActive(text, -1, delivery);
        return;
    }
    for (int number : targets.numbers) {
        auto it = actors_.find(number);
        if (it != actors_.end() && !it->second.inactive)
            deliverTo(it->second, text, delivery);
    }
}

// Returns the room's own timer id, not the scheduler's, so the id stays the same while a repeating
// timer is armed anew each time. Ids start at 1, and 0 means that the room has closed and nothing
// was started.
TimerId Room::startTimer(std::chrono::milliseconds delay, std::function<void()> task, TimerRepeat repeat)
{
    if (closed_)
        return 0;
    TimerId id = nextPluginTimer_++;
    // A repeating timer waits at least 1 ms, since with 0 it would come due again immediately. A
    // single one may have 0, and a negative delay is raised to the minimum.
    pluginTimers_[id] = PluginTimer{0, std::max(delay, std::chrono::milliseconds(repeat == TimerRepeat::Every ? 1 : 0)),
                                    repeat, std::move(task)};
    armPluginTimer(id);
    return id;
}

void Room::stopTimer(TimerId id)
{
    auto it = pluginTimers_.find(id);
    if (it == pluginTimers_.end())
        return;
    scheduler_.cancel(it->second.scheduled);
    pluginTimers_.erase(it);
}

// The task runs later through the scheduler, so the closed check is made when its turn comes: a
// room that closes in between drops it.
void Room::post(std::function<void()> task)
{
    scheduler_.post([weak = weak_from_this(), task = std::move(task)] {
        if (auto room = weak.lock())
            room->guarded([&] {
                if (!room->closed_)
                    room->callPlugin("posted task", task);
            });
    });
}

// The returned function may outlive the room; once the room is gone, calling it does nothing.
std::function<void(std::function<void()>)> Room::poster()
{
    return [weak = weak_from_this()](std::function<void()> task) {
        if (auto room = weak.lock())
            room->post(std::move(task));
    };
}

void Room::armPluginTimer(TimerId id)
{
    PluginTimer& timer = pluginTimers_.at(id);
    // The scheduler's id is only known after schedule() returns, and the task may
    // already be waiting for the lock by then: it checks the id it was armed with.
    auto scheduledId = std::make_shared<TimerId>(0);
    timer.scheduled = scheduler_.schedule(timer.delay, [weak = weak_from_this(), id, scheduledId] {
        if (auto room = weak.lock())
            room->guarded([&] { room->runPluginTimer(id, *scheduledId); });
    });
    *scheduledId = timer.scheduled;
}

// The id comparison rejects a firing that belongs to an earlier arming. A repeating timer is armed
// again before its task runs, so that the task can stop it and its running time does not delay the
// next turn.
void Room::runPluginTimer(TimerId id, TimerId scheduled)
{
    auto it = pluginTimers_.find(id);
    if (closed_ || it == pluginTimers_.end() || it->second.scheduled != scheduled)
        return;
    // Copied: the task may stop its own timer.
    std::function<void()> task = it->second.task;
    if (it->second.repeat == TimerRepeat::Once)
        pluginTimers_.erase(it);
    else
        armPluginTimer(id);
    callPlugin("timer", task);
}

void Room::deliverTo(const Actor& actor, const SharedFrame& frame, protocol::Delivery delivery)
{
    // This check is what limits deliverToActive to active actors, as its own loop does not look at
    // the flag. A member that no longer exists is passed over silently.
    if (actor.inactive)
        return;
    if (auto member = actor.member.lock())
        member->deliver(frame, delivery);
}

void Room::deliverToActive(const SharedFrame& frame, int except, protocol::Delivery delivery)
{
    for (const auto& [number, actor] : actors_)
        if (number != except)
            deliverTo(actor, frame, delivery);
}

ActorInfo Room::infoOf(const Actor& actor) const
{
    return ActorInfo{actor.number, actor.properties, actor.inactive, actor.userId};
}

int Room::activeCount() const
{
    return static_cast<int>(std::count_if(actors_.begin(), actors_.end(),
                                          [](const auto& entry) { return !entry.second.inactive; }));
}

// Parks the slot with its number, token and properties so that join can find it again. The flag is
// set before the broadcast, which therefore skips this actor.
void Room::deactivate(Actor& actor)
{
    actor.inactive = true;
    actor.member.reset();
    spdlog::debug("room \"{}\": actor {} is inactive", name_, actor.number);
    deliverToActive(encode(protocol::ActorLeft{actor.number, true}));
    if (plugin_)
        callPlugin("onLeave", [&] { plugin_->onLeave(infoOf(actor), LeaveKind::BecameInactive); });
    if (options_.playerTtl > 0) {
        int number = actor.number;
        auto scheduledId = std::make_shared<TimerId>(0);
        actor.expiryTimer = scheduler_.schedule(std::chrono::milliseconds(options_.playerTtl),
                                                [weak = weak_from_this(), number, scheduledId] {
                                                    if (auto room = weak.lock())
                                                        room->guarded([&] { room->expireActor(number, *scheduledId); });
                                                });
        *scheduledId = actor.expiryTimer;
    }
}

void Room::expireActor(int number, TimerId timer)
{
    auto it = actors_.find(number);
    // A firing that was already on its way when the actor returned must not remove the slot. If
    // the actor came back and left again, the slot holds a newer timer id and the old firing is
    // ignored.
    if (closed_ || it == actors_.end() || !it->second.inactive || it->second.expiryTimer != timer)
        return;
    // Cleared because this timer has just fired, so removeForGood has nothing to cancel.
    it->second.expiryTimer = 0;
    spdlog::debug("room \"{}\": the slot of actor {} expired", name_, number);
    removeForGood(number);
    updateListing();
    maybeClose();
}

void Room::removeForGood(int number)
{
    auto it = actors_.find(number);
    if (it == actors_.end())
        return;
    // Copied before the erase, because onLeave still needs the data of an actor that no longer
    // exists.
    ActorInfo info = infoOf(it->second);
    if (it->second.expiryTimer)
        scheduler_.cancel(it->second.expiryTimer);
    actors_.erase(it);
    // Also for an actor already seen as inactive: the others learn that his slot is gone.
    deliverToActive(encode(protocol::ActorLeft{number, false}));
    if (plugin_)
        callPlugin("onLeave", [&] { plugin_->onLeave(info, LeaveKind::ForGood); });
    // Happens only when the slot is gone for good; the cached events of an inactive actor stay for
    // later joiners.
    if (options_.cleanupCacheOnLeave)
        forgetCached([&](const CachedEvent& cached) { return cached.sender == number; });
}

// To be called after the slot has been changed, since it counts who is still active. With an empty
// ttl of 0 or less no timer is set and maybeClose can end the room at once.
void Room::afterActorLeft()
{
    updateListing();
    if (activeCount() > 0)
        return;
    emptySince_ = scheduler_.now();
    if (options_.emptyRoomTtl > 0) {
        emptyTimer_ = scheduler_.schedule(std::chrono::milliseconds(options_.emptyRoomTtl), [weak = weak_from_this()] {
            if (auto room = weak.lock())
                room->guarded([&] {
                    room->emptyTimer_ = 0;
                    room->maybeClose();
                });
        });
    }
    maybeClose();
}

// Called whenever one of the conditions may have changed; the last one to be met closes the room.
// With a player ttl of 60000 ms and an empty ttl of 10000 ms, the empty timer fires first and
// finds a waiting slot, and expireActor closes the room at 60000. With the two values exchanged,
// the slot expires first and the empty timer closes it.
void Room::maybeClose()
{
    if (closed_ || held_ || activeCount() > 0)
        return;
    if (scheduler_.now() < emptySince_ + std::chrono::milliseconds(options_.emptyRoomTtl))
        return;
    // A slot with a time-to-live keeps the room until it expires, so that its actor can
    // still come back; slots kept without a limit live only as long as the room.
    for (const auto& [number, actor] : actors_)
        if (actor.inactive && actor.expiryTimer != 0)
            return;
    close();
}

void Room::close()
{
    // Set first so that onClose finds the room already closed: startTimer then returns 0 and
    // sendEvent sends nothing.
    closed_ = true;
    if (emptyTimer_)
        scheduler_.cancel(emptyTimer_);
    emptyTimer_ = 0;
    for (auto& [number, actor] : actors_)
        if (actor.expiryTimer)
            scheduler_.cancel(actor.expiryTimer);
    for (auto& [id, timer] : pluginTimers_)
        scheduler_.cancel(timer.scheduled);
    pluginTimers_.clear();
    if (plugin_)
        callPlugin("onClose", [&] { plugin_->onClose(); });
    spdlog::info("room \"{}\" closed", name_);
    {
        std::lock_guard lock(listingMutex_);
        listing_.closed = true;
    }
    // Left for the end of the outermost guarded call, because the handler reaches outside the room
    // while callers further up may still be using its members. The locked pointer keeps the room
    // alive while the handler runs.
    if (onClosed_)
        afterwards_.push_back([weak = weak_from_this(), handler = onClosed_] {
            if (auto room = weak.lock())
                handler(*room);
        });
}

// Has to follow each change to the actors or the room properties, or other threads go on seeing
// the old values. The count includes inactive slots, matching the limit check in join.
void Room::updateListing()
{
    std::lock_guard lock(listingMutex_);
    listing_.playerCount = static_cast<int>(actors_.size());
    listing_.customProperties = properties_;
    listing_.closed = closed_;
}

template <class Call> void Room::callPlugin(const char* what, Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        spdlog::error("room \"{}\": the plugin's {} failed: {}", name_, what, error.what());
    } catch (...) {
        spdlog::error("room \"{}\": the plugin's {} failed with an unknown exception", name_, what);
    }
}

// With 4000 bytes for the send queue the cache gets at most 1000, or less if its own limit is
// lower.
std::size_t Room::cacheByteBound() const
{
    return std::min(limits_.maxCachedEventBytes, limits_.sendQueueHardBytes / 4);
}

// Drops the oldest events until both the count and the byte bound hold. With a bound of 100 bytes
// and sizes 60, 30 and 40, the sum of 130 is too much; without the first it is 70 and the rest
// stay. An event larger than the bound pushes out everything, itself included, but is still
// delivered to those present.
void Room::addToCache(CachedEvent event)
{
    cacheBytes_ += event.frame->size();
    cache_.push_back(std::move(event));
    std::size_t drop = 0;
    std::size_t bytes = cacheBytes_;
    while (drop < cache_.size() && (cache_.size() - drop > limits_.maxCachedEvents || bytes > cacheByteBound()))
        bytes -= cache_[drop++].frame->size();
    if (drop == 0)
        return;
    cache_.erase(cache_.begin(), cache_.begin() + static_cast<std::ptrdiff_t>(drop));
    cacheBytes_ = bytes;
}

// The predicate is applied exactly once per element, so subtracting the size inside it keeps
// cacheBytes_ equal to the sum of the frames left.
template <class Predicate> void Room::forgetCached(Predicate predicate)
{
    std::erase_if(cache_, [&](const CachedEvent& cached) {
        if (!predicate(cached))
            return false;
        cacheBytes_ -= cached.frame->size();
        return true;
    });
}

// Works on a copy, so a refused change leaves the target as it was. The limit applies to the
// result: with at most 2 keys, a and b can still take a null for a together with a new c.
bool Room::mergeProperties(Json& target, const Json& changes) const
{
    if (!changes.is_object())
        return false;
    Json merged = target.is_object() ? target : Json::object();
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            merged.erase(key);
        else
            merged[key] = value;
    }
    if (merged.size() > limits_.maxPropertyKeys)
        return false;
    target = std::move(merged);
    return true;
}

} // namespace realtime
