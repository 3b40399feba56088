// The SQL layer on a real SQLite file: schema steps, transactions that leave nothing half-done.
#include "server/account/storage/BuiltInMigrations.h"
#include "server/account/storage/Migrations.h"
#include "server/account/storage/SqliteDatabase.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace punto::account {
namespace {

using testing::AccountTestBed;

// Tests the migrations and the SQLite layer on a real database file for each test. The bed has
// already applied the built-in steps, so tests add steps of their own or write rows and then look
// at what remained. This helper does the looking: it counts a table's rows in a new transaction
// and throws if the table does not exist, which some tests use to tell whether a table is there.
// The table name is joined into the SQL, as a bound parameter cannot stand for one.
int countRows(SqlDatabase& database, const std::string& table)
{
    return database.transaction([&](SqlSession& session) {
        SqlStatement& select = session.prepare("SELECT COUNT(*) FROM " + table);
        select.step();
        return static_cast<int>(select.integer(0));
    });
}

TEST(Migrations, applyEachStepOnceInNumberOrder)
{
    AccountTestBed bed; // already migrated
    // migrate returns the numbers of the steps it applied, so an empty result means that a second
    // run did nothing.
    EXPECT_TRUE(migrate(*bed.database, sqliteMigrations()).empty());
    std::vector<Migration> steps = sqliteMigrations();
    ASSERT_GE(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps[i - 1].number, steps[i].number);
    EXPECT_EQ(countRows(*bed.database, "schema_migrations"), static_cast<int>(steps.size()));
}

TEST(Migrations, aFailingStepLeavesNoTraceAndTheNextStartRetriesIt)
{
    AccountTestBed bed;
    std::vector<Migration> steps = sqliteMigrations();
    // The first statement is valid and the second breaks off, so the step fails after table half
    // was created. That table has to be rolled back with it.
    steps.push_back({90, "0090_half.sql", "CREATE TABLE half (x INTEGER); CREATE TABLE broken ("});
    EXPECT_ANY_THROW(migrate(*bed.database, steps));
    EXPECT_ANY_THROW(countRows(*bed.database, "half"));
    steps.back().script = "CREATE TABLE half (x INTEGER);";
    // Only step 90 is run. Had half survived the failed attempt, its CREATE TABLE would fail here.
    EXPECT_EQ(migrate(*bed.database, steps), std::vector<int> {90});
    EXPECT_EQ(countRows(*bed.database, "half"), 0);
}

TEST(Migrations, aDatabaseNewerThanTheProgramIsRefused)
{
    AccountTestBed bed;
    std::vector<Migration> newer = sqliteMigrations();
    newer.push_back({91, "0091_later.sql", "CREATE TABLE later (x INTEGER);"});
    // Records step 91 in the database, which the built-in list used next does not know.
    migrate(*bed.database, newer);
    EXPECT_THROW(migrate(*bed.database, sqliteMigrations()), std::runtime_error);
}

TEST(Migrations, fileNamesMustCarryDistinctNumbers)
{
    EXPECT_THROW(migrationsFromFiles({{"accounts.sql", ""}}), std::invalid_argument);
    // The number counts, not its spelling: "0001" and "1" are both 1 and collide.
    EXPECT_THROW(migrationsFromFiles({{"0001_a.sql", ""}, {"1_b.sql", ""}}), std::invalid_argument);
    EXPECT_THROW(migrationsFromFiles({{"0001_a.txt", ""}}), std::invalid_argument);
    // Files may be given in any order; the steps come back sorted by number.
    EXPECT_EQ(migrationsFromFiles({{"0002_b.sql", ""}, {"0001_a.sql", ""}}).front().number, 1);
}

TEST(SqliteDatabase, aTransactionThatThrowsIsRolledBack)
{
    AccountTestBed bed;
    EXPECT_THROW(bed.database->transaction([](SqlSession& session) {
        // The insert has already run when the exception is thrown, so the row is missing
        // afterwards only because of the rollback.
        session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, "a").bind(2, "1").run();
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(countRows(*bed.database, "service_state"), 0);
}

TEST(SqliteDatabase, constraintFailuresAreToldApartAndTextIsStoredAsGiven)
{
    AccountTestBed bed;
    const std::string sqlLooking = "x'); DROP TABLE accounts; --";
    bed.database->transaction([&](SqlSession& session) {
        session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, "k").bind(2, sqlLooking).run();
    });
    // Caught by hand, as EXPECT_THROW alone would not show the error's kind.
    try {
        bed.database->transaction([](SqlSession& session) {
            session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, "k").bind(2, "again").run();
        });
        FAIL() << "a second row with one key went in";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.kind(), SqlError::Kind::Constraint);
    }
    std::string stored = bed.database->transaction([](SqlSession& session) {
        SqlStatement& select = session.prepare("SELECT value FROM service_state WHERE name = ?");
        select.bind(1, "k");
        select.step();
        return select.text(0);
    });
    EXPECT_EQ(stored, sqlLooking);
    // Counting would throw if the stored text had been run as SQL and dropped the table. Zero is
    // right because no account was added.
    EXPECT_EQ(countRows(*bed.database, "accounts"), 0);
}

TEST(SqliteDatabase, foreignKeysAreEnforced)
{
    AccountTestBed bed;
    // SQLite does not enforce foreign keys by default on a connection, so this fails if the
    // database class stops turning them on.
    EXPECT_THROW(bed.database->transaction([](SqlSession& session) {
        session.prepare("INSERT INTO ledger_entries (user_id, kind, amount, reason, idempotency_key, created_at)"
                        " VALUES ('nobody', 'x', 1, 'r', 'k', 't')")
            .run();
    }),
                 SqlError);
}

TEST(SqliteDatabase, whatCommittedSurvivesAReopen)
{
    AccountTestBed bed;
    bed.database->transaction([](SqlSession& session) {
        session.prepare("INSERT INTO service_state (name, value) VALUES (?, ?)").bind(1, "kept").bind(2, "yes").run();
    });
    // Replaces the database object with a new one on the same file, so the row below can only come
    // from disk.
    bed.reopen();
    EXPECT_EQ(countRows(*bed.database, "service_state"), 1);
}

} // namespace
} // namespace punto::account
