#pragma once

#include "server/account/storage/SqlDatabase.h"

#include <string>
#include <vector>

namespace punto::account {

// One numbered step of the schema, from a file named "<number>_<what>.sql".
struct Migration {
    int number = 0;
    std::string name;
    std::string script;
};

// Reads the steps from (file name, contents) pairs; throws std::invalid_argument for a name
// without a number or for two steps with one number.
std::vector<Migration> migrationsFromFiles(const std::vector<std::pair<std::string, std::string>>& files);

// Brings the database to the newest schema: applies, in number order, every step it has not
// had yet, each in a transaction of its own with its record in "schema_migrations". Answers
// the steps applied. A database newer than this program (a step number it does not know) is
// refused, so an old binary never writes to a schema it does not understand.
std::vector<int> migrate(SqlDatabase& database, const std::vector<Migration>& migrations);

} // namespace punto::account
