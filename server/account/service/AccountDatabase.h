#pragma once

#include "server/account/storage/SqliteDatabase.h"

#include <filesystem>
#include <memory>

namespace punto::account {

// The service's database in its data directory ("accounts.sqlite3"), made when missing and
// brought to the newest schema. Throws std::runtime_error naming what went wrong.
std::unique_ptr<SqliteDatabase> openAccountDatabase(const std::filesystem::path& dataDirectory);

// Where the service keeps its data unless told otherwise: $XDG_DATA_HOME/punto/account, or
// ~/.local/share/punto/account.
std::filesystem::path defaultAccountDataDirectory();

} // namespace punto::account
