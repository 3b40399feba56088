#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/server/Room.h"
#include "realtime/server/Scheduler.h"
#include "realtime/server/ServerLimits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace realtime {

struct RoomPlacement {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    std::shared_ptr<Room> room;
    bool created = false;
};

// Every open room, by game version and name, and the matchmaking over them. Clients
// of different game versions never meet: each version has rooms of its own.
class LobbyDirectory {
public:
    LobbyDirectory(Scheduler& scheduler, const ServerLimits& limits);

    // Finds or creates the room of a create/join/joinOrCreate request.
    RoomPlacement enter(const std::string& gameVersion, const protocol::EnterRoom& request);
    // Opens a room that no client asked for and that stays open while empty, until its
    // plugin releases it. Fails with RoomExists when the name is taken.
    RoomPlacement openHeld(const std::string& gameVersion, const std::string& name, const TypedLobby& lobby,
                           const RoomOptions& options);
    std::shared_ptr<Room> find(const std::string& gameVersion, const std::string& name) const;
    // The rooms a random join may enter, best first. Each may still turn out full or
    // closed when joined: the caller tries them in order.
    std::vector<std::shared_ptr<Room>> candidates(const std::string& gameVersion,
                                                  const protocol::JoinRandomRoom& request);
    std::size_t roomCount() const;

private:
    static std::string keyOf(const std::string& gameVersion, const std::string& name);
    enum class Hold { None, UntilReleased };
    // Under mutex_: creates, opens and lists a room.
    RoomPlacement createLocked(const std::string& key, const std::string& name, const TypedLobby& lobby,
                               const RoomOptions& options, Hold hold);
    void removeRoom(const std::string& key, const Room& room);

    Scheduler& scheduler_;
    const ServerLimits limits_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Room>> rooms_;
    std::uint64_t nextSequence_ = 1;
    std::mt19937 random_{std::random_device{}()};
};

} // namespace realtime
