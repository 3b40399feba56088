#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/core/Content.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcRouter.h"

namespace punto::account {

// Deposits, withdrawals, the house's banking details and the player's history:
// "createdepositinformation", "createwithdrawlinformation", "getbankinginformation",
// "getcareerdata". The operator answers the requests through MoneyDesk.
void addMoneyRpcs(RpcRouter& router, AccountContext& context);

// content/banking.json into service_state "banking" (JSON), where an operator may change it.
SeedStep bankingSeed(const Content& content);

} // namespace punto::account
