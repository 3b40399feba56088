/*
 * Turns player statistics into the records the client displays: lines for the ranking and a
 * profile for the table's popup. Ranks, levels and chip figures become decimal strings here, and
 * the ranking lines also depend on the seats table for who is playing.
 */
#include "server/account/tables/PlayerRanking.h"

namespace punto::account {

std::vector<RankingModel> rankingLines(SqlSession& session, int count)
{
    std::vector<RankingModel> lines;
    for (const PlayerStats& player : topPlayers(session, count)) {
        SqlStatement& seated = session.prepare("SELECT 1 FROM seats WHERE user_id = ?");
        seated.bind(1, player.userId);
        RankingModel line;
        line.Rank = std::to_string(player.rank);
        line.UserId = player.userId;
        line.Level = std::to_string(player.level);
        line.NickName = player.nickName;
        line.Accumulated = std::to_string(player.accumulated);
        // Only the row's existence matters, so the query selects a constant and one successful
        // step() means the player is seated. A player without a seat gets an empty status. The
        // lookup runs once per listed player, so its cost grows with the length of the list.
        line.LiveStatus = seated.step() ? "Playing" : "";
        line.WinRate = player.winRate();
        line.ProfilePic = player.picture;
        lines.push_back(std::move(line));
    }
    return lines;
}

ProfileTablePlayer tableProfileOf(const PlayerStats& stats)
{
    ProfileTablePlayer profile;
    profile.CurrentRanking = std::to_string(stats.rank);
    profile.UserId = stats.userId;
    profile.Chips = std::to_string(stats.chips);
    profile.ProfilePic = stats.picture;
    profile.Level = std::to_string(stats.level);
    profile.NickName = stats.nickName;
    profile.Accumulated = std::to_string(stats.accumulated);
    profile.WinRate = stats.winRate();
    profile.TotalWins = std::to_string(stats.handsWon);
    profile.TotalLoss = std::to_string(stats.handsLost);
    return profile;
}

} // namespace punto::account
