#pragma once

// The account service's parts on a fresh database in a folder of their own: the schema, the
// built-in content, a clock the test moves, and a router to add RPCs to. Calls go in as the
// realtime service would forward them (already signature-checked), answers come back as the
// parsed envelope.
#include "server/account/core/AccountContext.h"
#include "server/account/core/ChipLedger.h"
#include "server/account/core/Seeding.h"
#include "server/account/rpc/RpcRouter.h"
#include "server/account/storage/BuiltInMigrations.h"
#include "server/account/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace punto::account::testing {

// A clock that stands still until the test moves it. Starts at 2026-03-02 10:00:00 UTC.
class ManualClock : public Clock {
public:
    TimePoint now() const override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::seconds by)
    {
        std::lock_guard lock(mutex_);
        now_ += by;
    }
    void set(TimePoint to)
    {
        std::lock_guard lock(mutex_);
        now_ = to;
    }

private:
    mutable std::mutex mutex_;
    TimePoint now_ = std::chrono::system_clock::from_time_t(1772445600);
};

inline AccountSettings testSettings(const std::filesystem::path& folder)
{
    AccountSettings settings;
    settings.dataDirectory = folder;
    settings.port = 0;
    settings.threads = 16;
    settings.sharedSecret = "shared-secret-for-tests-0123456789";
    settings.tableSecret = "table-secret-for-tests-0123456789";
    settings.deviceKey = "device-key-for-tests-0123456789";
    settings.publicBaseUrl = "http://127.0.0.1:1";
    settings.passwordCost = PasswordCost::Minimum;
    return settings;
}

class AccountTestBed {
public:
    AccountTestBed()
    {
        static std::atomic<int> serial {0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path()
            / ("punto-account-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-"
               + (test ? std::string(test->name()) : std::string("bed")));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        settings = testSettings(folder);
        open();
    }
    ~AccountTestBed()
    {
        router.reset();
        database.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Closes the database and opens it again from its file, as a restart of the service would.
    void reopen()
    {
        router.reset();
        context.reset();
        database.reset();
        open();
    }

    void runSeeds(const std::vector<SeedStep>& steps) { seed(*database, steps); }

    // An account with its starting chips (through the ledger, as a sign-up gives them).
    void addAccount(const std::string& userId, std::int64_t chips, const std::string& nickName = "",
                    const std::string& passwordHash = "not a hash")
    {
        database->transaction([&](SqlSession& session) {
            session
                .prepare("INSERT INTO accounts (user_id, user_name, user_name_key, nick_name, mobile_no, password_hash,"
                         " created_at) VALUES (?, ?, ?, ?, '0101234567', ?, ?)")
                .bind(1, userId)
                .bind(2, userId)
                .bind(3, userId)
                .bind(4, nickName.empty() ? userId : nickName)
                .bind(5, passwordHash)
                .bind(6, isoTime(clock.now()))
                .run();
            ChipLedger(session, clock).post({userId, EntryKind::StartingChips, chips, "start", "start:" + userId});
        });
    }

    std::int64_t balance(const std::string& userId)
    {
        return database->transaction(
            [&](SqlSession& session) { return ChipLedger(session, clock).balance(userId).value_or(-1); });
    }

    // The answer envelope of a call by `user` ("" for a connection that has not signed in).
    nlohmann::json call(const std::string& name, const std::string& user, const nlohmann::json& data,
                        std::string* signedIn = nullptr)
    {
        RpcRouter::Reply reply = router->dispatch({name, "req-" + std::to_string(++calls_), user, data});
        if (signedIn)
            *signedIn = reply.signedInUser;
        return nlohmann::json::parse(reply.body);
    }

    std::filesystem::path folder;
    AccountSettings settings;
    ManualClock clock;
    const Content& content = Content::builtIn();
    Messages messages {content};
    PasswordHasher passwords {PasswordCost::Minimum};
    std::unique_ptr<SqliteDatabase> database;
    std::unique_ptr<AccountContext> context;
    std::unique_ptr<RpcRouter> router;

private:
    void open()
    {
        database = std::make_unique<SqliteDatabase>(folder / "accounts.sqlite3");
        migrate(*database, sqliteMigrations());
        context = std::make_unique<AccountContext>(AccountContext {*database, clock, content, messages, settings, passwords});
        router = std::make_unique<RpcRouter>(messages);
    }

    int calls_ = 0;
};

} // namespace punto::account::testing
