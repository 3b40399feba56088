#include "server/account/accounts/Registration.h"

#include "server/account/accounts/AccountStore.h"
#include "server/account/accounts/ProfileReader.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/InputRules.h"

namespace punto::account {

namespace {

// A unique key can also be hit by the random user id of a registration running at the same
// time on another connection of the database; a few fresh ids settle that.
constexpr int InsertTries = 3;

} // namespace

RpcAnswer Registration::create(const Register& form) const
{
    std::string password = form.Password.value_or("");
    if (!rules::newUserName(form.UserName.value_or("")))
        throw Refusal(message::UserNameRule, "the login name is not 4 to 16 characters");
    if (!rules::nickName(form.NickName.value_or("")))
        throw Refusal(message::NickNameRule, "the nickname is not 4 to 30 characters");
    if (!rules::newMobile(form.MobileNo.value_or("")))
        throw Refusal(message::MobileRule, "the mobile number is shorter than 10 characters");
    if (!rules::newPassword(password))
        throw Refusal(message::PasswordRule, "the password is not 5 to 16 characters");

    NewAccount account;
    account.userName = rules::trimmed(form.UserName.value_or(""));
    account.nickName = rules::trimmed(form.NickName.value_or(""));
    account.mobileNo = rules::trimmed(form.MobileNo.value_or(""));
    account.affiliationCode = rules::trimmed(form.AfflicationCode.value_or(""));
    account.device =
        DeviceBinding::of(context_.settings.deviceKey, form.DeviceId.value_or(""), form.DeviceType.value_or(""));
    // Hashed before the transaction: it takes a tenth of a second.
    account.passwordHash = context_.passwords.hash(password);

    // The name is not looked up first: the UNIQUE key is the one check, so that two
    // registrations of one name racing each other end the same way as two in a row.
    for (int attempt = 1;; ++attempt) {
        try {
            Profile profile = context_.database.transaction([&](SqlSession& session) {
                AccountStore store(session);
                std::string userId = store.freshUserId();
                store.insert(userId, account, isoTime(context_.clock.now()));
                gift_.give(session, context_.clock, userId);
                return ProfileReader(session).require(userId, message::ServiceError);
            });
            return signedInAnswer(message::Registered, profile);
        } catch (const SqlError& error) {
            if (error.kind() != SqlError::Kind::Constraint)
                throw;
            std::string key = AccountStore::nameKey(account.userName);
            if (context_.database.transaction([&](SqlSession& session) { return AccountStore(session).nameTaken(key); }))
                throw Refusal(message::NameTaken, "the login name is taken");
            if (attempt == InsertTries)
                throw;
        }
    }
}

} // namespace punto::account
