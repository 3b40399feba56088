#pragma once

#include "server/account/accounts/DeviceBinding.h"
#include "server/account/storage/SqlSession.h"

#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// What the sign-in needs of an account found by its login name.
struct Credentials {
    std::string userId;
    std::string passwordHash;
};

// The editable part of an account and the device it is bound to.
struct StoredAccount {
    std::string userId;
    std::string nickName;
    std::string picture;
    std::string bankHolder;
    std::string bankName;
    std::string bankAccountNo;
    std::string deviceHash;
};

struct NewAccount {
    std::string userName; // trimmed
    std::string nickName; // trimmed
    std::string mobileNo; // trimmed
    std::string affiliationCode;
    std::string passwordHash;
    std::optional<DeviceBinding> device;
};

// The SQL of the accounts table, inside the caller's transaction. Chips are not written here:
// they belong to the ledger.
class AccountStore {
public:
    explicit AccountStore(SqlSession& session) : session_(session) { }

    // The login name as the unique key compares it: trimmed, ASCII letters in lower case.
    static std::string nameKey(std::string_view userName);

    std::optional<Credentials> credentials(std::string_view nameKey);
    std::optional<StoredAccount> find(std::string_view userId);
    bool nameTaken(std::string_view nameKey);

    // A user id no account has yet: "P" and ten random digits.
    std::string freshUserId();
    // Throws SqlError of kind Constraint when the name key (or the id) is taken.
    void insert(const std::string& userId, const NewAccount& account, const std::string& createdAt);

    void bindDevice(const std::string& userId, const DeviceBinding& device);
    void updateProfile(const StoredAccount& account);

private:
    SqlSession& session_;
};

} // namespace punto::account
