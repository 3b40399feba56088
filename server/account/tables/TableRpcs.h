#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/core/Content.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcRouter.h"

#include <vector>

namespace punto::account {

// The lobby's table list and table descriptions, the player's current table (to rejoin it),
// the ranking, and the levels with their bonuses: getlobbytables, gettableinfo,
// usercurrenttable, getrankinglist, getuserlevel, collectuserlevel.
void addTableRpcs(RpcRouter& router, AccountContext& context);

// content/leagues.json -> leagues and game_tables; content/levels.json -> levels.
std::vector<SeedStep> tableSeeds(const Content& content);

} // namespace punto::account
