#pragma once

#include "server/account/storage/SqlDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace punto::account {

class SqliteStatement;

// The service's database in one SQLite file: write-ahead log, foreign keys enforced, every
// statement prepared and kept. One connection serves every thread; transactions take turns
// under a lock (SQLite writes one at a time anyway), so none waits on the file's own locks.
class SqliteDatabase : public SqlDatabase {
public:
    // Opens or creates the file; throws SqlError when it cannot.
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

protected:
    void runTransaction(const std::function<void(SqlSession&)>& work) override;

private:
    class Session;

    void execute(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
    std::unique_ptr<Session> session_;
};

} // namespace punto::account
