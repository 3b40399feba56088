#pragma once

#include "client/net/records/Register.h"
#include "server/account/accounts/WelcomeGift.h"
#include "server/account/core/AccountContext.h"
#include "server/account/rpc/RpcAnswer.h"

#include <utility>

namespace punto::account {

// A new account from a "createuserprofile" of type "UserId": checked by the registration
// rules, stored with its welcome gift in one transaction, and signed in.
class Registration {
public:
    Registration(AccountContext& context, WelcomeGift gift) : context_(context), gift_(std::move(gift)) { }

    RpcAnswer create(const Register& form) const;

private:
    AccountContext& context_;
    WelcomeGift gift_;
};

} // namespace punto::account
