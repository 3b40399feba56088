/*
 * Applies a profile update as one transaction: load the account, find which members differ, check
 * only those, write the merged row and read the profile back for the answer. A broken rule throws
 * a Refusal before the write is reached. The accepted avatar names are fixed when the editor is
 * built, so update changes no state of its own.
 */
#include "server/account/accounts/ProfileEditor.h"

#include "server/account/accounts/AccountStore.h"
#include "server/account/accounts/ProfileReader.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/InputRules.h"

#include <optional>
#include <stdexcept>

namespace punto::account {

namespace {

// The sent value when it differs from the stored one; none when it changes nothing.
std::optional<std::string> changed(const RequestBody& body, std::string_view key, const std::string& stored)
{
    std::optional<std::string> sent = body.text(key);
    if (!sent || *sent == stored)
        return std::nullopt;
    return sent;
}

// No value means no change and passes. Sending "" over a stored "Kim" is refused, while "" over a
// stored "" never gets here as a change.
void requireFilled(const std::optional<std::string>& value, std::string_view refusal, const char* what)
{
    if (value && rules::trimmed(*value).empty())
        throw Refusal(refusal, std::string("the ") + what + " is empty");
}

} // namespace

RpcAnswer ProfileEditor::update(const RpcCall& call) const
{
    RequestBody body(call.data, {"NickName", "UserId", "ProfilePic", "AHName", "BankName", "ACNo"});
    std::string userId = signedInUser(call, body);
    Profile profile = context_.database.transaction([&](SqlSession& session) {
        AccountStore store(session);
        std::optional<StoredAccount> account = store.find(userId);
        if (!account)
            throw Refusal(message::NotSignedIn, "the vouched account does not exist");

        // Compared with the row read in this same transaction. A stored three-character nickname
        // sent back unchanged yields none here and skips the length rule below.
        std::optional<std::string> nickName = changed(body, "NickName", account->nickName);
        std::optional<std::string> holder = changed(body, "AHName", account->bankHolder);
        std::optional<std::string> bankName = changed(body, "BankName", account->bankName);
        std::optional<std::string> accountNo = changed(body, "ACNo", account->bankAccountNo);
        std::optional<std::string> picture = changed(body, "ProfilePic", account->picture);

        // The profile dialog counts the nickname and the account number as typed.
        if (nickName) {
            std::size_t length = rules::characters(*nickName);
            // Both ends are allowed: 4 and 30 characters pass, 3 and 31 do not. An emptied
            // nickname has length 0 and is refused here, so it needs no requireFilled.
            if (length < 4 || length > 30)
                throw Refusal(message::NickNameRule, "the nickname is not 4 to 30 characters");
        }
        requireFilled(holder, message::AccountHolderEmpty, "account holder");
        requireFilled(bankName, message::BankNameEmpty, "bank name");
        requireFilled(accountNo, message::AccountNoEmpty, "account number");
        // Comes after the empty check, so a blank account number is reported as empty and not as
        // having the wrong length.
        if (accountNo && !rules::accountNumberLength(*accountNo))
            throw Refusal(message::AccountNoLength, "the account number is not 7 to 20 characters");
        if (picture && avatars_.count(*picture) == 0)
            throw Refusal(message::AvatarUnknown, "no avatar named \"" + *picture + "\"");

        // Starts from the stored row because updateProfile writes every editable column; members
        // that did not change keep their stored value.
        StoredAccount updated = *account;
        updated.nickName = nickName.value_or(account->nickName);
        updated.bankHolder = holder.value_or(account->bankHolder);
        updated.bankName = bankName.value_or(account->bankName);
        updated.bankAccountNo = accountNo.value_or(account->bankAccountNo);
        updated.picture = picture.value_or(account->picture);
        store.updateProfile(updated);
        // Read through the same session after the write, so the answer shows the profile as just
        // updated.
        return ProfileReader(session).require(userId, message::NotSignedIn);
    });
    return profileAnswer(message::ProfileUpdated, profile);
}

std::set<std::string> ProfileEditor::knownAvatars(const Content& content)
{
    // Entries that are not strings are skipped and duplicates merge in the set. A missing or
    // mistyped "avatars" list leaves the set empty and ends in the same error as an empty list,
    // since no picture change could pass without names.
    nlohmann::json file = content.json("avatars.json");
    std::set<std::string> names;
    if (file.is_object() && file.contains("avatars") && file["avatars"].is_array())
        for (const nlohmann::json& name : file["avatars"])
            if (name.is_string())
                names.insert(name.get<std::string>());
    if (names.empty())
        throw std::runtime_error("content file \"avatars.json\" names no avatar");
    return names;
}

} // namespace punto::account
