#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace punto::stack {
class GameStack;
}

namespace punto {

class RealtimeManager;

// Where the client's servers are: a realtime address ("ws://host:port") and the account web
// service's base address ("http://host:port").
struct ServerAddresses {
    std::string realtime;
    std::string web;
};

// The game's whole stack started inside the client's process, on free loopback ports (so it
// never clashes with a punto-server running on the same machine), its data under the user's
// data directory unless another folder is given. Stops when destroyed.
class EmbeddedServers {
public:
    // Throws std::runtime_error naming what failed.
    explicit EmbeddedServers(const std::filesystem::path& dataDirectory = {});
    ~EmbeddedServers();
    EmbeddedServers(const EmbeddedServers&) = delete;
    EmbeddedServers& operator=(const EmbeddedServers&) = delete;

    ServerAddresses addresses() const;

private:
    std::unique_ptr<stack::GameStack> stack_;
};

// Both addresses checked as the client will use them; the reason in `error` when one cannot
// be used (a realtime address that is no ws:// or wss:// address, a web address that is no
// http:// or https:// one).
std::optional<ServerAddresses> checkedAddresses(const ServerAddresses& given, std::string& error);

// Points the client at the servers for this run: the web service's base address and the
// connection manager's realtime address. Nothing is stored: the next run chooses again.
void useServers(const ServerAddresses& addresses, RealtimeManager& manager);

} // namespace punto
