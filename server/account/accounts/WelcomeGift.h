#pragma once

#include "server/account/core/Clock.h"
#include "server/account/core/Content.h"
#include "server/account/core/Mailbox.h"
#include "server/account/storage/SqlSession.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace punto::account {

// What a new account starts with (content/welcome.json): its chips, a welcome mail and
// items waiting in its storage.
struct WelcomeGift {
    struct Item {
        std::string itemName;
        std::string depositBonus;
        std::int64_t price = 0;
        std::chrono::hours validFor {0};
    };

    std::int64_t startingChips = 0;
    MailText mail;
    std::vector<Item> storageItems;

    // Throws std::runtime_error naming the file and the member when welcome.json is not of
    // this shape, so that a broken file stops the service at start rather than at the
    // first registration.
    static WelcomeGift fromContent(const Content& content);

    // Inside the new account's transaction. The chips are posted under the key
    // "starting-chips:<user>": an account gets them once, whatever happens later.
    void give(SqlSession& session, const Clock& clock, const std::string& userId) const;
};

} // namespace punto::account
