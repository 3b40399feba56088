#include "realtime/server/LobbyDirectory.h"

#include "realtime/server/Hmac.h"

#include <algorithm>

namespace realtime {

LobbyDirectory::LobbyDirectory(Scheduler& scheduler, const ServerLimits& limits)
    : scheduler_(scheduler), limits_(limits)
{
}

std::string LobbyDirectory::keyOf(const std::string& gameVersion, const std::string& name)
{
    // The unit separator cannot be typed into either part by accident.
    return gameVersion + '\x1f' + name;
}

RoomPlacement LobbyDirectory::enter(const std::string& gameVersion, const protocol::EnterRoom& request)
{
    std::string name = request.room.empty() ? randomHex(8) : request.room;
    std::string key = keyOf(gameVersion, name);
    {
        std::lock_guard lock(mutex_);
        auto it = rooms_.find(key);
        if (it != rooms_.end() && !it->second->isClosed()) {
            if (request.mode == protocol::JoinMode::CreateOnly)
                return {ErrorCode::RoomExists, "room \"" + name + "\" exists already", nullptr, false};
            const auto& plugins = request.options.plugins;
            if (!plugins.empty() && plugins != it->second->options().plugins)
                return {ErrorCode::PluginMismatch, "room \"" + name + "\" runs other plugins", nullptr, false};
            return {ErrorCode::Ok, {}, it->second, false};
        }
        if (request.mode == protocol::JoinMode::JoinOnly)
            return {ErrorCode::RoomNotFound, "room \"" + name + "\" does not exist", nullptr, false};
        return createLocked(key, name, request.lobby, request.options, Hold::None);
    }
}

RoomPlacement LobbyDirectory::openHeld(const std::string& gameVersion, const std::string& name,
                                       const TypedLobby& lobby, const RoomOptions& options)
{
    std::string roomName = name.empty() ? randomHex(8) : name;
    std::string key = keyOf(gameVersion, roomName);
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(key);
    if (it != rooms_.end() && !it->second->isClosed())
        return {ErrorCode::RoomExists, "room \"" + roomName + "\" exists already", nullptr, false};
    return createLocked(key, roomName, lobby, options, Hold::UntilReleased);
}

RoomPlacement LobbyDirectory::createLocked(const std::string& key, const std::string& name, const TypedLobby& lobby,
                                           const RoomOptions& options, Hold hold)
{
    auto room = std::make_shared<Room>(name, lobby, options, nextSequence_++, scheduler_, limits_,
                                       [this, key](const Room& closed) { removeRoom(key, closed); });
    if (hold == Hold::UntilReleased)
        room->holdOpen();
    std::string problem;
    ErrorCode code = room->open(problem);
    if (code != ErrorCode::Ok)
        return {code, problem, nullptr, false};
    rooms_[key] = room;
    return {ErrorCode::Ok, {}, room, true};
}

std::shared_ptr<Room> LobbyDirectory::find(const std::string& gameVersion, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(keyOf(gameVersion, name));
    return it == rooms_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Room>> LobbyDirectory::candidates(const std::string& gameVersion,
                                                              const protocol::JoinRandomRoom& request)
{
    struct Candidate {
        std::shared_ptr<Room> room;
        RoomListing listing;
    };
    std::vector<Candidate> found;
    std::string prefix = keyOf(gameVersion, "");
    {
        std::lock_guard lock(mutex_);
        for (auto it = rooms_.lower_bound(prefix); it != rooms_.end() && it->first.starts_with(prefix); ++it) {
            RoomListing listing = it->second->listing();
            if (listing.closed || !listing.isOpen || !listing.isVisible || !(listing.lobby == request.lobby))
                continue;
            if (listing.maxPlayers != 0 && listing.playerCount >= listing.maxPlayers)
                continue;
            if (request.expectedMaxPlayers != 0 && listing.maxPlayers != request.expectedMaxPlayers)
                continue;
            bool propertiesMatch = true;
            for (const auto& [key, value] : request.expectedProperties.items()) {
                auto property = listing.customProperties.find(key);
                if (property == listing.customProperties.end() || *property != value) {
                    propertiesMatch = false;
                    break;
                }
            }
            if (propertiesMatch)
                found.push_back({it->second, std::move(listing)});
        }
    }
    switch (request.matchmaking) {
    case protocol::MatchmakingMode::FillRoom:
        // The fullest room first, so that players gather instead of spreading out.
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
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

std::size_t LobbyDirectory::roomCount() const
{
    std::lock_guard lock(mutex_);
    return rooms_.size();
}

void LobbyDirectory::removeRoom(const std::string& key, const Room& room)
{
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(key);
    if (it != rooms_.end() && it->second.get() == &room)
        rooms_.erase(it);
}

} // namespace realtime
