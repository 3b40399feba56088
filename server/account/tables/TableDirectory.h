#pragma once

#include "server/account/storage/SqlSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

// One table of a league as the database keeps it, with the seats taken at it now.
struct StoredTable {
    std::string tableId;
    std::string leagueKey;
    std::string name;
    std::string gameMode;
    std::int64_t minBlind = 0;
    std::int64_t maxBlind = 0;
    std::int64_t minBuyIn = 0;
    std::int64_t maxBuyIn = 0;
    std::string chipValues; // "100,500,1000", in button order
    int bettingSeconds = 0;
    int bots = 0;
    int playerTtlSeconds = 0;
    int roomTtlSeconds = 0;
    int seatsTaken = 0;
};

// Where a player sits now, from the table server's seat reports.
struct CurrentSeat {
    StoredTable table;
    std::string roomName;
    int seat = 0;
};

// Reads the leagues' tables and the seats, inside the caller's transaction.
class TableDirectory {
public:
    explicit TableDirectory(SqlSession& session) : session_(session) { }

    std::optional<StoredTable> find(std::string_view tableId);
    // The league's tables in the lobby's order; none for an unknown league.
    std::vector<StoredTable> ofLeague(std::string_view leagueKey);
    std::optional<CurrentSeat> seatOf(std::string_view userId);

private:
    SqlSession& session_;
};

} // namespace punto::account
