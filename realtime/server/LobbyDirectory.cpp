/*
 * Finds, creates and lists rooms, and keeps count of how many sit on each I/O thread. The main map
 * is keyed by game version and room name; side indexes by lobby and by creator, plus the
 * per-thread counts, must change together with it, which is why additions go through createLocked
 * and removals through eraseLocked. One mutex guards all of this. A room that closes calls back
 * into removeRoom, and until then its entry may linger, so entering a room treats a closed entry
 * as absent.
 */
#include "realtime/server/LobbyDirectory.h"

#include "realtime/server/Hmac.h"

#include <algorithm>

namespace realtime {

// At least one slot exists even when there are no threads, so that thread 0 is a valid index.
LobbyDirectory::LobbyDirectory(IoThreads& threads, const ServerLimits& limits)
    : threads_(threads), limits_(limits), roomsOnThread_(static_cast<std::size_t>(std::max(1, threads.count())), 0)
{
}

// Reserves a place on a thread for something that is not in the room map. The returned handle
// holds a null pointer and exists for its deleter, which gives the place back when the last copy
// goes. The deleter locks mutex_ and uses this directory, so the last copy must go while the
// directory still exists and outside its lock.
std::shared_ptr<const void> LobbyDirectory::claimQuietestThread(int preferred, int& thread)
{
    thread = quietestThread(preferred);
    std::lock_guard lock(mutex_);
    ++roomsOnThread_.at(static_cast<std::size_t>(thread));
    return std::shared_ptr<const void>(nullptr, [this, thread](const void*) {
        std::lock_guard released(mutex_);
        --roomsOnThread_.at(static_cast<std::size_t>(thread));
    });
}

// Ties keep the preferred thread, because only a strictly smaller count replaces it: with counts
// 3, 1, 1 and thread 2 preferred the answer is 2, with 3, 0, 1 it is 1. A preferred number out of
// range falls back to 0.
int LobbyDirectory::quietestThread(int preferred) const
{
    std::lock_guard lock(mutex_);
    int best = preferred >= 0 && preferred < static_cast<int>(roomsOnThread_.size()) ? preferred : 0;
    for (int thread = 0; thread < static_cast<int>(roomsOnThread_.size()); ++thread)
        if (roomsOnThread_[static_cast<std::size_t>(thread)] < roomsOnThread_[static_cast<std::size_t>(best)])
            best = thread;
    return best;
}

// Without a separator, version "1" with room "2x" and version "12" with room "x" would share the
// key "12x".
std::string LobbyDirectory::keyOf(const std::string& gameVersion, const std::string& name)
{
    // The unit separator cannot be typed into either part by accident.
    return gameVersion + '\x1f' + name;
}

std::string LobbyDirectory::lobbyKeyOf(const std::string& gameVersion, const TypedLobby& lobby)
{
    return gameVersion + '\x1f' + lobbyKindName(lobby.kind) + '\x1f' + lobby.name;
}

RoomPlacement LobbyDirectory::enter(const std::string& gameVersion, const protocol::EnterRoom& request,
                                    const std::string& creator)
{
    std::string name = request.room.empty() ? randomHex(8) : request.room;
    std::string key = keyOf(gameVersion, name);
    {
        // The lock is held from the lookup through the creation, so two clients entering the same
        // new name cannot both create it.
        std::lock_guard lock(mutex_);
        auto it = rooms_.find(key);
        if (it != rooms_.end() && !it->second.room->isClosed()) {
            const auto& room = it->second.room;
            if (request.mode == protocol::JoinMode::CreateOnly)
                return {ErrorCode::RoomExists, "room \"" + name + "\" exists already", nullptr, false};
            const auto& plugins = request.options.plugins;
            // A request that names no plugins accepts whatever the room runs.
            if (!plugins.empty() && plugins != room->options().plugins)
                return {ErrorCode::PluginMismatch, "room \"" + name + "\" runs other plugins", nullptr, false};
            return {ErrorCode::Ok, {}, room, false};
        }
        if (request.mode == protocol::JoinMode::JoinOnly)
            return {ErrorCode::RoomNotFound, "room \"" + name + "\" does not exist", nullptr, false};
        // The room opens on the calling I/O thread; a caller on none of them gets -1 from
        // current(), which becomes thread 0.
        return createLocked(key, lobbyKeyOf(gameVersion, request.lobby), name, request.lobby, request.options,
                            Hold::None, creator, std::max(0, threads_.current()));
    }
}

RoomPlacement LobbyDirectory::openHeld(const std::string& gameVersion, const std::string& name,
                                       const TypedLobby& lobby, const RoomOptions& options)
{
    std::string roomName = name.empty() ? randomHex(8) : name;
    std::string key = keyOf(gameVersion, roomName);
    // A caller already on an I/O thread must stay there, since runOn may not wait for another one.
    // For others pick() supplies the preferred thread, which settles ties. quietestThread locks
    // mutex_ itself, so it has to run before the lock below is taken.
    int thread = threads_.current() >= 0 ? threads_.current() : quietestThread(threads_.pick());
    RoomPlacement placement;
    // The room opens on its own thread, where its plugin's onCreate runs; the
    // directory's lock is taken there, never held while waiting for another thread.
    threads_.runOn(thread, [&] {
        std::lock_guard lock(mutex_);
        auto it = rooms_.find(key);
        if (it != rooms_.end() && !it->second.room->isClosed())
            placement = {ErrorCode::RoomExists, "room \"" + roomName + "\" exists already", nullptr, false};
        else
            placement = createLocked(key, lobbyKeyOf(gameVersion, lobby), roomName, lobby, options,
                                     Hold::UntilReleased, {}, thread);
    });
    return placement;
}

// Expects mutex_ to be held and any room already under the key to be closed. Nothing is recorded
// until the room has opened, so a refusal or a failed open leaves the maps and counts as they
// were.
RoomPlacement LobbyDirectory::createLocked(const std::string& key, const std::string& lobbyKey,
                                           const std::string& name, const TypedLobby& lobby,
                                           const RoomOptions& options, Hold hold, const std::string& creator,
                                           int thread)
{
    auto previous = rooms_.find(key);
    // A closed room under the same name is on its way out and counts no more.
    std::size_t open = rooms_.size() - (previous == rooms_.end() ? 0 : 1);
    // With a limit of 100 and 100 entries, one of them the closed room being replaced, open is 99
    // and the new room fits.
    if (open >= limits_.maxRooms)
        return {ErrorCode::TooManyRooms,
                "the server has " + std::to_string(open) + " rooms open, its limit; try again later", nullptr, false};
    // An empty creator, as openHeld passes, is exempt from the limit per connection.
    if (!creator.empty() && openRoomsOf(creator) >= limits_.maxRoomsPerConnection)
        return {ErrorCode::TooManyRooms,
                "this connection has created " + std::to_string(limits_.maxRoomsPerConnection) +
                    " rooms that are still open, its limit; one of them must close first",
                nullptr, false};
    // The callback reaches removeRoom, which locks mutex_, so it must not run on this thread
    // before createLocked's caller lets go of the lock. A failed open still uses up a sequence
    // number; gaps do no harm, as the numbers serve to order rooms.
    auto room = std::make_shared<Room>(name, lobby, options, nextSequence_++, threads_.schedulerOf(thread), limits_,
                                       [this, key](const Room& closed) { removeRoom(key, closed); }, thread);
    if (hold == Hold::UntilReleased)
        room->holdOpen();
    std::string problem;
    ErrorCode code = room->open(problem);
    if (code != ErrorCode::Ok)
        return {code, problem, nullptr, false};
    // The old entry may belong to another lobby, creator or thread. Overwriting it would leave
    // those indexes and counts stale, so it is taken out by its own values first.
    if (previous != rooms_.end())
        eraseLocked(previous);
    rooms_[key] = Entry{room, creator, lobbyKey, thread};
    ++roomsOnThread_.at(static_cast<std::size_t>(thread));
    byLobby_[lobbyKey][key] = room;
    if (!creator.empty())
        byCreator_[creator].insert(key);
    return {ErrorCode::Ok, {}, room, true};
}

// Expects mutex_ to be held. Keys of closed rooms can still be in the creator's set, so each is
// looked up instead of taking the set's size.
std::size_t LobbyDirectory::openRoomsOf(const std::string& creator) const
{
    auto created = byCreator_.find(creator);
    if (created == byCreator_.end())
        return 0;
    std::size_t open = 0;
    for (const std::string& key : created->second) {
        auto it = rooms_.find(key);
        if (it != rooms_.end() && !it->second.room->isClosed())
            ++open;
    }
    return open;
}

// Expects mutex_ to be held. Both entry and the key point into the map node, so the node itself
// goes last. Lobby and creator sets that become empty are dropped too, which keeps the indexes
// from growing with every name ever used.
void LobbyDirectory::eraseLocked(Rooms::iterator it)
{
    const Entry& entry = it->second;
    --roomsOnThread_.at(static_cast<std::size_t>(entry.thread));
    if (auto lobby = byLobby_.find(entry.lobbyKey); lobby != byLobby_.end()) {
        lobby->second.erase(it->first);
        if (lobby->second.empty())
            byLobby_.erase(lobby);
    }
    if (auto created = byCreator_.find(entry.creator); created != byCreator_.end()) {
        created->second.erase(it->first);
        if (created->second.empty())
            byCreator_.erase(created);
    }
    rooms_.erase(it);
}

// May return a room that has closed but is not yet removed; unlike enter, it does not check.
std::shared_ptr<Room> LobbyDirectory::find(const std::string& gameVersion, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(keyOf(gameVersion, name));
    return it == rooms_.end() ? nullptr : it->second.room;
}

// Filters and sorts snapshots of the listings, so a room may fill up or close before the caller
// tries it; the result is an order in which to try rooms, not a promise of a place.
std::vector<std::shared_ptr<Room>> LobbyDirectory::candidates(const std::string& gameVersion,
                                                              const protocol::JoinRandomRoom& request)
{
    struct Candidate {
        std::shared_ptr<Room> room;
        RoomListing listing;
    };
    // Only the lobby's rooms, and only pointers to them under the directory's lock:
    // their listings are read after it, each under its room's own leaf lock.
    std::vector<std::shared_ptr<Room>> lobbyRooms;
    {
        std::lock_guard lock(mutex_);
        auto lobby = byLobby_.find(lobbyKeyOf(gameVersion, request.lobby));
        if (lobby != byLobby_.end()) {
            lobbyRooms.reserve(lobby->second.size());
            for (const auto& [key, room] : lobby->second)
                lobbyRooms.push_back(room);
        }
    }
    std::vector<Candidate> found;
    for (auto& room : lobbyRooms) {
        RoomListing listing = room->listing();
        if (listing.closed || !listing.isOpen || !listing.isVisible || !(listing.lobby == request.lobby))
            continue;
        // A maxPlayers of 0 means no limit, and an expectedMaxPlayers of 0 below accepts any size.
        if (listing.maxPlayers != 0 && listing.playerCount >= listing.maxPlayers)
            continue;
        if (request.expectedMaxPlayers != 0 && listing.maxPlayers != request.expectedMaxPlayers)
            continue;
        bool propertiesMatch = true;
        // Every expected property must be present and equal; a request that expects none matches
        // every room.
        for (const auto& [key, value] : request.expectedProperties.items()) {
            auto property = listing.customProperties.find(key);
            if (property == listing.customProperties.end() || *property != value) {
                propertiesMatch = false;
                break;
            }
        }
        if (propertiesMatch)
            found.push_back({std::move(room), std::move(listing)});
    }
    switch (request.matchmaking) {
    case protocol::MatchmakingMode::FillRoom:
        // The fullest room first, so that players gather instead of spreading out.
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
            // Equal counts fall back to age: rooms with 3, 1 and 3 players and sequences 5, 2 and
            // 4 come out as sequences 4, 5, 2.
            if (a.listing.playerCount != b.listing.playerCount)
                return a.listing.playerCount > b.listing.playerCount;
            return a.listing.sequence < b.listing.sequence;
        });
        break;
    case protocol::MatchmakingMode::Serial:
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
            return a.listing.sequence < b.listing.sequence;
        });
        break;
    case protocol::MatchmakingMode::Random: {
        // The generator is shared state that shuffling changes, so the lock is needed again here.
        std::lock_guard lock(mutex_);
        std::shuffle(found.begin(), found.end(), random_);
        break;
    }
    }
    std::vector<std::shared_ptr<Room>> rooms;
    rooms.reserve(found.size());
    for (Candidate& candidate : found)
        rooms.push_back(std::move(candidate.room));
    return rooms;
}

// Includes closed rooms that are not yet removed, but not the places held through
// claimQuietestThread.
std::size_t LobbyDirectory::roomCount() const
{
    std::lock_guard lock(mutex_);
    return rooms_.size();
}

void LobbyDirectory::removeRoom(const std::string& key, const Room& room)
{
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(key);
    // A closed room may report after a new one has taken its key, so the entry goes only if it
    // still holds this very room.
    if (it != rooms_.end() && it->second.room.get() == &room)
        eraseLocked(it);
}

} // namespace realtime
