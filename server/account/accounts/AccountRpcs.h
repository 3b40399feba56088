#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/core/Content.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcRouter.h"

namespace punto::account {

// Signing in, registering and the player's profile: "createuserprofile", "getuserprofile",
// "getuserdata", "updateuserprofile", and the password recovery "forgetpassword". The
// operator answers recovery requests through RecoveryDesk.
// Throws std::runtime_error when the content it reads (welcome.json, avatars.json) is broken.
void addAccountRpcs(RpcRouter& router, AccountContext& context);

// content/recovery.json into service_state "recovery" (JSON), read by "forgetpassword".
SeedStep recoverySeed(const Content& content);

} // namespace punto::account
