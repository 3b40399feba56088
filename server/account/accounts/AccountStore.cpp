/*
 * Reads and writes account rows through the session it is given, so several calls can form one
 * transaction of the caller. Lookups by login name go through a folded key, which insert derives
 * itself and which callers of the lookups pass in ready made. For a new account, freshUserId
 * proposes an id and insert stores it; neither that check nor nameTaken reserves anything, so the
 * table's constraints have the last word.
 */
#include "server/account/accounts/AccountStore.h"

#include "server/account/core/Secrets.h"
#include "server/account/rpc/InputRules.h"

#include <cstdint>
#include <stdexcept>

namespace punto::account {

namespace {

constexpr int UserIdDigits = 10;
constexpr std::uint64_t UserIdRange = 10'000'000'000ULL;
// Ten digits leave room for ten billion ids; a free one is found long before this many tries
// unless the space is nearly full, which is a fault worth failing on.
constexpr int UserIdTries = 32;

// Returns exactly ten digits, leading zeros included: a folded value of 42 becomes "0000000042".
std::string randomDigits()
{
    // 64 random bits folded into ten digits; the bias of the fold is below one in a billion.
    std::uint64_t value = std::stoull(randomToken(8), nullptr, 16) % UserIdRange;
    std::string digits = std::to_string(value);
    // The remainder is below UserIdRange and so has at most ten digits; without that bound the
    // unsigned subtraction could wrap around. UserIdDigits and UserIdRange must change together.
    return std::string(UserIdDigits - digits.size(), '0') + digits;
}

} // namespace

// Example: " Anna " and "ANNA" both give "anna". Changing the folding would cut stored keys off
// from the names that produced them.
std::string AccountStore::nameKey(std::string_view userName)
{
    std::string key = rules::trimmed(userName);
    // Only ASCII letters fold: bytes of multi-byte characters are left as they are, so a
    // UTF-8 name stays valid.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Expects a key made by nameKey; nothing is folded here, so a name as typed could miss its row.
std::optional<Credentials> AccountStore::credentials(std::string_view nameKey)
{
    SqlStatement& select = session_.prepare("SELECT user_id, password_hash FROM accounts WHERE user_name_key = ?");
    select.bind(1, nameKey);
    if (!select.step())
        return std::nullopt;
    return Credentials{select.text(0), select.text(1)};
}

std::optional<StoredAccount> AccountStore::find(std::string_view userId)
{
    SqlStatement& select = session_.prepare("SELECT user_id, nick_name, picture, bank_holder, bank_name, bank_account_no,"
                                            " device_hash FROM accounts WHERE user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return std::nullopt;
    // The values fill the struct by position, so the column order of the SELECT must match the
    // member order of StoredAccount. Result columns count from 0, bound parameters from 1.
    return StoredAccount{select.text(0), select.text(1), select.text(2), select.text(3),
                         select.text(4), select.text(5), select.text(6)};
}

bool AccountStore::nameTaken(std::string_view nameKey)
{
    SqlStatement& select = session_.prepare("SELECT 1 FROM accounts WHERE user_name_key = ?");
    select.bind(1, nameKey);
    return select.step();
}

// An id that is already in use costs one try and a new draw; after UserIdTries failures the call
// throws instead of looping on.
std::string AccountStore::freshUserId()
{
    for (int attempt = 0; attempt < UserIdTries; ++attempt) {
        std::string candidate = "P" + randomDigits();
        SqlStatement& select = session_.prepare("SELECT 1 FROM accounts WHERE user_id = ?");
        select.bind(1, candidate);
        if (!select.step())
            return candidate;
    }
    throw std::runtime_error("no free user id found");
}

void AccountStore::insert(const std::string& userId, const NewAccount& account, const std::string& createdAt)
{
    // The name key is computed here from the same user name that is stored, so the two columns
    // cannot disagree. A new account starts with picture "1", and without a device both device
    // columns hold empty text, not NULL.
    session_
        .prepare("INSERT INTO accounts (user_id, user_name, user_name_key, nick_name, mobile_no, affiliation_code,"
                 " picture, password_hash, device_hash, device_type, created_at)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, userId)
        .bind(2, account.userName)
        .bind(3, nameKey(account.userName))
        .bind(4, account.nickName)
        .bind(5, account.mobileNo)
        .bind(6, account.affiliationCode)
        .bind(7, "1")
        .bind(8, account.passwordHash)
        .bind(9, account.device ? account.device->hash : std::string())
        .bind(10, account.device ? account.device->type : std::string())
        .bind(11, createdAt)
        .run();
}

// Overwrites the previous binding, so an account has one device at a time.
void AccountStore::bindDevice(const std::string& userId, const DeviceBinding& device)
{
    session_.prepare("UPDATE accounts SET device_hash = ?, device_type = ? WHERE user_id = ?")
        .bind(1, device.hash)
        .bind(2, device.type)
        .bind(3, userId)
        .run();
}

// Writes all five columns whether or not they changed, so pass an account loaded with find and
// then edited; a blank member would erase the stored value. The device hash in the struct is
// ignored here.
void AccountStore::updateProfile(const StoredAccount& account)
{
    session_
        .prepare("UPDATE accounts SET nick_name = ?, picture = ?, bank_holder = ?, bank_name = ?, bank_account_no = ?"
                 " WHERE user_id = ?")
        .bind(1, account.nickName)
        .bind(2, account.picture)
        .bind(3, account.bankHolder)
        .bind(4, account.bankName)
        .bind(5, account.bankAccountNo)
        .bind(6, account.userId)
        .run();
}

} // namespace punto::account
