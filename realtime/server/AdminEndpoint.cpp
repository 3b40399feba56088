/*
 * Serves one HTTP route on loopback through which an operator announces maintenance. A request
 * passes the token check, then the JSON check, then the handler given to the constructor, whose
 * count goes into the answer. The server runs on its own thread, so the handler is called from
 * there and not from the thread that called start. stop ends the accept loop and joins that
 * thread, and the destructor calls it.
 */
#include "realtime/server/AdminEndpoint.h"

#include "realtime/protocol/Json.h"
#include "realtime/server/Hmac.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace realtime {

AdminEndpoint::AdminEndpoint(std::string operatorToken, MaintenanceHandler onMaintenance)
    : operatorToken_(std::move(operatorToken)), onMaintenance_(std::move(onMaintenance))
{
}

AdminEndpoint::~AdminEndpoint()
{
    stop();
}

// Needs a stopped endpoint: a running server would be destroyed here, and assigning to a joinable
// std::thread ends the process.
std::uint16_t AdminEndpoint::start(std::uint16_t port)
{
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(64 * 1024);
    // Whatever a request makes throw is logged and answered 500, without the exception's
    // text (httplib would put it in a header of the answer).
    server_->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                      std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
            spdlog::error("admin endpoint: {} {} failed", request.method, request.path);
        } catch (const std::exception& error) {
            spdlog::error("admin endpoint: {} {} failed: {}", request.method, request.path, error.what());
        } catch (...) {
            spdlog::error("admin endpoint: {} {} failed", request.method, request.path);
        }
        response.status = 500;
        response.set_content(R"({"error":"internal error"})", "application/json");
    });
    server_->Post("/admin/maintenance", [this](const httplib::Request& request, httplib::Response& response) {
        std::string authorization = request.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        // The size test demands at least one character after the prefix before substr and the
        // comparison run. The scheme is matched with its case, so "bearer x" gets 401.
        bool authorized = authorization.size() > prefix.size() && authorization.compare(0, prefix.size(), prefix) == 0 &&
                          constantTimeEquals(authorization.substr(prefix.size()), operatorToken_);
        if (!authorized) {
            spdlog::warn("admin endpoint: refused a maintenance notice from {} without the operator token",
                         request.remote_addr);
            response.status = 401;
            response.set_content(R"({"error":"unauthorized"})", "application/json");
            return;
        }
        // Without exceptions, bad syntax gives a discarded value; is_object is false for it, so it
        // gets the same 400 as an array or a number.
        Json body = Json::parse(request.body, nullptr, false);
        auto refuse = [&](const std::string& why) {
            spdlog::warn("admin endpoint: refused a maintenance notice: {}", why);
            response.status = 400;
            response.set_content(Json{{"error", why}}.dump(-1, ' ', false, Json::error_handler_t::replace),
                                 "application/json");
        };
        if (!body.is_object())
            return refuse("the body must be a JSON object");
        std::size_t delivered = 0;
        // Only std::invalid_argument means a refused notice. Another exception leaves this lambda
        // and becomes a 500 in the handler set above.
        try {
            delivered = onMaintenance_(body);
        } catch (const std::invalid_argument& error) {
            return refuse(error.what());
        }
        spdlog::info("admin endpoint: maintenance notice sent to {} connections", delivered);
        response.status = 202;
        response.set_content(Json{{"delivered", delivered}}.dump(), "application/json");
    });
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    // Thrown before the thread starts, so a later stop has nothing to join.
    if (bound <= 0)
        throw std::runtime_error("the admin endpoint cannot bind 127.0.0.1:" + std::to_string(port));
    // The thread holds a plain pointer to the server, which stays valid because stop joins the
    // thread before it resets server_.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // httplib's stop() does nothing until the accept loop runs, so a stop right after this
    // start would leave stop() waiting for the thread forever. Bound already, the loop starts.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    spdlog::info("admin endpoint on 127.0.0.1:{}", bound);
    return static_cast<std::uint16_t>(bound);
}

void AdminEndpoint::stop()
{
    // A second call finds no server and no joinable thread and does nothing, so the destructor may
    // follow an explicit stop.
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
    server_.reset();
}

} // namespace realtime
