#pragma once

#include "server/account/core/AccountSettings.h"
#include "server/account/rpc/RpcRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace punto::account {

// An answer of a route that is not a web RPC.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The service's HTTP face:
//   POST /rpc/<name>            web RPCs forwarded by the realtime service, signed by it
//   GET  /api/servermaintenance the maintenance and version notice
//   GET  /api/getcmspage        the information pages (?pagename=<page>, "&&ln=kr" for Korean)
//   POST /internal/table/<call> the table server's account calls, behind their own secret
//   GET  /pictures/<file>       pictures whose addresses the answers give (rewards, shop)
class AccountHttpServer {
public:
    struct Routes {
        const RpcRouter* rpcs = nullptr;
        std::function<HttpReply()> maintenanceNotice;
        std::function<HttpReply(const std::string& page, const std::string& language)> page;
        std::function<HttpReply(std::string_view call, std::string_view authorization, std::string_view body)> tableCall;
        std::function<HttpReply(const std::string& file)> picture;
    };

    AccountHttpServer(const AccountSettings& settings, Routes routes);
    ~AccountHttpServer();
    AccountHttpServer(const AccountHttpServer&) = delete;
    AccountHttpServer& operator=(const AccountHttpServer&) = delete;

    // Binds and serves on threads of its own; returns the port. `bound` runs with the port
    // before the first request is taken. Throws std::runtime_error when the address cannot be
    // bound.
    std::uint16_t start(const std::function<void(std::uint16_t)>& bound = {});
    void stop();

private:
    void answerRpc(const std::string& name, const std::string& requestId, const std::string& user,
                   const std::string& signature, const std::string& body, HttpReply& reply,
                   std::optional<std::string>& signedIn) const;

    const AccountSettings& settings_;
    Routes routes_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

} // namespace punto::account
