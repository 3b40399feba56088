/*
 * Turns named SQL files into an ordered list of schema steps and applies those a database lacks.
 * migrationsFromFiles checks the names and sorts by number; migrate takes its list in the order
 * given, so it relies on that sorting. The schema_migrations table carries the state between runs:
 * migrate reads it first, refuses versions it does not know, then runs each missing step. A second
 * run over the same list therefore applies nothing and returns an empty vector.
 */
#include "server/account/storage/Migrations.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

namespace punto::account {

std::vector<Migration> migrationsFromFiles(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<Migration> migrations;
    std::set<int> numbers;
    for (const auto& [path, contents] : files) {
        // With no slash in the path, npos + 1 wraps to 0 and the whole path is the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        int number = 0;
        // Parsing stops at the first non-digit: "0012_seats.sql" gives 12 with end at the
        // underscore. For a name of digits alone, end points at the string's terminating null,
        // which fails the underscore test.
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (error != std::errc() || end == name.data() || *end != '_' || number <= 0 || !name.ends_with(".sql"))
            throw std::invalid_argument("migration file \"" + path + "\" is not named <number>_<what>.sql");
        // Values are compared, not spellings: "1_a.sql" and "01_b.sql" clash.
        if (!numbers.insert(number).second)
            throw std::invalid_argument("two migration files have the number " + std::to_string(number));
        migrations.push_back({number, name, contents});
    }
    std::sort(migrations.begin(), migrations.end(), [](const Migration& a, const Migration& b) { return a.number < b.number; });
    return migrations;
}

std::vector<int> migrate(SqlDatabase& database, const std::vector<Migration>& migrations)
{
    std::set<int> applied = database.transaction([](SqlSession& session) {
        session.executeScript("CREATE TABLE IF NOT EXISTS schema_migrations ("
                              " version INTEGER PRIMARY KEY,"
                              " name TEXT NOT NULL)");
        std::set<int> versions;
        SqlStatement& select = session.prepare("SELECT version FROM schema_migrations");
        while (select.step())
            versions.insert(static_cast<int>(select.integer(0)));
        return versions;
    });
    std::set<int> known;
    for (const Migration& migration : migrations)
        known.insert(migration.number);
    // Checked before the first step runs, so a refused database gets no schema step.
    for (int version : applied)
        if (!known.count(version))
            throw std::runtime_error("the database has schema step " + std::to_string(version)
                                     + ", which this program does not know: it is newer than this program");

    std::vector<int> done;
    for (const Migration& migration : migrations) {
        if (applied.count(migration.number))
            continue;
        // The step and its record commit together: a step that fails leaves no trace.
        database.transaction([&](SqlSession& session) {
            session.executeScript(migration.script);
            session.prepare("INSERT INTO schema_migrations (version, name) VALUES (?, ?)")
                .bind(1, migration.number)
                .bind(2, migration.name)
                .run();
        });
        done.push_back(migration.number);
    }
    return done;
}

} // namespace punto::account
