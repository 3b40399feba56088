/*
 * Turns the SQL texts compiled into the program into the ordered list of schema steps, with names
 * checked and sorted by migrationsFromFiles.
 */
#include "server/account/storage/BuiltInMigrations.h"

#include "punto/account/embedded/sqliteMigrationFiles.h"

#include <map>
#include <string>
#include <string_view>

namespace punto::account {

std::vector<Migration> sqliteMigrations()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [path, text] : embedded::sqliteMigrationFiles())
        files.emplace_back(path, std::string(text));
    return migrationsFromFiles(files);
}

} // namespace punto::account
