#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace realtime {

// The headers between this server and the account web service. Each signature is
// hex(HMAC-SHA256(shared secret, text)) with the texts given here; see
// realtime/protocol/README.md, "Web RPC forwarding".
namespace webrpc_headers {
// Sent with every request.
inline constexpr const char* RequestId = "X-Realtime-Request-Id";
// The account the server vouches for ("" when the connection has signed in to none).
inline constexpr const char* User = "X-Realtime-User";
// Over "vouch\n" + request id + "\n" + rpc name + "\n" + user + "\n" + body.
inline constexpr const char* UserSignature = "X-Realtime-Signature";
// Set by the account service on the answer to a successful sign-in: the account
// that the connection is now signed in as.
inline constexpr const char* SignedIn = "X-Realtime-Signed-In";
// Over "signed-in\n" + request id + "\n" + user.
inline constexpr const char* SignedInSignature = "X-Realtime-Signed-In-Signature";
} // namespace webrpc_headers

std::string vouchSignature(const std::string& secret, const std::string& requestId, const std::string& name,
                           const std::string& user, const std::string& body);
std::string signedInSignature(const std::string& secret, const std::string& requestId, const std::string& user);

struct WebRpcSettings {
    // "http://127.0.0.1:8080" or "https://host/path"; the call goes to <base>/<rpc name>.
    std::string baseUrl;
    // Without a secret nothing is vouched for and sign-in marks are ignored.
    std::string sharedSecret;
    int threads = 2;
    std::chrono::milliseconds timeout{10000};
    std::size_t maxPendingPerConnection = 16;
    // Larger answer bodies are not read to the end: the call fails as too large.
    std::size_t maxAnswerBytes = 4 << 20;
};

// Posts web RPCs to the account web service on worker threads of its own, so that
// the I/O threads never wait for HTTP. The calls of one connection run one after
// another, in the order sent: a sign-in is done before the call that follows it.
class WebRpcForwarder {
public:
    struct Request {
        std::string connectionId;
        // The account to vouch for, or empty; asked when the call starts, so that a
        // sign-in earlier in the same connection's queue counts.
        std::function<std::string()> user;
        std::string name;
        std::string body;
    };
    struct Answer {
        int httpStatus = 0; // 0 when no HTTP answer came
        std::string body;
        std::string error;  // why no answer came
        // Set when the answer carries a valid sign-in mark.
        std::optional<std::string> signedInUser;
    };
    using Completion = std::function<void(Answer)>;

    explicit WebRpcForwarder(WebRpcSettings settings);
    ~WebRpcForwarder();
    WebRpcForwarder(const WebRpcForwarder&) = delete;
    WebRpcForwarder& operator=(const WebRpcForwarder&) = delete;

    // False when the connection has too many calls waiting.
    bool submit(Request request, Completion completion);
    void stop();
    bool vouches() const { return !settings_.sharedSecret.empty(); }

private:
    struct Job {
        Request request;
        Completion completion;
    };

    void work();
    // Runs one job; whatever it throws costs that call only.
    void run(const Job& job, httplib::Client& client);
    Answer post(const Request& request, httplib::Client& client);

    WebRpcSettings settings_;
    std::string schemeHostPort_;
    std::string pathPrefix_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::deque<Job>> queues_; // by connection; the front one is running or next
    std::deque<std::string> ready_;                 // connections whose front job may start
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace realtime
