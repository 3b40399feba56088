/*
 * Changes an account's chips and records why, keeping the stored balance equal to the sum of the
 * ledger entries. A post checks the account, then the key, then the amount, and writes the entry
 * and the new balance only when all three pass. The caller's transaction has to cover the whole
 * call, since the balance is read first and written back as a computed value. The audit recomputes
 * the sums to find accounts where the two disagree.
 */
#include "server/account/core/ChipLedger.h"

#include <array>
#include <limits>

namespace punto::account {

namespace {

// Indexed by the value of EntryKind, so the order has to follow the enum. These names are stored
// in the ledger rows: renaming one would leave older rows unrecognised.
constexpr std::array KindNames {
    std::string_view("starting-chips"), std::string_view("bet-reserved"),   std::string_view("bet-released"),
    std::string_view("hand-settled"),   std::string_view("login-reward"),   std::string_view("mission-reward"),
    std::string_view("level-bonus"),    std::string_view("storage-item"),   std::string_view("withdrawal-held"),
    std::string_view("withdrawal-returned"), std::string_view("deposit-credited"), std::string_view("operator-credit"),
};
// Compares only the count, 12 names against OperatorCredit's 11 plus one, so a new kind goes
// before OperatorCredit; two swapped names would still compile.
static_assert(KindNames.size() == static_cast<std::size_t>(EntryKind::OperatorCredit) + 1);

EntryKind kindNamed(std::string_view name)
{
    for (std::size_t i = 0; i < KindNames.size(); ++i)
        if (KindNames[i] == name)
            return static_cast<EntryKind>(i);
    // A stored name that is not in the table reads as OperatorCredit.
    return EntryKind::OperatorCredit;
}

} // namespace

std::string_view entryKindName(EntryKind kind)
{
    return KindNames.at(static_cast<std::size_t>(kind));
}

PostResult ChipLedger::post(const LedgerEntry& entry)
{
    std::optional<std::int64_t> before = balance(entry.userId);
    if (!before)
        return {Posting::NoAccount, 0};
    // Tested before the amount, so repeating a bet that used up the balance reports AlreadyPosted
    // and not NotEnoughChips.
    if (posted(entry.key))
        return {Posting::AlreadyPosted, *before};
    // Taking 50 from a balance of 30 tests 30 < 50 and is refused, while taking 30 passes and
    // leaves 0. A credit is compared with the room left below the int64 maximum, because adding
    // first could overflow; it is refused with the same outcome.
    if (entry.amount < 0 ? *before < -entry.amount : *before > std::numeric_limits<std::int64_t>::max() - entry.amount)
        return {Posting::NotEnoughChips, *before};
    std::int64_t after = *before + entry.amount;
    session_
        .prepare("INSERT INTO ledger_entries (user_id, kind, amount, reason, idempotency_key, created_at)"
                 " VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, entry.userId)
        .bind(2, entryKindName(entry.kind))
        .bind(3, entry.amount)
        .bind(4, entry.reason)
        .bind(5, entry.key)
        .bind(6, isoTime(clock_.now()))
        .run();
    session_.prepare("UPDATE accounts SET chips = ? WHERE user_id = ?").bind(1, after).bind(2, entry.userId).run();
    return {Posting::Posted, after};
}

std::optional<std::int64_t> ChipLedger::balance(std::string_view userId)
{
    SqlStatement& select = session_.prepare("SELECT chips FROM accounts WHERE user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

bool ChipLedger::posted(std::string_view key)
{
    SqlStatement& select = session_.prepare("SELECT 1 FROM ledger_entries WHERE idempotency_key = ?");
    select.bind(1, key);
    return select.step();
}

std::vector<LedgerEntry> ChipLedger::entriesOf(std::string_view userId)
{
    std::vector<LedgerEntry> entries;
    SqlStatement& select = session_.prepare(
        "SELECT kind, amount, reason, idempotency_key FROM ledger_entries WHERE user_id = ? ORDER BY entry_id");
    select.bind(1, userId);
    while (select.step())
        entries.push_back({std::string(userId), kindNamed(select.text(0)), select.integer(1), select.text(2), select.text(3)});
    return entries;
}

std::vector<ChipLedger::Mismatch> ChipLedger::audit()
{
    std::vector<Mismatch> mismatches;
    // The LEFT JOIN keeps accounts without entries, whose sum is NULL and counts as 0: 100 chips
    // with no entry are reported as 100 against 0.
    SqlStatement& select = session_.prepare(
        "SELECT a.user_id, a.chips, COALESCE(SUM(e.amount), 0) FROM accounts a"
        " LEFT JOIN ledger_entries e ON e.user_id = a.user_id"
        " GROUP BY a.user_id, a.chips HAVING a.chips <> COALESCE(SUM(e.amount), 0)");
    while (select.step())
        mismatches.push_back({select.text(0), select.integer(1), select.integer(2)});
    return mismatches;
}

} // namespace punto::account
