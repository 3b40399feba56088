#pragma once

// A stand-in for the account web service that knows one call: POST <base>/login with the
// body {"UserId": "..."} signs that user in. Its answer carries the mark with which the
// realtime server learns whom to vouch for on the connection.
#include "realtime/protocol/Json.h"
#include "realtime/server/Hmac.h"

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace punto::table::testing {

class SignInService {
public:
    explicit SignInService(std::string sharedSecret) : secret_(std::move(sharedSecret))
    {
        server_.Post("/rpc/login", [this](const httplib::Request& request, httplib::Response& response) {
            realtime::Json body = realtime::Json::parse(request.body, nullptr, false);
            std::string user = body.is_object() ? body.value("UserId", "") : "";
            if (user.empty()) {
                response.set_content(R"({"Method":"login","Status":false})", "application/json");
                return;
            }
            std::string requestId = request.get_header_value("X-Realtime-Request-Id");
            response.set_header("X-Realtime-Signed-In", user);
            response.set_header("X-Realtime-Signed-In-Signature",
                                realtime::hmacSha256Hex(secret_, "signed-in\n" + requestId + "\n" + user));
            response.set_content(realtime::Json{{"Method", "login"}, {"Status", true}}.dump(), "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~SignInService()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    SignInService(const SignInService&) = delete;
    SignInService& operator=(const SignInService&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rpc"; }

private:
    std::string secret_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace punto::table::testing
