/*
 * Opens the account database and picks the directory it lives in by default. Opening makes the
 * directory, then the database object, then runs the migrations, so a caller receives a database
 * whose schema is already up to date. The caller owns the result.
 */
#include "server/account/service/AccountDatabase.h"

#include "server/account/storage/BuiltInMigrations.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <stdexcept>

namespace punto::account {

std::unique_ptr<SqliteDatabase> openAccountDatabase(const std::filesystem::path& dataDirectory)
{
    if (dataDirectory.empty())
        throw std::runtime_error("the account service needs a data directory");
    // The error_code form keeps the library from throwing its own exception, so the message below
    // can name the directory.
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error)
        throw std::runtime_error("cannot make the data directory " + dataDirectory.string() + ": " + error.message());
    auto database = std::make_unique<SqliteDatabase>(dataDirectory / "accounts.sqlite3");
    std::vector<int> applied = migrate(*database, sqliteMigrations());
    if (!applied.empty())
        spdlog::info("account service: schema brought up to step {} in {}", applied.back(), dataDirectory.string());
    return database;
}

std::filesystem::path defaultAccountDataDirectory()
{
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "punto" / "account";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "punto" / "account";
    return std::filesystem::current_path() / "punto-data" / "account";
}

} // namespace punto::account
