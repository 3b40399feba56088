/*
 * Maps the service's HTTP routes to the RPC router and to the handlers in Routes. The constructor
 * registers the routes, start() binds the port and serves on a background thread, and stop() ends
 * that thread. An RPC passes its signature check first, then the size and envelope checks, and
 * only then reaches the router. Once signed, a refused call still gets status 200 with a refusal
 * in its envelope, so the client has a text to show.
 */
#include "server/account/http/AccountHttpServer.h"

#include "realtime/server/Hmac.h"
#include "realtime/server/WebRpcForwarder.h"
#include "server/account/core/MessageIds.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace punto::account {

namespace headers = realtime::webrpc_headers;

namespace {

std::string lowerCase(std::string text)
{
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void send(httplib::Response& response, const HttpReply& reply)
{
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

} // namespace

// The settings are kept by reference and read again on later calls, so they must outlive the
// server. maintenanceNotice and page have to be set, since their routes call them untested;
// tableCall and picture may be empty and then answer 404.
AccountHttpServer::AccountHttpServer(const AccountSettings& settings, Routes routes)
    : settings_(settings), routes_(std::move(routes)), server_(std::make_unique<httplib::Server>())
{
    if (!routes_.rpcs)
        throw std::invalid_argument("the account HTTP server needs its web RPC router");
    server_->set_tcp_nodelay(true);
    // Bodies a little over the limit still get an answer the client can show; far larger
    // ones are cut off by the HTTP layer itself.
    server_->set_payload_max_length(settings_.maxBodyBytes * 4);
    // A request that stalls for ten seconds is given up, so it does not hold its worker for good.
    server_->set_read_timeout(10, 0);
    // The realtime service and the table server keep their connections: let them.
    server_->set_keep_alive_max_count(100000);
    // httplib keeps a worker on a connection for as long as it stays open, so this number limits
    // how many kept connections are served at once. A setting of 0 or less becomes 1.
    int threads = std::max(1, settings_.threads);
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };

    // The name is limited to 64 letters, digits and underscores; another path matches no route and
    // gets httplib's 404.
    server_->Post(R"(/rpc/([A-Za-z0-9_]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        HttpReply reply;
        std::optional<std::string> signedIn;
        std::string requestId = request.get_header_value(headers::RequestId);
        answerRpc(request.matches[1].str(), requestId, request.get_header_value(headers::User),
                  request.get_header_value(headers::UserSignature), request.body, reply, signedIn);
        // Set when the router's answer names a signed-in user. The signature covers the request id
        // as well as the user, which ties the statement to this one request.
        if (signedIn) {
            response.set_header(headers::SignedIn, *signedIn);
            response.set_header(headers::SignedInSignature,
                                realtime::signedInSignature(settings_.sharedSecret, requestId, *signedIn));
        }
        send(response, reply);
    });
    server_->Get("/api/servermaintenance", [this](const httplib::Request&, httplib::Response& response) {
        send(response, routes_.maintenanceNotice());
    });
    server_->Get("/api/getcmspage", [this](const httplib::Request& request, httplib::Response& response) {
        send(response, routes_.page(request.get_param_value("pagename"), request.get_param_value("ln")));
    });
    server_->Post(R"(/internal/table/([A-Za-z]{1,32}))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!routes_.tableCall) {
            response.status = 404;
            return;
        }
        // The Authorization header is handed on as it came, because checking it is the handler's
        // part.
        send(response, routes_.tableCall(request.matches[1].str(), request.get_header_value("Authorization"), request.body));
    });
    // The pattern has no slash, so the handler receives a single path segment.
    server_->Get(R"(/pictures/([A-Za-z0-9_.-]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!routes_.picture) {
            response.status = 404;
            return;
        }
        send(response, routes_.picture(request.matches[1].str()));
    });
}

AccountHttpServer::~AccountHttpServer()
{
    // A std::thread that is still joinable when destroyed ends the program, so serving is stopped
    // first.
    stop();
}

void AccountHttpServer::answerRpc(const std::string& name, const std::string& requestId, const std::string& user,
                                  const std::string& signature, const std::string& body, HttpReply& reply,
                                  std::optional<std::string>& signedIn) const
{
    // Only the realtime service may call, and only its signature makes the user header
    // true: a call without it is not answered at all.
    if (requestId.empty()
        || !realtime::constantTimeEquals(signature, realtime::vouchSignature(settings_.sharedSecret, requestId, name, user, body))) {
        spdlog::warn("account service: refused an unsigned or badly signed call of \"{}\"", name);
        reply = {401, R"({"error":"the call is not signed by the realtime service"})"};
        return;
    }
    // Lowered only now, because the signature was checked over the name as spelt in the path. The
    // router and the "Method" comparison use the lower-case form.
    std::string method = lowerCase(name);
    const RpcRouter& rpcs = *routes_.rpcs;
    // Tested after the signature, so only a signed caller gets the worded refusal. The reply keeps
    // its default status 200.
    if (body.size() > settings_.maxBodyBytes) {
        spdlog::warn("account service: {} from \"{}\" is {} bytes, more than {}", method, user, body.size(), settings_.maxBodyBytes);
        reply.body = rpcs.envelope(method, RpcAnswer::refusal(message::TooLarge));
        return;
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json envelope = nlohmann::json::parse(body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object() || (envelope.contains("Method") && !envelope["Method"].is_string())) {
        spdlog::warn("account service: {} from \"{}\" is not a request envelope", method, user);
        reply.body = rpcs.envelope(method, RpcAnswer::refusal(message::MalformedRequest));
        return;
    }
    // "Method" may be absent, but when given it must name the same call as the path. Case does not
    // count: "GetEmails" matches "getemails".
    if (envelope.contains("Method") && lowerCase(envelope["Method"].get<std::string>()) != method) {
        spdlog::warn("account service: a call of {} names \"{}\" in its envelope", method, envelope["Method"].get<std::string>());
        reply.body = rpcs.envelope(method, RpcAnswer::refusal(message::MalformedRequest));
        return;
    }
    auto started = std::chrono::steady_clock::now();
    // Without "Data" the call carries a null JSON, and the RPC itself has to judge that.
    RpcRouter::Reply answer = rpcs.dispatch({method, requestId, user, envelope.value("Data", nlohmann::json())});
    spdlog::debug("account service: {} for \"{}\" in {} us", method, user,
                  std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    reply.body = std::move(answer.body);
    if (!answer.signedInUser.empty())
        signedIn = answer.signedInUser;
}

std::uint16_t AccountHttpServer::start(const std::function<void(std::uint16_t)>& bound)
{
    // Port 0 lets the system pick a free port, which is why the bound port is returned. A failed
    // bind gives -1 on both branches.
    int port = settings_.port == 0 ? server_->bind_to_any_port(settings_.bindAddress)
                                   : (server_->bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1);
    if (port <= 0)
        throw std::runtime_error("the account service cannot listen on " + settings_.bindAddress + ":"
                                 + std::to_string(settings_.port));
    // The port is already bound but nothing is accepted yet, so the callback can publish the port
    // before a request is handled.
    if (bound)
        bound(static_cast<std::uint16_t>(port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the accept loop runs: wait for it, so a stop right after a
    // start cannot hang.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return static_cast<std::uint16_t>(port);
}

void AccountHttpServer::stop()
{
    // Makes stop() harmless before start() and when repeated, as when the destructor follows an
    // explicit stop.
    if (!thread_.joinable())
        return;
    server_->stop();
    // Joining waits for the accept loop to end, so the routes are not destroyed under it.
    thread_.join();
}

} // namespace punto::account
