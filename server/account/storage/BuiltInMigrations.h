#pragma once

#include "server/account/storage/Migrations.h"

#include <vector>

namespace punto::account {

// The schema steps of migrations/sqlite, built into the program.
std::vector<Migration> sqliteMigrations();

} // namespace punto::account
