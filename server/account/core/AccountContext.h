#pragma once

#include "server/account/core/AccountSettings.h"
#include "server/account/core/Clock.h"
#include "server/account/core/Content.h"
#include "server/account/core/Messages.h"
#include "server/account/core/Secrets.h"
#include "server/account/storage/SqlDatabase.h"

namespace punto::account {

// What every part of the service works with; owned by AccountService, outlives every call.
struct AccountContext {
    SqlDatabase& database;
    const Clock& clock;
    const Content& content;
    const Messages& messages;
    const AccountSettings& settings;
    const PasswordHasher& passwords;
};

} // namespace punto::account
