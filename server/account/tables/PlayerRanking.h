#pragma once

#include "client/net/records/ProfileTablePlayer.h"
#include "client/net/records/RankingModel.h"
#include "server/account/core/PlayerStats.h"
#include "server/account/storage/SqlSession.h"

#include <string_view>
#include <vector>

namespace punto::account {

// The first `count` lines of the ranking; a player who sits at a table now is "Playing".
std::vector<RankingModel> rankingLines(SqlSession& session, int count);
// What the table's profile popup shows of a player.
ProfileTablePlayer tableProfileOf(const PlayerStats& stats);

} // namespace punto::account
