#pragma once

#include "server/account/storage/SqlDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace punto::account {

// Content written into the database on first start. Each step runs once in the database's
// life, in a transaction of its own that also records that it ran; a later start skips it,
// so an operator's changes to seeded rows stay.
struct SeedStep {
    std::string name;
    std::function<void(SqlSession&)> write;
};

// Runs the steps not run before, in the order given; answers their names.
std::vector<std::string> seed(SqlDatabase& database, const std::vector<SeedStep>& steps);

} // namespace punto::account
