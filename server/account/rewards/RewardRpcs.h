#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/core/Content.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcRouter.h"

#include <vector>

namespace punto::account {

// Daily rewards, storage and the shop: "getdailymission", "collectloginreward",
// "getstoragelist", "recievestorage", "removestorage", "getshoplist".
void addRewardRpcs(RpcRouter& router, AccountContext& context);

// content/daily.json into login_rewards and missions, content/shop.json into shop_offers
// (prices in cents).
std::vector<SeedStep> rewardSeeds(const Content& content);

} // namespace punto::account
