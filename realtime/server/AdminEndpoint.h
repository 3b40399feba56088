#pragma once

#include "realtime/protocol/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace realtime {

// The operator's HTTP endpoint, on loopback only:
//   POST /admin/maintenance   Authorization: Bearer <operator token>
//   body: the notice, a JSON object -> 202 {"delivered": <connections told>}
// A wrong or missing token gets 401; a body that is not a JSON object, or a notice the
// handler refuses (it throws std::invalid_argument), gets 400 with the reason.
class AdminEndpoint {
public:
    // Tells every connection of the notice; returns how many were told.
    using MaintenanceHandler = std::function<std::size_t(const Json& notice)>;

    AdminEndpoint(std::string operatorToken, MaintenanceHandler onMaintenance);
    ~AdminEndpoint();

    // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its own.
    // Returns the bound port; throws std::runtime_error when it cannot bind.
    std::uint16_t start(std::uint16_t port);
    void stop();

private:
    std::string operatorToken_;
    MaintenanceHandler onMaintenance_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

} // namespace realtime
