#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

// What a change of chips is for.
enum class EntryKind {
    StartingChips,
    BetReserved,
    BetReleased,
    HandSettled,
    LoginReward,
    MissionReward,
    LevelBonus,
    StorageItem,
    WithdrawalHeld,
    WithdrawalReturned,
    DepositCredited,
    OperatorCredit,
};

std::string_view entryKindName(EntryKind kind);

struct LedgerEntry {
    std::string userId;
    EntryKind kind = EntryKind::OperatorCredit;
    std::int64_t amount = 0; // negative takes chips away
    std::string reason;
    // What the change is for, e.g. "bet:<bet id>", "hand:<shoe>:<hand>:<seat>",
    // "login-reward:<user>:<day>", "level:<user>:<level id>". One change per key, ever.
    std::string key;
};

enum class Posting {
    Posted,
    AlreadyPosted,  // the key was used before: nothing changed
    NotEnoughChips, // the balance would go below zero: nothing changed
    NoAccount,
};

struct PostResult {
    Posting outcome = Posting::NoAccount;
    std::int64_t balance = 0; // after the call
};

// The chips ledger, inside the caller's transaction: every change of an account's chips is an
// entry here, written together with the balance it leads to.
class ChipLedger {
public:
    ChipLedger(SqlSession& session, const Clock& clock) : session_(session), clock_(clock) { }

    PostResult post(const LedgerEntry& entry);
    std::optional<std::int64_t> balance(std::string_view userId);
    bool posted(std::string_view key);
    std::vector<LedgerEntry> entriesOf(std::string_view userId);

    // Accounts whose balance is not the sum of their entries (none, unless something wrote
    // chips past the ledger).
    struct Mismatch {
        std::string userId;
        std::int64_t balance = 0;
        std::int64_t entries = 0;
    };
    std::vector<Mismatch> audit();

private:
    SqlSession& session_;
    const Clock& clock_;
};

} // namespace punto::account
