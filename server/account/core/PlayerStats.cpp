/*
 * Reads players' figures from the accounts table and works out their place in the ranking. One
 * player's rank comes from counting the accounts ahead, the top list's ranks from the order of its
 * rows. Both queries must keep the same ordering rule, or a profile and the ranking would
 * disagree.
 */
#include "server/account/core/PlayerStats.h"

namespace punto::account {

namespace {

// statsFrom reads these by position, 0 to 7, and readPlayerStats takes created_at at 8, so a new
// column belongs at the end.
constexpr const char* Columns = "user_id, nick_name, picture, chips, level, accumulated, hands_won, hands_lost, created_at";

// Leaves rank at 0, since a row alone does not tell it; the callers fill it in.
PlayerStats statsFrom(const SqlStatement& row)
{
    PlayerStats stats;
    stats.userId = row.text(0);
    stats.nickName = row.text(1);
    stats.picture = row.text(2);
    stats.chips = row.integer(3);
    stats.level = static_cast<int>(row.integer(4));
    stats.accumulated = row.integer(5);
    stats.handsWon = row.integer(6);
    stats.handsLost = row.integer(7);
    return stats;
}

} // namespace

std::string PlayerStats::winRate() const
{
    // The zero check avoids a division by zero before the first decided hand. The division drops
    // the fraction: 2 won and 1 lost give 200 / 3, shown as "66".
    std::int64_t decided = handsWon + handsLost;
    return std::to_string(decided == 0 ? 0 : handsWon * 100 / decided);
}

std::optional<PlayerStats> readPlayerStats(SqlSession& session, std::string_view userId)
{
    SqlStatement& select = session.prepare(std::string("SELECT ") + Columns + " FROM accounts WHERE user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return std::nullopt;
    PlayerStats stats = statsFrom(select);
    std::string createdAt = select.text(8);
    // Counts the accounts ahead: more accumulated, or as much and older, or equal in both with a
    // smaller user_id. With 500, 300 and 300, the younger of the two at 300 has two ahead and gets
    // rank 3.
    SqlStatement& ahead = session.prepare("SELECT COUNT(*) FROM accounts WHERE accumulated > ?"
                                          " OR (accumulated = ? AND (created_at < ? OR (created_at = ? AND user_id < ?)))");
    ahead.bind(1, stats.accumulated).bind(2, stats.accumulated).bind(3, createdAt).bind(4, createdAt).bind(5, stats.userId);
    ahead.step();
    stats.rank = static_cast<int>(ahead.integer(0)) + 1;
    return stats;
}

std::vector<PlayerStats> topPlayers(SqlSession& session, int count)
{
    std::vector<PlayerStats> players;
    SqlStatement& select = session.prepare(std::string("SELECT ") + Columns
                                           + " FROM accounts ORDER BY accumulated DESC, created_at, user_id LIMIT ?");
    select.bind(1, count);
    while (select.step()) {
        players.push_back(statsFrom(select));
        // The size after the push is the row's place, so the first row gets 1.
        players.back().rank = static_cast<int>(players.size());
    }
    return players;
}

} // namespace punto::account
