/*
 * Runs first-start steps in order, each guarded by a row in service_state that marks it as done.
 */
#include "server/account/core/Seeding.h"

namespace punto::account {

std::vector<std::string> seed(SqlDatabase& database, const std::vector<SeedStep>& steps)
{
    std::vector<std::string> done;
    for (const SeedStep& step : steps) {
        bool ran = database.transaction([&](SqlSession& session) {
            // The key holds the step's name, so a renamed step counts as new and runs again.
            std::string key = "seeded:" + step.name;
            SqlStatement& seen = session.prepare("SELECT 1 FROM service_state WHERE name = ?");
            seen.bind(1, key);
            if (seen.step())
                return false;
            step.write(session);
            // Marked only after write returns, so a step that throws is not recorded.
            session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, key).bind(2, "yes").run();
            return true;
        });
        if (ran)
            done.push_back(step.name);
    }
    return done;
}

} // namespace punto::account
