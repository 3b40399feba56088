#pragma once

#include "server/account/storage/SqlSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

// What the profile, the table's profile popup and the rankings show of a player's play.
// The ranking orders players by their net winnings at the tables ("accumulated"), then by
// who reached it first (the older account).
struct PlayerStats {
    std::string userId;
    std::string nickName;
    std::string picture;
    std::int64_t chips = 0;
    int level = 1;
    std::int64_t accumulated = 0;
    std::int64_t handsWon = 0;
    std::int64_t handsLost = 0;
    int rank = 0; // 1 is the top

    // Won hands per hundred decided hands, "0" before the first.
    std::string winRate() const;
};

std::optional<PlayerStats> readPlayerStats(SqlSession& session, std::string_view userId);
// The first `count` players of the ranking, in order.
std::vector<PlayerStats> topPlayers(SqlSession& session, int count);

} // namespace punto::account
