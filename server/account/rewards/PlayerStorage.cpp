/*
 * Lists a player's stored items, credits them and hides them again. Each item goes through two
 * flags in its row: `received`, set once its price is in the ledger, and `removed`, which takes it
 * out of every query here. receive and remove both start from item(), which finds a row only for
 * its owner, and then change that row by its id.
 */
#include "server/account/rewards/PlayerStorage.h"

#include "server/account/core/ChipLedger.h"
#include "server/account/core/StoredTime.h"

#include <algorithm>
#include <stdexcept>

namespace punto::account {

namespace {

constexpr std::string_view ItemColumns =
    "SELECT storage_id, item_name, deposit_bonus, price, expires_at, received FROM storage_items";

// Reads by position, so the order here must match the columns of ItemColumns.
StoredItem itemOf(const SqlStatement& row)
{
    return {row.integer(0), row.text(1), row.text(2), row.integer(3), storedTime(row.text(4)), row.integer(5) != 0};
}

std::string counted(std::int64_t count, const char* unit)
{
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

} // namespace

// Rounds down to the largest unit that fits: 47 hours read "1 day", 90 minutes "1 hour".
std::string timeLeftText(Clock::TimePoint::duration left)
{
    using namespace std::chrono;
    if (left <= Clock::TimePoint::duration::zero())
        return "expired";
    if (left >= days(1))
        return counted(duration_cast<days>(left).count(), "day");
    if (left >= hours(1))
        return counted(duration_cast<hours>(left).count(), "hour");
    // The last minute still counts as one rather than showing "0 minutes".
    return counted(std::max<std::int64_t>(1, duration_cast<minutes>(left).count()), "minute");
}

std::vector<StoredItem> PlayerStorage::items(const std::string& userId)
{
    // Received and expired items are listed as well; only removed ones are left out.
    SqlStatement& select =
        session_.prepare(std::string(ItemColumns) + " WHERE user_id = ? AND removed = 0 ORDER BY storage_id");
    select.bind(1, userId);
    std::vector<StoredItem> found;
    while (select.step())
        found.push_back(itemOf(select));
    return found;
}

// The ownership check for receive and remove: another player's item looks the same as a missing
// one.
std::optional<StoredItem> PlayerStorage::item(const std::string& userId, std::int64_t storageId)
{
    SqlStatement& select =
        session_.prepare(std::string(ItemColumns) + " WHERE storage_id = ? AND user_id = ? AND removed = 0");
    select.bind(1, storageId).bind(2, userId);
    if (!select.step())
        return std::nullopt;
    return itemOf(select);
}

PlayerStorage::Outcome PlayerStorage::receive(const std::string& userId, std::int64_t storageId)
{
    std::optional<StoredItem> found = item(userId, storageId);
    if (!found)
        return Outcome::NoSuchItem;
    // Comes before the expiry test, so an item received in time still answers AlreadyReceived
    // after it has expired.
    if (found->received)
        return Outcome::AlreadyReceived;
    if (!found->expiresAt || *found->expiresAt <= clock_.now())
        return Outcome::NoSuchItem;
    // An item worth nothing is only marked: the ledger keeps changes of chips.
    if (found->price > 0) {
        std::string id = std::to_string(storageId);
        PostResult posted =
            ChipLedger(session_, clock_).post({userId, EntryKind::StorageItem, found->price, found->name, "storage:" + id});
        // AlreadyPosted is let through: the ledger key names the item, so its chips are already
        // credited and only the mark below is left to set.
        if (posted.outcome == Posting::NoAccount || posted.outcome == Posting::NotEnoughChips)
            throw std::runtime_error("storage item " + id + " could not be credited");
    }
    session_.prepare("UPDATE storage_items SET received = 1 WHERE storage_id = ?").bind(1, storageId).run();
    return Outcome::Done;
}

PlayerStorage::Outcome PlayerStorage::remove(const std::string& userId, std::int64_t storageId)
{
    std::optional<StoredItem> found = item(userId, storageId);
    if (!found)
        return Outcome::NoSuchItem;
    if (!found->received)
        return Outcome::NotReceived;
    // The row stays in the table with its flag set, and no expiry is looked at, so a received item
    // can be removed at any time.
    session_.prepare("UPDATE storage_items SET removed = 1 WHERE storage_id = ?").bind(1, storageId).run();
    return Outcome::Done;
}

} // namespace punto::account
