#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace punto::account {

struct StoredItem {
    std::int64_t id = 0;
    std::string name;
    std::string depositBonus;
    std::int64_t price = 0; // chips credited on receipt
    std::optional<Clock::TimePoint> expiresAt; // none: a stored time that does not read, taken as expired
    bool received = false;
};

// The items kept for a player (storage_items), inside the caller's transaction. Receiving an
// item credits its price once; only a received item may be removed.
class PlayerStorage {
public:
    PlayerStorage(SqlSession& session, const Clock& clock) : session_(session), clock_(clock) { }

    // His items not removed, oldest first.
    std::vector<StoredItem> items(const std::string& userId);

    enum class Outcome { Done, NoSuchItem, AlreadyReceived, NotReceived };
    // An item that is not his, removed or expired is no such item.
    Outcome receive(const std::string& userId, std::int64_t storageId);
    Outcome remove(const std::string& userId, std::int64_t storageId);

private:
    std::optional<StoredItem> item(const std::string& userId, std::int64_t storageId);

    SqlSession& session_;
    const Clock& clock_;
};

// What is left of an item's time, as the storage list shows it: "6 days", "5 hours",
// "12 minutes", or "expired".
std::string timeLeftText(Clock::TimePoint::duration left);

} // namespace punto::account
