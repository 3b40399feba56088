/*
 * Settles which servers the client talks to: ones started in this process, or ones named by
 * address. Either way the result is a ServerAddresses pair, which useServers then applies to the
 * web base and the connection manager.
 */
#include "client/app/ServerChoice.h"

#include "client/foundation/Constants.h"
#include "client/net/RealtimeConnectionSettings.h"
#include "client/net/RealtimeManager.h"
#include "server/stack/GameStack.h"

#include <spdlog/spdlog.h>

namespace punto {

EmbeddedServers::EmbeddedServers(const std::filesystem::path& dataDirectory)
{
    stack::StackSettings settings;
    settings.dataDirectory = dataDirectory;
    // Port 0 asks the system for a free port, so the real numbers are known only after start() and
    // are read back in addresses().
    settings.realtimePort = 0;
    settings.accountPort = 0;
    stack_ = std::make_unique<stack::GameStack>(settings);
    stack_->start();
}

// Defined here because destroying the unique_ptr needs the complete GameStack type, which the
// header only declares.
EmbeddedServers::~EmbeddedServers() = default;

ServerAddresses EmbeddedServers::addresses() const
{
    return { "ws://127.0.0.1:" + std::to_string(stack_->realtimePort()),
        "http://127.0.0.1:" + std::to_string(stack_->accountPort()) };
}

std::optional<ServerAddresses> checkedAddresses(const ServerAddresses& given, std::string& error)
{
    RealtimeConnectionSettings realtime;
    realtime.address = given.realtime;
    std::string problem;
    if (!realtime.endpoint(&problem)) {
        error = "the realtime address \"" + given.realtime + "\" cannot be used: " + problem;
        return std::nullopt;
    }
    auto web = Constants::Ws::normalizeBase(given.web);
    if (!web) {
        error = "the web address \"" + given.web + "\" is no http:// or https:// address with a host";
        return std::nullopt;
    }
    // The web address goes back in normal form, the realtime one as given.
    return ServerAddresses { given.realtime, *web };
}

void useServers(const ServerAddresses& addresses, RealtimeManager& manager)
{
    Constants::Ws::setBase(addresses.web);
    manager.connectionSettings.address = addresses.realtime;
    spdlog::info("servers: realtime {}, web {}", addresses.realtime, addresses.web);
}

} // namespace punto
