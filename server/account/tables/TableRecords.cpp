/*
 * Converts a stored table into the shapes its readers need: the client's table description, the
 * lobby's list entry and the table server's record. The table server's record embeds the client's
 * description, so a change in tableInfoOf reaches both. The helpers beneath parse the chip list
 * and format amounts.
 */
#include "server/account/tables/TableRecords.h"

#include <charconv>
#include <limits>

namespace punto::account {

namespace {

constexpr int SeatsPerTable = 7;

// Multiplies in 64 bits and then clamps, so large settings do not overflow: 60 gives 60000, while
// 2147484 would give 2147484000 and is cut to 2147483647. Negative seconds become 0.
std::int32_t milliseconds(int seconds)
{
    constexpr std::int64_t Longest = std::numeric_limits<std::int32_t>::max();
    std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000;
    return static_cast<std::int32_t>(ms < 0 ? 0 : ms > Longest ? Longest : ms);
}

} // namespace

TableInfo tableInfoOf(const StoredTable& table)
{
    TableInfo info;
    // The clients find a table's rooms in a lobby of its league (random join by SQL lobby).
    info.LobbyName = "baccarat-" + table.leagueKey;
    info.TableId = table.tableId;
    info.Plugin = "TablePlugin";
    info.PlayerTTL = milliseconds(table.playerTtlSeconds);
    info.RoomTTL = milliseconds(table.roomTtlSeconds);
    info.Game = "Baccarat";
    info.GameMode = table.gameMode;
    info.GameType = table.leagueKey;
    info.TableName = table.name;
    info.MaxPlayer = SeatsPerTable;
    info.ActivePlayer = table.seatsTaken;
    info.ActionTime = table.bettingSeconds;
    info.MinBlind = table.minBlind;
    info.MaxBlind = table.maxBlind;
    info.MinBuyIn = table.minBuyIn;
    info.MaxBuyIn = table.maxBuyIn;
    return info;
}

LobbyGameTable lobbyTableOf(const StoredTable& table)
{
    LobbyGameTable entry;
    entry.Id = table.tableId;
    entry.TableName = table.name;
    entry.ActivePlayers = std::to_string(table.seatsTaken);
    entry.MinBuyIn = std::to_string(table.minBuyIn);
    // Blinds of 1000 and 50000 read "1,000 - 50,000"; the buy-in above stays ungrouped.
    entry.Blinds = groupedDigits(table.minBlind) + " - " + groupedDigits(table.maxBlind);
    entry.GameMode = table.gameMode;
    entry.BeadPlate = "";
    return entry;
}

table::TableRecord tableRecordOf(const StoredTable& table)
{
    table::TableRecord record;
    record.info = tableInfoOf(table);
    record.chips = chipValuesOf(table.chipValues);
    record.bettingSeconds = table.bettingSeconds;
    record.bots = table.bots;
    return record;
}

std::vector<std::int32_t> chipValuesOf(const std::string& text)
{
    std::vector<std::int32_t> values;
    std::size_t start = 0;
    // The comparison includes the end of the text, so the piece after a trailing comma is looked
    // at too. That piece is empty and is dropped, as is the single empty piece of an empty text,
    // which therefore gives no chips.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::int32_t value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [stop, error] = std::from_chars(first, last, value);
        // The whole piece must be consumed, so "100x" and " 100" are dropped, not read as 100. A
        // number too large for 32 bits sets error and is dropped as well.
        if (error == std::errc() && stop == last && first != last && value > 0)
            values.push_back(value);
        start = end + 1;
    }
    return values;
}

std::string groupedDigits(std::int64_t value)
{
    // Through the unsigned magnitude, so the most negative value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, counting this one, are a multiple of
        // three. For 12345 that happens at i = 2, with three left, giving "12,345"; the test on i
        // prevents a leading comma in 123.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

} // namespace punto::account
