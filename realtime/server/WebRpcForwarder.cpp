/*
 * Carries web RPCs to the account service over HTTP and hands each answer to the caller's
 * completion. submit queues a call under its connection, a worker picks the connection from
 * ready_, run makes the call through post and reports the outcome. The mutex guards the queues,
 * ready_ and the stop flag, and is released while a call runs. A connection with queued calls is
 * either listed once in ready_ or held by one worker, which keeps its calls in order.
 */
#include "realtime/server/WebRpcForwarder.h"

#include "realtime/protocol/Json.h"
#include "realtime/server/Hmac.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <stdexcept>

namespace realtime {

namespace {

// Tries to serialize the text as JSON, since dump throws type_error for a string that is not valid
// UTF-8.
bool isUtf8(const std::string& text)
{
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace

// The first word differs from the one in signedInSignature, so a signature made for one direction
// cannot pass in the other. The account service must build the same text byte for byte.
std::string vouchSignature(const std::string& secret, const std::string& requestId, const std::string& name,
                           const std::string& user, const std::string& body)
{
    return hmacSha256Hex(secret, "vouch\n" + requestId + "\n" + name + "\n" + user + "\n" + body);
}

std::string signedInSignature(const std::string& secret, const std::string& requestId, const std::string& user)
{
    return hmacSha256Hex(secret, "signed-in\n" + requestId + "\n" + user);
}

WebRpcForwarder::WebRpcForwarder(WebRpcSettings settings) : settings_(std::move(settings))
{
    const std::string& base = settings_.baseUrl;
    auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos || (base.compare(0, schemeEnd, "http") != 0 && base.compare(0, schemeEnd, "https") != 0))
        throw std::invalid_argument("the web RPC base address must start with http:// or https://");
    auto pathStart = base.find('/', schemeEnd + 3);
    schemeHostPort_ = base.substr(0, pathStart);
    pathPrefix_ = pathStart == std::string::npos ? std::string() : base.substr(pathStart);
    while (!pathPrefix_.empty() && pathPrefix_.back() == '/')
        pathPrefix_.pop_back();
    int threads = std::max(1, settings_.threads);
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

WebRpcForwarder::~WebRpcForwarder()
{
    // The workers use this object's members, so they must have ended before those are destroyed.
    stop();
}

void WebRpcForwarder::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty())
            return;
        // Set under the mutex, so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up. A call already running is finished before the join
        // returns; calls still waiting are not started.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
    workers_.clear();
}

bool WebRpcForwarder::submit(Request request, Completion completion)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        auto& queue = queues_[request.connectionId];
        // The running call still sits in its queue and counts: with a limit of 16, one runs and 15
        // wait.
        if (queue.size() >= settings_.maxPendingPerConnection)
            return false;
        bool idle = queue.empty();
        // Copied first, because the request is moved into the queue before the id is needed for
        // ready_.
        std::string connection = request.connectionId;
        queue.push_back({std::move(request), std::move(completion)});
        // Only a queue that was empty makes its connection ready. Otherwise the connection is
        // already listed or being served, and a second entry would let two workers run its calls
        // at once.
        if (idle)
            ready_.push_back(std::move(connection));
    }
    wake_.notify_one();
    return true;
}

void WebRpcForwarder::work()
{
    // Each worker keeps one connection to the account service open from call to call: a new
    // connection per call would cost a handshake each time and leave a socket waiting out its
    // close for every call made.
    httplib::Client client(schemeHostPort_);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(settings_.timeout);
    // The part left over from whole seconds: 2500 ms becomes 2 s and 500000 µs. Connecting,
    // reading and writing each get this timeout separately.
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(settings_.timeout - seconds);
    client.set_connection_timeout(seconds.count(), micros.count());
    client.set_read_timeout(seconds.count(), micros.count());
    client.set_write_timeout(seconds.count(), micros.count());

    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !ready_.empty(); });
        if (stopping_)
            return;
        std::string connection = std::move(ready_.front());
        ready_.pop_front();
        // The job stays at the front of its queue while it runs, so that no other
        // worker starts the next call of the same connection.
        Job job = queues_[connection].front();
        lock.unlock();

        run(job, client);

        lock.lock();
        auto& queue = queues_[connection];
        // The finished call leaves its queue only now. If more wait, the connection goes to the
        // back of ready_, so that other connections get their turn first. No notify is needed, as
        // this worker tests ready_ again before it sleeps.
        queue.pop_front();
        if (queue.empty())
            queues_.erase(connection);
        else
            ready_.push_back(connection);
    }
}

void WebRpcForwarder::run(const Job& job, httplib::Client& client)
{
    const Request& request = job.request;
    Answer answer;
    try {
        answer = post(request, client);
    } catch (const std::exception& error) {
        spdlog::error("web RPC \"{}\" of connection {}: the call failed: {}", request.name, request.connectionId,
                      error.what());
        answer = Answer{};
        // The client gets this fixed text; the exception's own text goes only to the log.
        answer.error = "the server could not carry out the call";
    } catch (...) {
        spdlog::error("web RPC \"{}\" of connection {}: the call failed", request.name, request.connectionId);
        answer = Answer{};
        answer.error = "the server could not carry out the call";
    }
    if (!job.completion)
        return;
    try {
        job.completion(std::move(answer));
        return;
    } catch (const std::exception& error) {
        spdlog::error("web RPC \"{}\" of connection {}: its answer could not be handled: {}", request.name,
                      request.connectionId, error.what());
    } catch (...) {
        spdlog::error("web RPC \"{}\" of connection {}: its answer could not be handled", request.name,
                      request.connectionId);
    }
    // The completion threw before it answered (the answer is sent last): the client still
    // hears that its call failed, from an answer that carries no outside text.
    try {
        Answer failed;
        failed.error = "the server could not relay the account service's answer";
        job.completion(std::move(failed));
    } catch (...) {
        spdlog::error("web RPC \"{}\" of connection {}: not even its failure could be answered", request.name,
                      request.connectionId);
    }
}

WebRpcForwarder::Answer WebRpcForwarder::post(const Request& request, httplib::Client& client)
{
    // A fresh id for each call goes into both signatures, which ties a sign-in mark to the request
    // it answers: a mark copied from another call does not verify.
    std::string requestId = randomHex(16);
    httplib::Headers headers{{webrpc_headers::RequestId, requestId}};
    if (vouches()) {
        // Asked once, so that the header and the signature carry the same user even if the sign-in
        // changes meanwhile.
        std::string user = request.user ? request.user() : std::string();
        headers.emplace(webrpc_headers::User, user);
        headers.emplace(webrpc_headers::UserSignature,
                        vouchSignature(settings_.sharedSecret, requestId, request.name, user, request.body));
    }
    httplib::Request call;
    call.method = "POST";
    call.path = pathPrefix_ + "/" + request.name;
    call.headers = std::move(headers);
    call.headers.emplace("Content-Type", "application/json");
    call.body = request.body;
    // The body is read into a bounded buffer: a huge answer is cut off while it is read,
    // not held in full and then refused.
    const std::size_t limit = settings_.maxAnswerBytes;
    std::string body;
    bool tooLarge = false;
    call.response_handler = [&](const httplib::Response& response) {
        // A missing Content-Length reads as 0 and passes here; the receiver below then counts the
        // bytes as they come.
        if (response.get_header_value<std::uint64_t>("Content-Length") > limit)
            tooLarge = true;
        return !tooLarge;
    };
    call.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        // A body of exactly the limit is accepted; the chunk that would take it past the limit
        // ends the call.
        if (body.size() + length > limit) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    Answer answer;
    auto result = client.send(call);
    // Tested before the result: refusing the body makes send fail too, and its error would hide
    // the real cause.
    if (tooLarge) {
        answer.error = "the answer is larger than " + std::to_string(limit) + " bytes";
        spdlog::warn("web RPC \"{}\" of connection {} failed: {}", request.name, request.connectionId, answer.error);
        return answer;
    }
    if (!result) {
        answer.error = httplib::to_string(result.error());
        spdlog::warn("web RPC \"{}\" of connection {} failed: {}", request.name, request.connectionId, answer.error);
        return answer;
    }
    // Any HTTP status counts as an answer, error statuses included, and is passed on with its
    // body.
    answer.httpStatus = result->status;
    answer.body = std::move(body);
    if (result->has_header(webrpc_headers::SignedIn)) {
        std::string user = result->get_header_value(webrpc_headers::SignedIn);
        std::string signature = result->get_header_value(webrpc_headers::SignedInSignature);
        // The user reaches plugins and JSON texts: one that is not UTF-8 is refused too.
        if (vouches() && !user.empty() && isUtf8(user) &&
            constantTimeEquals(signature, signedInSignature(settings_.sharedSecret, requestId, user)))
            answer.signedInUser = user;
        else
            spdlog::warn("web RPC \"{}\" of connection {}: ignored a sign-in mark that does not verify",
                         request.name, request.connectionId);
    }
    return answer;
}

} // namespace realtime
