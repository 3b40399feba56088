#pragma once

#include "server/stack/StackSecrets.h"
#include "server/stack/StackSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace realtime {
class RealtimeServer;
}
namespace punto::account {
class AccountService;
}
namespace punto::table {
class HttpAccountLink;
class TableRoomKeeper;
struct TableServices;
} // namespace punto::table

namespace punto::stack {

// The game's servers in one process: the account service on its database, the realtime
// service forwarding web RPCs to it, and the table plugin reaching the same accounts over its
// HTTP link, with a room kept open on every table the account side lists.
//
// One stack at a time per process: the table plugin registers with the realtime service's
// process-wide plugin registry.
class GameStack {
public:
    explicit GameStack(StackSettings settings);
    ~GameStack();
    GameStack(const GameStack&) = delete;
    GameStack& operator=(const GameStack&) = delete;

    // Opens the database (seeding it on first start), starts both services and opens a room
    // for every table. Throws std::runtime_error naming what failed; what had started is
    // stopped again.
    void start();
    // Stops the realtime service first (no more calls reach the accounts), then the rest.
    void stop();

    // Only after start().
    std::uint16_t realtimePort() const { return realtimePort_; }
    std::uint16_t accountPort() const { return accountPort_; }
    // -1 when the operator endpoint is off.
    int adminPort() const { return adminPort_; }
    // The account side, for an operator's notices and for tests; only after start().
    account::AccountService& accounts() { return *accounts_; }

    // The tables that have a room.
    const std::vector<std::string>& tables() const { return tables_; }

private:
    void keepEveryTable();

    StackSettings settings_;
    StackSecrets secrets_;
    std::unique_ptr<account::AccountService> accounts_;
    std::unique_ptr<table::HttpAccountLink> link_;
    std::unique_ptr<table::TableServices> services_;
    std::unique_ptr<realtime::RealtimeServer> realtime_;
    std::unique_ptr<table::TableRoomKeeper> keeper_;
    std::vector<std::string> tables_;
    std::uint16_t realtimePort_ = 0;
    std::uint16_t accountPort_ = 0;
    int adminPort_ = -1;
    bool pluginRegistered_ = false;
};

} // namespace punto::stack
