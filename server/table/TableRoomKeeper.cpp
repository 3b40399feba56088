/*
 * Opens rooms for each table and decides from their reports when another is needed and when one
 * can go. A report that the last room with space has filled leads to a new room, and an empty room
 * is released while another still has space. The table map is shared under mutex_, which is let go
 * before the opener is called.
 */
#include "server/table/TableRoomKeeper.h"

#include "client/foundation/RecordJson.h"

#include <spdlog/spdlog.h>

namespace punto::table {

TableRoomKeeper::TableRoomKeeper(realtime::RoomOpener& opener, std::string gameVersion, std::string pluginName)
    : opener_(opener), gameVersion_(std::move(gameVersion)), pluginName_(std::move(pluginName))
{
}

// Stores or replaces the record, then tries to open one more room. The answer tells whether the
// table has a listed room, not whether this attempt worked: with one room already there and a
// failed opening, it is still true.
bool TableRoomKeeper::keep(const TableRecord& table)
{
    std::string id = table.info.TableId.text();
    {
        std::lock_guard lock(mutex_);
        tables_[id].record = table;
    }
    openRoom(id);
    return roomsOf(id) > 0;
}

// The caller must hold mutex_. The room named by except is passed over, so a reporting room does
// not count itself.
bool TableRoomKeeper::hasSpace(const Table& table, const std::string& except)
{
    for (const auto& [name, state] : table.rooms)
        if (name != except && !state.full)
            return true;
    return false;
}

void TableRoomKeeper::openRoom(const std::string& tableId)
{
    realtime::HeldRoomRequest request;
    {
        std::lock_guard lock(mutex_);
        auto it = tables_.find(tableId);
        // The opening flag stands in for the mutex while the opener runs: a second call for the
        // same table returns here instead of opening a room alongside.
        if (it == tables_.end() || it->second.opening)
            return;
        Table& table = it->second;
        table.opening = true;
        const TableInfo& info = table.record.info;
        request.gameVersion = gameVersion_;
        // The counter rises even if the opening fails, so names are not reused: table "7" at 3
        // gives "7-3" and moves on to 4.
        request.name = tableId + "-" + std::to_string(table.nextRoom++);
        request.lobby = realtime::TypedLobby{info.LobbyName.text(), realtime::LobbyKind::Sql};
        request.options.plugins = {pluginName_};
        request.options.playerTtl = info.PlayerTTL;
        request.options.emptyRoomTtl = info.RoomTTL;
        request.options.cleanupCacheOnLeave = false;
        request.options.maxPlayers = static_cast<std::uint8_t>(info.MaxPlayer & 0xFF);
        TableInfo named = info;
        named.RoomName = request.name;
        request.options.customProperties = {{"TableInfo", toEngineJsonText(named)}};
        // The room is listed before it opens, so that the plugin's first report finds it.
        table.rooms[request.name] = RoomState{false, true};
    }
    // Called without the lock, since a report from the new room enters roomChanged, which takes
    // the same mutex.
    auto result = opener_.openHeldRoom(request);
    std::lock_guard lock(mutex_);
    Table& table = tables_.at(tableId);
    table.opening = false;
    if (result.code != realtime::ErrorCode::Ok) {
        // Takes back the early listing; otherwise a room that does not exist would count as space
        // and block a replacement.
        table.rooms.erase(request.name);
        spdlog::error("table \"{}\": room \"{}\" could not be opened: {}", tableId, request.name, result.message);
        return;
    }
    spdlog::info("table \"{}\": room \"{}\" is open for random joins", tableId, result.name);
}

KeeperAdvice TableRoomKeeper::roomChanged(const std::string& tableId, const std::string& roomName, RoomState state)
{
    bool openAnother = false;
    KeeperAdvice advice = KeeperAdvice::Keep;
    {
        std::lock_guard lock(mutex_);
        auto it = tables_.find(tableId);
        if (it == tables_.end() || it->second.rooms.count(roomName) == 0)
            return KeeperAdvice::Keep;
        Table& table = it->second;
        table.rooms[roomName] = state;
        if (state.full && !hasSpace(table, roomName))
            openAnother = true;
        else if (state.empty && !state.full && hasSpace(table, roomName)) {
            // Erasing under the same lock keeps two empty rooms from both being released: A's
            // report removes A, then B's finds no other space and B stays.
            table.rooms.erase(roomName);
            advice = KeeperAdvice::Release;
        }
    }
    if (openAnother)
        openRoom(tableId);
    return advice;
}

void TableRoomKeeper::roomClosed(const std::string& tableId, const std::string& roomName)
{
    bool reopen = false;
    {
        std::lock_guard lock(mutex_);
        auto it = tables_.find(tableId);
        if (it == tables_.end())
            return;
        it->second.rooms.erase(roomName);
        // Judged after the erase, on the rooms that remain; a name already erased by a release
        // changes nothing.
        reopen = !hasSpace(it->second, "");
    }
    if (reopen)
        openRoom(tableId);
}

// Counts full rooms and one still being opened; an unknown table gives 0.
std::size_t TableRoomKeeper::roomsOf(const std::string& tableId) const
{
    std::lock_guard lock(mutex_);
    auto it = tables_.find(tableId);
    return it == tables_.end() ? 0 : it->second.rooms.size();
}

} // namespace punto::table
