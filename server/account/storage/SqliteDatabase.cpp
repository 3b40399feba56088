/*
 * Runs SQL transactions on one SQLite connection with a cache of prepared statements.
 * runTransaction takes the mutex, begins, hands the work the single Session, then commits or rolls
 * back. Session::prepare finds or creates a statement by its SQL text and notes it as used; finish
 * resets the noted ones before the transaction ends. errorOf sorts SQLite codes into SqlError
 * kinds for callers to tell apart. The mutex is not recursive, so work must not start another
 * transaction on the same database.
 */
#include "server/account/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <vector>

namespace punto::account {

namespace {

SqlError errorOf(sqlite3* db, int code, std::string_view doing)
{
    // Extended codes keep the primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE, 2067, masks
    // to 19, which is SQLITE_CONSTRAINT.
    int primary = code & 0xff;
    SqlError::Kind kind = primary == SQLITE_CONSTRAINT ? SqlError::Kind::Constraint
        : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? SqlError::Kind::Busy
        : primary == SQLITE_FULL                           ? SqlError::Kind::Full
                                                           : SqlError::Kind::Other;
    std::string message = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return SqlError(kind, message);
}

} // namespace

class SqliteStatement : public SqlStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql) : db_(db)
    {
        if (sql.size() > static_cast<std::size_t>(INT_MAX))
            throw SqlError(SqlError::Kind::Other, "statement too long");
        // The length is passed because a string_view need not end in a null. With no tail pointer,
        // anything after the first statement in the text is ignored.
        int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement_, nullptr);
        if (code != SQLITE_OK)
            throw errorOf(db, code, "prepare \"" + std::string(sql.substr(0, 80)) + "\"");
    }
    ~SqliteStatement() override { sqlite3_finalize(statement_); }

    void restart()
    {
        // Reset comes first, since SQLite refuses new bindings on a statement still being stepped,
        // and a reset alone keeps the old ones. Its return code only repeats an error that step
        // has already thrown.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    SqlStatement& bind(int parameter, std::int64_t value) override
    {
        check(sqlite3_bind_int64(statement_, parameter, value), "bind");
        return *this;
    }
    SqlStatement& bind(int parameter, std::string_view value) override
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone by the
        // time of step.
        check(sqlite3_bind_text64(statement_, parameter, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
              "bind");
        return *this;
    }
    SqlStatement& bindNull(int parameter) override
    {
        check(sqlite3_bind_null(statement_, parameter), "bind");
        return *this;
    }
    using SqlStatement::bind;

    bool step() override
    {
        int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        throw errorOf(db_, code, "step");
    }
    int run() override
    {
        while (step()) { }
        // The count belongs to the connection's latest INSERT, UPDATE or DELETE, so it means
        // nothing after other kinds of statement.
        return sqlite3_changes(db_);
    }

    bool isNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(statement_, column); }
    double real(int column) const override { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const override
    {
        // The text call may convert the value, so the byte count is asked for afterwards. NULL
        // comes out as an empty string; isNull tells the two apart.
        const unsigned char* value = sqlite3_column_text(statement_, column);
        int length = sqlite3_column_bytes(statement_, column);
        return value ? std::string(reinterpret_cast<const char*>(value), static_cast<std::size_t>(length)) : std::string();
    }

private:
    void check(int code, std::string_view doing)
    {
        if (code != SQLITE_OK)
            throw errorOf(db_, code, doing);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase::Session : public SqlSession {
public:
    explicit Session(SqliteDatabase& owner) : owner_(owner) { }

    SqlStatement& prepare(std::string_view sql) override
    {
        // The map's std::less<> lets a string_view be looked up without building a string.
        auto found = owner_.statements_.find(sql);
        if (found == owner_.statements_.end())
            found = owner_.statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(owner_.db_, sql)).first;
        found->second->restart();
        used_.push_back(found->second.get());
        return *found->second;
    }

    void executeScript(std::string_view script) override { owner_.execute(std::string(script).c_str()); }

    // Lets go of every statement the transaction used, so none holds a read open past it.
    void finish()
    {
        for (SqliteStatement* statement : used_)
            statement->restart();
        used_.clear();
    }

private:
    SqliteDatabase& owner_;
    std::vector<SqliteStatement*> used_;
};

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file)
{
    // NOMUTEX turns off SQLite's own locking of the connection; mutex_ in runTransaction does that
    // job.
    int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) {
        // The message is read before the close, because it lives in the handle. A failed open can
        // still leave a handle that must be closed.
        SqlError error = errorOf(db_, code, "open " + file.string());
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    try {
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA synchronous = NORMAL");
        // SQLite keeps this setting per connection and ignores a change inside a transaction, so
        // it is made at each open, before the first BEGIN.
        execute("PRAGMA foreign_keys = ON");
        // Another process (an operator's command) may hold the file for a moment.
        sqlite3_busy_timeout(db_, 5000);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    session_ = std::make_unique<Session>(*this);
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements are finalized first, because sqlite3_close refuses to close a connection that
    // still has some.
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteDatabase::execute(const char* sql)
{
    char* message = nullptr;
    int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        // The null handle makes errorOf add the code's general text; the detailed message is
        // already in the prefix.
        throw errorOf(nullptr, code, std::string(sql).substr(0, 80) + ": " + text);
    }
}

void SqliteDatabase::runTransaction(const std::function<void(SqlSession&)>& work)
{
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at once: a transaction that reads and then writes
    // cannot fail half-way because another process wrote in between.
    execute("BEGIN IMMEDIATE");
    try {
        work(*session_);
        session_->finish();
        execute("COMMIT");
    } catch (...) {
        session_->finish();
        // A failed COMMIT (a full disk) leaves the transaction open: roll it back too.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // The result of the ROLLBACK is not checked, so the exception that leaves is the one that
        // stopped the transaction.
        throw;
    }
}

} // namespace punto::account
