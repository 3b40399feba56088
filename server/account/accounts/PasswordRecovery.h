#pragma once

#include "server/account/accounts/RecoveryDesk.h"
#include "server/account/core/AccountContext.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcAnswer.h"
#include "server/account/rpc/RpcCall.h"

namespace punto::account {

// "forgetpassword", asked without signing in. The dialog shows the answer's Data (a
// ForgotModel: the recovery texts and the contact) whatever the Status, so every answer,
// a refusal too, carries it. A well-formed number is filed for an operator, and the answer
// is the same whether or not an account has that number.
class PasswordRecovery {
public:
    explicit PasswordRecovery(AccountContext& context) : context_(context), desk_(context.database, context.clock) { }

    RpcAnswer ask(const RpcCall& call);

    // content/recovery.json into service_state "recovery" (JSON), where an operator may
    // change it.
    static SeedStep seed(const Content& content);

private:
    AccountContext& context_;
    RecoveryDesk desk_;
};

} // namespace punto::account
