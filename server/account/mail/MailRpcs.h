#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/rpc/RpcRouter.h"

namespace punto::account {

// The mailbox: "getemails", "reademail", "deleteemail". Mails are put in by deliverMail
// (core/Mailbox.h); a player sees, reads and deletes only his own.
void addMailRpcs(RpcRouter& router, AccountContext& context);

} // namespace punto::account
