#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/server/IoThreads.h"
#include "realtime/server/Room.h"
#include "realtime/server/Scheduler.h"
#include "realtime/server/ServerLimits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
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
// of different game versions never meet: each version has rooms of its own. Rooms are
// also kept by lobby, so that a random join looks at its own lobby's rooms only, and
// counted by the connection that created them, for the room limits.
//
// A room a connection creates lives on that connection's thread; a room the server
// opens lives on the thread that opens it, or on one taken in turn when the caller is
// not an I/O thread. Thread-safe.
class LobbyDirectory {
public:
    LobbyDirectory(IoThreads& threads, const ServerLimits& limits);

    // Finds or creates the room of a create/join/joinOrCreate request. A room it
    // creates counts towards `creator`'s rooms (a connection id) while it is open, and
    // lives on the caller's thread.
    RoomPlacement enter(const std::string& gameVersion, const protocol::EnterRoom& request,
                        const std::string& creator);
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
    // The thread a new room had best live on: the one with the fewest open rooms,
    // `preferred` among equals.
    int quietestThread(int preferred) const;
    // The same, counted as one more room there until the returned claim is let go, so
    // that rooms created at the same moment spread over the threads too.
    std::shared_ptr<const void> claimQuietestThread(int preferred, int& thread);

private:
    struct Entry {
        std::shared_ptr<Room> room;
        std::string creator; // empty for rooms the server opened
        std::string lobbyKey;
        int thread = 0;
    };
    using Rooms = std::map<std::string, Entry>;

    static std::string keyOf(const std::string& gameVersion, const std::string& name);
    static std::string lobbyKeyOf(const std::string& gameVersion, const TypedLobby& lobby);
    enum class Hold { None, UntilReleased };
    // Under mutex_: checks the room limits, then creates, opens and lists a room.
    RoomPlacement createLocked(const std::string& key, const std::string& lobbyKey, const std::string& name,
                               const TypedLobby& lobby, const RoomOptions& options, Hold hold,
                               const std::string& creator, int thread);
    // Under mutex_: the creator's rooms that have not closed. A closed room leaves the
    // maps a moment after it closes; it no longer counts from the moment it closed.
    std::size_t openRoomsOf(const std::string& creator) const;
    void eraseLocked(Rooms::iterator it);
    void removeRoom(const std::string& key, const Room& room);

    IoThreads& threads_;
    const ServerLimits limits_;
    mutable std::mutex mutex_;
    Rooms rooms_;                                                              // by keyOf
    std::map<std::string, std::map<std::string, std::shared_ptr<Room>>> byLobby_; // lobby key -> room key -> room
    std::map<std::string, std::set<std::string>> byCreator_;                   // connection id -> room keys
    std::vector<int> roomsOnThread_; // open rooms by thread
    std::uint64_t nextSequence_ = 1;
    std::mt19937 random_{std::random_device{}()};
};

} // namespace realtime
