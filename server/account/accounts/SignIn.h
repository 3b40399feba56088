#pragma once

#include "client/net/records/Register.h"
#include "server/account/core/AccountContext.h"
#include "server/account/rpc/RpcAnswer.h"

#include <string>

namespace punto::account {

// Signing a connection in: with the login name and password, or automatically from the
// device the account was bound to last. Either way the answer marks the connection as the
// player's (RpcAnswer::signedInUser), which the realtime service then vouches for.
class SignIn {
public:
    explicit SignIn(AccountContext& context) : context_(context) { }

    // A "createuserprofile" of type "Login". An unknown name and a wrong password take the
    // same time and get the same answer, so the answer tells nobody which names exist.
    RpcAnswer withPassword(const Register& form) const;
    // A "getuserprofile" from a connection that has not signed in. Anything but the bound
    // device is "other_device", also for an id that names no account.
    RpcAnswer fromDevice(const std::string& userId, const std::string& deviceId) const;

private:
    AccountContext& context_;
};

} // namespace punto::account
