/*
 * Checks who is calling, by password or by device, and answers with the player's profile and a
 * signed-in connection. The password path uses two transactions with the slow hash between them:
 * one fetches the credentials, the other binds the device and reads the profile. The device path
 * needs no slow hash and does its work in one transaction.
 */
#include "server/account/accounts/SignIn.h"

#include "server/account/accounts/AccountStore.h"
#include "server/account/accounts/ProfileReader.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/InputRules.h"

namespace punto::account {

RpcAnswer SignIn::withPassword(const Register& form) const
{
    std::string userName = form.UserName.value_or("");
    std::string password = form.Password.value_or("");
    if (!rules::signInUserName(userName))
        throw Refusal(message::UserNameRule, "the login name is not 4 to 30 characters");
    if (!rules::signInPassword(password))
        throw Refusal(message::PasswordRule, "the password is not 5 to 30 characters");

    std::string key = AccountStore::nameKey(userName);
    std::optional<Credentials> found =
        context_.database.transaction([&](SqlSession& session) { return AccountStore(session).credentials(key); });
    // The hash takes a tenth of a second on purpose: it runs outside any transaction, so
    // that a sign-in never holds the database while it computes.
    if (!found) {
        // Without this call an unknown name would be refused at once, and the missing delay would
        // show which names exist.
        context_.passwords.verifyNothing(password);
        throw Refusal(message::BadCredentials, "no account of that name");
    }
    if (!context_.passwords.verify(found->passwordHash, password))
        throw Refusal(message::BadCredentials, "wrong password for " + found->userId);

    // May come back empty; the sign-in then still succeeds and leaves the account's device binding
    // as it was.
    std::optional<DeviceBinding> device =
        DeviceBinding::of(context_.settings.deviceKey, form.DeviceId.value_or(""), form.DeviceType.value_or(""));
    Profile profile = context_.database.transaction([&](SqlSession& session) {
        // Binding waits until the password has been verified, so a failed attempt cannot move the
        // account to another device.
        if (device)
            AccountStore(session).bindDevice(found->userId, *device);
        // The credentials came from an earlier transaction, so the account may be gone by now;
        // that ends like a wrong password.
        return ProfileReader(session).require(found->userId, message::BadCredentials);
    });
    return signedInAnswer(message::SignedIn, profile);
}

RpcAnswer SignIn::fromDevice(const std::string& userId, const std::string& deviceId) const
{
    if (deviceId.empty())
        throw Refusal(message::OtherDevice, "no device id");
    std::string hash = deviceHash(context_.settings.deviceKey, deviceId);
    Profile profile = context_.database.transaction([&](SqlSession& session) {
        std::optional<StoredAccount> account = AccountStore(session).find(userId);
        // An empty stored hash means there is no device to compare with, so such an account has to
        // sign in by password.
        if (!account || account->deviceHash.empty() || account->deviceHash != hash)
            throw Refusal(message::OtherDevice, "not the device bound to the account");
        return ProfileReader(session).require(userId, message::OtherDevice);
    });
    return signedInAnswer(message::SignedIn, profile);
}

} // namespace punto::account
