#pragma once

#include "realtime/server/RealtimeServer.h"
#include "server/table/AccountLink.h"

#include <map>
#include <mutex>
#include <string>

namespace punto::table {

struct RoomState {
    bool full = false;  // every slot of the room is taken (inactive players count)
    bool empty = false; // no active player
};

enum class KeeperAdvice { Keep, Release };

// Keeps, for every table, one room open for the clients' random joins: a room of exactly the
// table's MaxPlayer players in the table's lobby, opened by the server and alive with no one
// in it. When it fills, the next one opens at once; a kept room that empties while another
// of its table has room is released and closes like any other.
//
// The table plugins of kept rooms tell the keeper of every change, from their room's thread;
// the keeper opens rooms through the realtime service, never while holding its own lock.
class TableRoomKeeper {
public:
    TableRoomKeeper(realtime::RoomOpener& opener, std::string gameVersion, std::string pluginName);

    // Opens the table's first room. Returns false (and logs why) when it cannot be opened.
    bool keep(const TableRecord& table);

    KeeperAdvice roomChanged(const std::string& tableId, const std::string& roomName, RoomState state);
    void roomClosed(const std::string& tableId, const std::string& roomName);

    std::size_t roomsOf(const std::string& tableId) const;

private:
    struct Table {
        TableRecord record;
        std::map<std::string, RoomState> rooms;
        int nextRoom = 1;
        bool opening = false;
    };

    // Opens one more room of the table; the lock is not held while the service works.
    void openRoom(const std::string& tableId);
    static bool hasSpace(const Table& table, const std::string& except);

    realtime::RoomOpener& opener_;
    const std::string gameVersion_;
    const std::string pluginName_;
    mutable std::mutex mutex_;
    std::map<std::string, Table> tables_;
};

} // namespace punto::table
