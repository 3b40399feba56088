/*
 * Reads tables and seats from the database into plain structs. The three queries share one column
 * list and one row reader, tableFrom, so a table looks the same whether it was found by id, by
 * league or through a player's seat. Nothing is written here.
 */
#include "server/account/tables/TableDirectory.h"

namespace punto::account {

namespace {

// The columns tableFrom() reads, in its order; the seat count comes from the seats index.
constexpr const char* TableColumns =
    "t.table_id, t.league_key, t.table_name, t.game_mode, t.min_blind, t.max_blind, t.min_buy_in, t.max_buy_in,"
    " t.chip_values, t.betting_seconds, t.bots, t.player_ttl_seconds, t.room_ttl_seconds,"
    " (SELECT COUNT(*) FROM seats s WHERE s.table_id = t.table_id)";
// Also the index of the first column a query adds after the shared list: seatOf reads the room
// name at 14 and the seat at 15. A column added to the list must change this count and tableFrom
// together.
constexpr int TableColumnCount = 14;

// Expects a row that step() has already reached, and reads it purely by position, so reordering
// the column list would silently mix up fields.
StoredTable tableFrom(const SqlStatement& row)
{
    StoredTable table;
    table.tableId = row.text(0);
    table.leagueKey = row.text(1);
    table.name = row.text(2);
    table.gameMode = row.text(3);
    table.minBlind = row.integer(4);
    table.maxBlind = row.integer(5);
    table.minBuyIn = row.integer(6);
    table.maxBuyIn = row.integer(7);
    table.chipValues = row.text(8);
    table.bettingSeconds = static_cast<int>(row.integer(9));
    table.bots = static_cast<int>(row.integer(10));
    table.playerTtlSeconds = static_cast<int>(row.integer(11));
    table.roomTtlSeconds = static_cast<int>(row.integer(12));
    table.seatsTaken = static_cast<int>(row.integer(13));
    return table;
}

} // namespace

std::optional<StoredTable> TableDirectory::find(std::string_view tableId)
{
    SqlStatement& select = session_.prepare(std::string("SELECT ") + TableColumns + " FROM game_tables t WHERE t.table_id = ?");
    select.bind(1, tableId);
    if (!select.step())
        return std::nullopt;
    return tableFrom(select);
}

std::vector<StoredTable> TableDirectory::ofLeague(std::string_view leagueKey)
{
    // The table id breaks ties between equal positions, which keeps the order the same from one
    // call to the next.
    SqlStatement& select = session_.prepare(std::string("SELECT ") + TableColumns
                                            + " FROM game_tables t WHERE t.league_key = ? ORDER BY t.position, t.table_id");
    select.bind(1, leagueKey);
    std::vector<StoredTable> tables;
    while (select.step())
        tables.push_back(tableFrom(select));
    return tables;
}

std::optional<CurrentSeat> TableDirectory::seatOf(std::string_view userId)
{
    // Because of the inner join, a seat whose table is no longer in game_tables gives no row and
    // counts as not seated.
    SqlStatement& select = session_.prepare(std::string("SELECT ") + TableColumns
                                            + ", seat.room_name, seat.seat FROM seats seat"
                                              " JOIN game_tables t ON t.table_id = seat.table_id WHERE seat.user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return std::nullopt;
    CurrentSeat current;
    current.table = tableFrom(select);
    current.roomName = select.text(TableColumnCount);
    current.seat = static_cast<int>(select.integer(TableColumnCount + 1));
    return current;
}

} // namespace punto::account
