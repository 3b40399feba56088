#pragma once

#include "server/account/core/AccountContext.h"
#include "server/account/core/AccountSettings.h"
#include "server/account/core/Clock.h"
#include "server/account/core/Content.h"
#include "server/account/core/Messages.h"
#include "server/account/core/Secrets.h"
#include "server/account/notices/ServiceNotices.h"
#include "server/account/rpc/RpcRouter.h"

#include <cstdint>
#include <memory>

namespace punto::table {
class AccountLink;
class AccountLinkEndpoint;
} // namespace punto::table

namespace punto::account {

class AccountHttpServer;
class SqliteDatabase;

// The account web service in one object: the database in the data directory (brought to the
// newest schema and seeded on first start), every web RPC, the two GET answers and the table
// server's account calls, on HTTP.
class AccountService {
public:
    // Opens the database and prepares everything; throws std::runtime_error (naming what is
    // wrong) for settings that cannot work, a database it cannot open or content that does
    // not read.
    explicit AccountService(AccountSettings settings, const Clock& clock = systemClock(),
                            const Content& content = Content::builtIn());
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // Serves on HTTP; answers the port.
    std::uint16_t start();
    void stop();

    // The accounts as the table server's account link, for a table server in this process.
    table::AccountLink& tableAccounts();
    ServiceNotices& notices() { return notices_; }
    AccountContext& context() { return context_; }
    const RpcRouter& rpcs() const { return router_; }

    static const Clock& systemClock();

private:
    AccountSettings settings_;
    const Clock& clock_;
    const Content& content_;
    Messages messages_;
    PasswordHasher passwords_;
    std::unique_ptr<SqliteDatabase> database_;
    AccountContext context_;
    RpcRouter router_;
    ServiceNotices notices_;
    std::unique_ptr<table::AccountLink> tableAccounts_;
    std::unique_ptr<table::AccountLinkEndpoint> tableEndpoint_;
    std::unique_ptr<AccountHttpServer> http_;
};

} // namespace punto::account
