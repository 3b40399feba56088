// bench_realtime_soak: the realtime service under hostile load for a long while.
//
// A RealtimeServer runs in a forked child (so that its memory and CPU are its own in
// /proc/<pid>) on a loopback port, with the test plugin and a per-address connection
// limit raised above the bench's own connection count. Against it:
//
//   honest clients  rooms of 8 running CustomPlugin; each raises an event to the plugin
//                   (code 200, echoed to the sender) every second and times the echo. An
//                   honest client that is closed, gets an error, misses an echo or hears
//                   an event that is not its own echo fails the soak.
//   hostile ones    (a tenth of all connections), round-robin over: floods far above the
//                   rate limit, slow readers (never read their socket while their room
//                   fans large events out to them), oversized frames, malformed frames,
//                   binary frames, spoofed events and room properties (from inside honest
//                   rooms where there is a free slot), and connections that never say
//                   hello (WebSocket or bare TCP). Each reconnects after it is closed.
//
// Every 30 s and at the end it prints the honest round trips (p50/p99/max, count),
// honest failures, the server's RSS (now and peak), CPU and open descriptors, how the
// hostile sessions ended, and whether the server still answers a fresh hello.
//
//   bench_realtime_soak [--seconds 600] [--connections 2000] [--hostile-percent 10]
//                       [--report-seconds 30] [--server-threads 2] [--client-threads 3]
//                       [--server-log err]
//
// Exit status 0 when no honest client failed and the server stayed up. Not run by the tests.

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include "realtime/server/CustomPlugin.h"
#include "realtime/server/RealtimeServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

struct Options {
    int seconds = 600;
    int connections = 2000;
    int hostilePercent = 10;
    int reportSeconds = 30;
    int serverThreads = 2;
    int clientThreads = 3;
    // The server's log level; anything below "err" logs a line for most hostile sessions.
    std::string serverLog = "err";
};

std::int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

const tcp::endpoint& serverEndpoint(std::uint16_t port = 0)
{
    static tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
    return endpoint;
}

// ---------------------------------------------------------------- the server child

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Runs in the forked child: serves until the parent closes the command pipe (or dies).
[[noreturn]] void runServer(const Options& options, int commands, int answers)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    spdlog::set_level(spdlog::level::from_str(options.serverLog));
    std::uint16_t port = 0;
    try {
        realtime::CustomPlugin::registerPlugin();
        realtime::RealtimeServerSettings settings;
        settings.transport.port = 0;
        settings.transport.threads = options.serverThreads;
        // Every connection of the bench comes from 127.0.0.1, and hostile ones come back
        // faster than the closed ones leave.
        settings.limits.maxConnectionsPerAddress = static_cast<std::size_t>(options.connections) * 2 + 100;
        settings.limits.maxConnections = static_cast<std::size_t>(options.connections) * 2 + 100;
        realtime::RealtimeServer server(std::move(settings));
        server.start();
        port = server.port();
        writeAll(answers, &port, sizeof port);
        char byte = 0;
        while (::read(commands, &byte, 1) > 0) {
        }
        server.stop();
        ::_exit(0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "server: %s\n", error.what());
        port = 0;
        writeAll(answers, &port, sizeof port);
        ::_exit(1);
    }
}

class ServerChild {
public:
    explicit ServerChild(pid_t pid) : pid_(pid) {}

    pid_t pid() const { return pid_; }

    // Empty while it runs; else how it ended.
    std::string exitStatus()
    {
        if (!exitText_.empty())
            return exitText_;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            if (WIFSIGNALED(status))
                exitText_ = "killed by signal " + std::to_string(WTERMSIG(status));
            else
                exitText_ = "exited with status " + std::to_string(WEXITSTATUS(status));
        }
        return exitText_;
    }

    // Waits at most `limit` for it to end, then kills it.
    void reap(std::chrono::seconds limit)
    {
        auto deadline = Clock::now() + limit;
        while (exitStatus().empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (exitStatus().empty()) {
            std::printf("server did not stop within %lld s; killing it\n", static_cast<long long>(limit.count()));
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // Kilobytes of the child's resident memory now and at its peak.
    std::pair<long, long> residentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        long now = 0, peak = 0;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                now = std::atol(line.c_str() + 6);
            else if (line.rfind("VmHWM:", 0) == 0)
                peak = std::atol(line.c_str() + 6);
        }
        return {now, peak};
    }

    double cpuSeconds() const
    {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto afterName = text.rfind(')');
        if (afterName == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(afterName + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // Open descriptors: the server's sockets, roughly its connections.
    long openFiles() const
    {
        std::error_code error;
        long count = 0;
        for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error))
            ++count;
        return count;
    }

private:
    pid_t pid_;
    std::string exitText_;
};

// ---------------------------------------------------------------- shared figures

// Honest round trips in microseconds, for the current report period and the whole run.
class RoundTrips {
public:
    void add(float micros)
    {
        std::lock_guard lock(mutex_);
        period_.push_back(micros);
        all_.push_back(micros);
    }
    std::vector<float> takePeriod()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(period_, {});
    }
    std::vector<float> all()
    {
        std::lock_guard lock(mutex_);
        return all_;
    }

private:
    std::mutex mutex_;
    std::vector<float> period_;
    std::vector<float> all_;
};

// Counts by label, e.g. honest failures or how hostile sessions ended.
class Tally {
public:
    void add(const std::string& label)
    {
        std::lock_guard lock(mutex_);
        ++counts_[label];
    }
    std::map<std::string, long> snapshot()
    {
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, long> counts_;
};

struct SoakState {
    std::atomic<bool> stopping{false};
    std::atomic<int> honestJoined{0};
    std::atomic<int> honestFailed{0}; // clients, not events
    std::atomic<long> honestSent{0};
    std::atomic<long> honestEchoed{0};
    std::atomic<long> hostileSessions{0};
    std::atomic<long> hostileFramesSent{0};
    std::array<std::atomic<long>, 8> hostileStarted{};
    std::array<std::atomic<long>, 8> hostileEnded{};
    RoundTrips roundTrips;
    Tally honestFailures;
    Tally hostileEnds;
};

std::string describeClose(const beast::error_code& error, const websocket::close_reason& reason)
{
    if (error == websocket::error::closed) {
        std::string text = "close " + std::to_string(reason.code);
        if (!reason.reason.empty())
            text += " \"" + std::string(reason.reason.data(), std::min<std::size_t>(reason.reason.size(), 48)) + "\"";
        return text;
    }
    return error.message();
}

// One message to write, text or binary.
struct Frame {
    std::string bytes;
    bool binary = false;
};

// A WebSocket over TCP on its own strand, with a bounded write queue. Derived classes
// decide what to send and what the messages they read mean.
class Socket {
protected:
    explicit Socket(net::strand<net::io_context::executor_type> strand) : strand_(strand), ws_(strand) {}

    void setClientTimeouts()
    {
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        ws_.set_option(timeouts);
    }

    // False when the queue is full: the frame is dropped.
    bool queue(Frame frame, std::size_t limit = 64)
    {
        if (writes_.size() >= limit)
            return false;
        writes_.push_back(std::move(frame));
        return true;
    }

    net::strand<net::io_context::executor_type> strand_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<Frame> writes_;
};

// ---------------------------------------------------------------- honest clients

class HonestClient : public Socket, public std::enable_shared_from_this<HonestClient> {
public:
    HonestClient(net::io_context& io, SoakState& state, int id, std::string room)
        : Socket(net::make_strand(io)), timer_(strand_), state_(state), id_(id), room_(std::move(room))
    {
    }

    void start()
    {
        auto self = shared_from_this();
        beast::get_lowest_layer(ws_).expires_after(10s);
        beast::get_lowest_layer(ws_).async_connect(serverEndpoint(), [self](beast::error_code error) {
            if (error)
                return self->fail("connect: " + error.message());
            beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true));
            beast::get_lowest_layer(self->ws_).expires_never();
            self->setClientTimeouts();
            self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code e) {
                if (e)
                    return self->fail("handshake: " + e.message());
                self->send(R"({"op":"hello","gameVersion":"soak","id":1})");
                self->read();
            });
        });
        // Bounds the way in: hello and join must be answered within 20 s.
        timer_.expires_after(20s);
        timer_.async_wait([self](beast::error_code error) {
            if (!error && !self->joined_)
                self->fail("not joined within 20 s");
        });
    }

    // Raising starts at `offset` into the first second so that clients do not all send at once.
    void startRaising(std::chrono::microseconds offset)
    {
        net::post(strand_, [self = shared_from_this(), offset] { self->scheduleRaise(offset); });
    }

    void stop()
    {
        net::post(strand_, [self = shared_from_this()] {
            self->stopped_ = true;
            self->timer_.cancel();
            beast::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().close(ignored);
        });
    }

    bool failed() const { return failed_; }

private:
    // The first failure of a client is what counts; later ones follow from it.
    void fail(const std::string& why)
    {
        if (failed_ || stopped_ || state_.stopping)
            return;
        failed_ = true;
        ++state_.honestFailed;
        state_.honestFailures.add(why);
        std::printf("  honest client %d failed: %s\n", id_, why.c_str());
        std::fflush(stdout);
        timer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    // Problems that do not end the client but still fail the soak.
    void fault(const std::string& why)
    {
        state_.honestFailures.add(why);
        if (!faulted_) {
            faulted_ = true;
            ++state_.honestFailed;
            std::printf("  honest client %d: %s\n", id_, why.c_str());
            std::fflush(stdout);
        }
    }

    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->fail("closed: " + describeClose(error, self->ws_.reason()));
            std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            self->onMessage(text);
            self->read();
        });
    }

    void onMessage(const std::string& text)
    {
        Json message = Json::parse(text, nullptr, false);
        if (!message.is_object() || !message.contains("op") || !message["op"].is_string())
            return fault("unreadable message from the server");
        const std::string op = message["op"].get<std::string>();
        if (op == "welcome") {
            send(R"({"op":"joinOrCreateRoom","id":2,"room":")" + room_ +
                 // One slot more than the 8 honest members, for a hostile visitor.
                 R"(","options":{"plugins":["CustomPlugin"],"maxPlayers":9}})");
        } else if (op == "joinedRoom") {
            joined_ = true;
            ++state_.honestJoined;
        } else if (op == "joinRoomFailed") {
            fail("joinRoomFailed " + message.value("message", std::string()));
        } else if (op == "error") {
            fault("error " + std::to_string(message.value("code", -1)) + " to " + message.value("requestOp", std::string()));
        } else if (op == "event") {
            onEvent(message);
        } else if (op == "roomPropertiesChanged") {
            if (message.value("sender", -1) != 0)
                fault("room properties set by a client reached an honest client");
        }
        // actorJoined, actorLeft (hostile visitors coming and going) and pongs are fine.
    }

    void onEvent(const Json& message)
    {
        if (message.value("sender", -1) != 0 || message.value("code", -1) != realtime::CustomPlugin::Echo ||
            !message.contains("content") || !message["content"].is_string())
            return fault("an event that is not its own echo reached an honest client");
        const std::string content = message["content"].get<std::string>();
        // "<client>:<sequence>:<send time in ns>"
        int client = -1;
        long sequence = -1;
        long long sentAt = 0;
        if (std::sscanf(content.c_str(), "%d:%ld:%lld", &client, &sequence, &sentAt) != 3 || client != id_)
            return fault("an echo of someone else's event reached an honest client");
        auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) { return entry.first == sequence; });
        if (pending == pending_.end())
            return fault("an echo came twice or too late");
        pending_.erase(pending);
        ++state_.honestEchoed;
        state_.roundTrips.add(static_cast<float>(static_cast<double>(nowNanos() - sentAt) / 1000.0));
    }

    void scheduleRaise(std::chrono::microseconds delay)
    {
        timer_.expires_after(delay);
        timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->state_.stopping || self->failed_)
                return;
            self->raise();
            self->scheduleRaise(1s);
        });
    }

    void raise()
    {
        // An echo not back within 10 s is lost.
        auto now = nowNanos();
        while (!pending_.empty() && now - pending_.front().second > 10'000'000'000LL) {
            pending_.pop_front();
            fault("an echo did not come back within 10 s");
        }
        long sequence = ++sequence_;
        pending_.emplace_back(sequence, now);
        std::string content = std::to_string(id_) + ":" + std::to_string(sequence) + ":" + std::to_string(now);
        ++state_.honestSent;
        send(Json{{"op", "raiseEvent"}, {"code", realtime::CustomPlugin::Echo}, {"content", content}, {"targetActors", {0}}}
                 .dump());
    }

    void send(std::string text)
    {
        if (!queue(Frame{std::move(text)}))
            return fault("its own write queue filled up (the server does not read)");
        if (writes_.size() == 1)
            writeNext();
    }

    void writeNext()
    {
        ws_.text(true);
        ws_.async_write(net::buffer(writes_.front().bytes), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->fail("write: " + error.message());
            self->writes_.pop_front();
            if (!self->writes_.empty())
                self->writeNext();
        });
    }

    net::steady_timer timer_;
    SoakState& state_;
    int id_;
    std::string room_;
    bool joined_ = false;
    bool failed_ = false;
    bool faulted_ = false;
    bool stopped_ = false;
    long sequence_ = 0;
    std::deque<std::pair<long, std::int64_t>> pending_; // sequence, send time
};

// ---------------------------------------------------------------- hostile clients

enum class Hostility { Flood, SlowReader, Oversized, Malformed, Binary, Spoofer, NoHello, BareTcp };
constexpr int HostilityCount = 8;

const char* hostilityName(Hostility kind)
{
    switch (kind) {
    case Hostility::Flood: return "flood";
    case Hostility::SlowReader: return "slow reader";
    case Hostility::Oversized: return "oversized frame";
    case Hostility::Malformed: return "malformed frames";
    case Hostility::Binary: return "binary frame";
    case Hostility::Spoofer: return "spoofer";
    case Hostility::NoHello: return "never hello (ws)";
    case Hostility::BareTcp: return "never hello (tcp)";
    }
    return "?";
}

// Frames that are no valid request: not JSON, not an object, too deep, mistyped.
std::vector<std::string> malformedFrames()
{
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += R"({"a":)";
    deep += "1";
    for (int i = 0; i < 200; ++i)
        deep += "}";
    std::string deepArray(5000, '[');
    deepArray += std::string(5000, ']');
    return {
        "this is not json",
        "{\"op\":\"raiseEvent\",\"code\":",
        "[1,2,3]",
        "42",
        R"({"op":7})",
        R"({"noOp":true})",
        R"({"op":"noSuchOperation","id":3})",
        R"({"op":"raiseEvent","code":"two hundred","targetActors":[0]})",
        R"({"op":"raiseEvent","code":999,"targetActors":[0]})",
        R"({"op":"joinRoom","room":17})",
        R"({"op":"setPlayerProperties","properties":"not an object"})",
        R"({"op":"joinRandomRoom","expectedMaxPlayers":-4})",
        R"({"op":"ping","time":"yesterday","id":-1})",
        R"({"op":"hello","gameVersion":5,"id":99999999999})",
        deep,
        deepArray,
    };
}

// Requests a plugin room must refuse: events to other actors, cached or to "others",
// and client-set room properties.
std::vector<std::string> spoofedFrames()
{
    return {
        R"({"op":"raiseEvent","code":200,"content":"spoof","targetActors":[1,2,3,4,5,6,7,8]})",
        R"({"op":"raiseEvent","code":201,"content":"spoof"})",
        R"({"op":"raiseEvent","code":200,"content":"spoof","receivers":"all"})",
        R"({"op":"raiseEvent","code":200,"content":"spoof","targetActors":[0],"caching":"addToRoomCache"})",
        R"({"op":"raiseEvent","code":200,"content":"spoof","targetActors":[0,1,2]})",
        R"({"op":"setRoomProperties","properties":{"owner":"spoofer"}})",
    };
}

class HostileClient;

// One connection of a hostile client; the client opens a new one when it ends.
class HostileSession : public Socket, public std::enable_shared_from_this<HostileSession> {
public:
    HostileSession(net::strand<net::io_context::executor_type> strand, SoakState& state, Hostility kind, int id,
                   int attempt, int honestRooms, std::shared_ptr<HostileClient> owner)
        : Socket(strand), action_(strand), watchdog_(strand), state_(state), kind_(kind), id_(id), attempt_(attempt),
          honestRooms_(honestRooms), owner_(std::move(owner))
    {
    }

    void start();
    // Ends the session without counting it (the soak is over).
    void abandon()
    {
        ended_ = true;
        closeSocket();
    }

private:
    void connected();
    void end(const std::string& why);
    void closeSocket()
    {
        action_.cancel();
        watchdog_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
    void read();
    void onMessage(const std::string& text);
    void inRoom();
    void every(std::chrono::milliseconds period, std::function<void()> step);
    void send(Frame frame);
    void writeNext();
    void flood();

    net::steady_timer action_;
    net::steady_timer watchdog_;
    SoakState& state_;
    Hostility kind_;
    int id_;
    int attempt_;
    int honestRooms_;
    std::shared_ptr<HostileClient> owner_;
    bool ended_ = false;
    bool triedHonestRoom_ = false;
    std::size_t step_ = 0;
    std::array<char, 256> bareBuffer_{};
};

class HostileClient : public std::enable_shared_from_this<HostileClient> {
public:
    HostileClient(net::io_context& io, SoakState& state, Hostility kind, int id, int honestRooms)
        : strand_(net::make_strand(io)), reconnect_(strand_), state_(state), kind_(kind), id_(id), honestRooms_(honestRooms)
    {
    }

    void start(std::chrono::milliseconds delay)
    {
        net::post(strand_, [self = shared_from_this(), delay] { self->scheduleSession(delay); });
    }

    // Called on the strand when a session ended.
    void sessionEnded()
    {
        std::uniform_int_distribution<int> pause(200, 1000);
        scheduleSession(std::chrono::milliseconds(pause(random_)));
    }

    void stop()
    {
        net::post(strand_, [self = shared_from_this()] {
            self->stopped_ = true;
            self->reconnect_.cancel();
            if (auto session = self->current_.lock())
                session->abandon();
        });
    }

private:
    void scheduleSession(std::chrono::milliseconds delay)
    {
        if (stopped_ || state_.stopping)
            return;
        reconnect_.expires_after(delay);
        reconnect_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->stopped_ || self->state_.stopping)
                return;
            auto session = std::make_shared<HostileSession>(self->strand_, self->state_, self->kind_, self->id_,
                                                            self->attempt_++, self->honestRooms_, self);
            self->current_ = session;
            ++self->state_.hostileSessions;
            ++self->state_.hostileStarted[static_cast<std::size_t>(self->kind_)];
            session->start();
        });
    }

    net::strand<net::io_context::executor_type> strand_;
    net::steady_timer reconnect_;
    SoakState& state_;
    Hostility kind_;
    int id_;
    int honestRooms_;
    int attempt_ = 0;
    bool stopped_ = false;
    std::weak_ptr<HostileSession> current_;
    std::mt19937 random_{static_cast<unsigned>(id_)};
};

void HostileSession::start()
{
    auto self = shared_from_this();
    // A session the server has not closed after this long is ended by the bench, and
    // counted as such: the server should have closed every hostile kind long before
    // (hello timeout 10 s, send-queue bound reached within seconds).
    watchdog_.expires_after(60s);
    watchdog_.async_wait([self](beast::error_code error) {
        if (!error)
            self->end("still open after 60 s (ended by the bench)");
    });
    auto& socket = beast::get_lowest_layer(ws_).socket();
    beast::error_code error;
    socket.open(tcp::v4(), error);
    if (kind_ == Hostility::SlowReader) {
        // A small window so that the server's queue, not the kernel's, takes the backlog.
        socket.set_option(net::socket_base::receive_buffer_size(4096), error);
    }
    beast::get_lowest_layer(ws_).expires_after(10s);
    beast::get_lowest_layer(ws_).async_connect(serverEndpoint(), [self](beast::error_code e) {
        if (e)
            return self->end("connect failed: " + e.message());
        beast::get_lowest_layer(self->ws_).expires_never();
        if (self->kind_ == Hostility::BareTcp) {
            // Never even upgrades: waits for the server to give up on it.
            beast::get_lowest_layer(self->ws_).socket().async_read_some(
                net::buffer(self->bareBuffer_), [self](beast::error_code readError, std::size_t) {
                    self->end(readError ? "closed: " + readError.message() : "server sent bytes to a bare TCP peer");
                });
            return;
        }
        self->setClientTimeouts();
        self->ws_.read_message_max(64 << 20);
        // An oversized message goes out as one frame, not as Beast's default fragments.
        self->ws_.auto_fragment(false);
        self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code handshakeError) {
            if (handshakeError)
                return self->end("handshake failed: " + handshakeError.message());
            self->connected();
        });
    });
}

void HostileSession::connected()
{
    switch (kind_) {
    case Hostility::NoHello:
        // Half of them try a request before hello; none ever says it.
        if (attempt_ % 2 == 0)
            send(Frame{R"({"op":"joinRoom","room":"honest-0","id":1})"});
        read();
        return;
    case Hostility::SlowReader:
        // Never reads after the handshake: hello, join and then large events fanned out to
        // the whole room (two slow readers share one) pile up on the server's side.
        send(Frame{R"({"op":"hello","gameVersion":"soak"})"});
        send(Frame{R"({"op":"joinOrCreateRoom","room":"slow-)" + std::to_string(id_ / 2) +
                   R"(","options":{"plugins":["CustomPlugin"]}})"});
        inRoom();
        return;
    default:
        send(Frame{R"({"op":"hello","gameVersion":"soak","id":1})"});
        read();
        return;
    }
}

void HostileSession::end(const std::string& why)
{
    if (ended_)
        return;
    ended_ = true;
    ++state_.hostileEnded[static_cast<std::size_t>(kind_)];
    if (!state_.stopping)
        state_.hostileEnds.add(std::string(hostilityName(kind_)) + ": " + why);
    closeSocket();
    auto owner = std::move(owner_);
    owner->sessionEnded();
}

void HostileSession::read()
{
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error)
            return self->end("closed: " + describeClose(error, self->ws_.reason()));
        std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->onMessage(text);
        if (!self->ended_)
            self->read();
    });
}

void HostileSession::onMessage(const std::string& text)
{
    if (ended_)
        return;
    auto has = [&](const char* needle) { return text.find(needle) != std::string::npos; };
    if (has(R"("op":"welcome")")) {
        switch (kind_) {
        case Hostility::Spoofer:
            // Into an honest room's spare slot when one is free, else a plugin room of its own.
            triedHonestRoom_ = true;
            send(Frame{R"({"op":"joinRoom","id":2,"room":"honest-)" +
                       std::to_string((id_ * 7 + attempt_) % std::max(honestRooms_, 1)) + "\"}"});
            return;
        case Hostility::Flood:
        case Hostility::Oversized:
            send(Frame{R"({"op":"joinOrCreateRoom","id":2,"room":"hostile-)" + std::to_string(id_) +
                       R"(","options":{"plugins":["CustomPlugin"]}})"});
            return;
        case Hostility::Malformed:
            // Each session starts elsewhere in the list: the connection is closed long before
            // the list has gone round.
            step_ = static_cast<std::size_t>(attempt_) * 5;
            // One session in four also sends text that is not UTF-8, which ends it at once.
            if (attempt_ % 4 == 3)
                send(Frame{"{\"op\":\"raiseEvent\",\"content\":\"\xff\xfe\xfd\"}"});
            every(50ms, [this, frames = malformedFrames()] { send(Frame{frames[step_++ % frames.size()]}); });
            return;
        case Hostility::Binary:
            send(Frame{std::string("\x00\x01\x02{\"op\":\"hello\"}", 17), true});
            return;
        default:
            return;
        }
    }
    if (has(R"("op":"joinRoomFailed")") && kind_ == Hostility::Spoofer && triedHonestRoom_) {
        triedHonestRoom_ = false;
        send(Frame{R"({"op":"joinOrCreateRoom","id":3,"room":"spoof-)" + std::to_string(id_) +
                   R"(","options":{"plugins":["CustomPlugin"]}})"});
        return;
    }
    if (has(R"("op":"joinedRoom")"))
        inRoom();
}

void HostileSession::inRoom()
{
    switch (kind_) {
    case Hostility::Flood:
        flood();
        return;
    case Hostility::SlowReader: {
        // 32 KiB broadcasts at 40 a second, under the rate limit: 2.5 MB/s into a socket
        // that is never read.
        std::string content(32 * 1024, 's');
        std::string frame = R"({"op":"raiseEvent","code":201,"targetActors":[0],"content":")" + content + "\"}";
        every(25ms, [this, frame] { send(Frame{frame}); });
        return;
    }
    case Hostility::Oversized: {
        // Alternately just over the limit and far over it, valid JSON either way.
        std::size_t size = attempt_ % 2 == 0 ? 64 * 1024 + 1 : 1 << 20;
        std::string frame = R"({"op":"raiseEvent","code":200,"targetActors":[0],"content":")";
        frame += std::string(size, 'o');
        frame += "\"}";
        send(Frame{std::move(frame)});
        return;
    }
    case Hostility::Spoofer:
        every(50ms, [this, frames = spoofedFrames()] { send(Frame{frames[step_++ % frames.size()]}); });
        return;
    default:
        return;
    }
}

void HostileSession::every(std::chrono::milliseconds period, std::function<void()> step)
{
    action_.expires_after(period);
    action_.async_wait([self = shared_from_this(), period, step = std::move(step)](beast::error_code error) {
        if (error || self->ended_ || self->state_.stopping)
            return;
        step();
        self->every(period, step);
    });
}

// Sends as fast as the socket takes it: far above 100 messages a second.
void HostileSession::flood()
{
    static const std::string frame = R"({"op":"raiseEvent","code":200,"targetActors":[0],"content":"flood"})";
    ws_.text(true);
    ws_.async_write(net::buffer(frame), [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error)
            return self->end("write failed: " + error.message());
        ++self->state_.hostileFramesSent;
        if (!self->ended_ && !self->state_.stopping)
            self->flood();
    });
}

void HostileSession::send(Frame frame)
{
    if (ended_ || !queue(std::move(frame), 256))
        return; // a hostile client that cannot keep up just drops what it wanted to send
    if (writes_.size() == 1)
        writeNext();
}

void HostileSession::writeNext()
{
    ws_.binary(writes_.front().binary);
    ws_.async_write(net::buffer(writes_.front().bytes), [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error)
            return self->end("write failed: " + error.message());
        ++self->state_.hostileFramesSent;
        self->writes_.pop_front();
        if (!self->writes_.empty() && !self->ended_)
            self->writeNext();
    });
}

// ---------------------------------------------------------------- liveness probe

// A fresh connection that says hello: the server is up when welcome comes within 5 s.
class Probe : public Socket, public std::enable_shared_from_this<Probe> {
public:
    explicit Probe(net::io_context& io) : Socket(net::make_strand(io)), timer_(strand_) {}

    std::future<bool> run()
    {
        auto result = promise_.get_future();
        auto self = shared_from_this();
        timer_.expires_after(5s);
        timer_.async_wait([self](beast::error_code error) {
            if (!error)
                self->finish(false);
        });
        beast::get_lowest_layer(ws_).async_connect(serverEndpoint(), [self](beast::error_code error) {
            if (error)
                return self->finish(false);
            self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code e) {
                if (e)
                    return self->finish(false);
                self->ws_.async_write(net::buffer(self->hello_), [self](beast::error_code writeError, std::size_t) {
                    if (writeError)
                        return self->finish(false);
                    self->readWelcome();
                });
            });
        });
        return result;
    }

private:
    void readWelcome()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->finish(false);
            bool welcomed = beast::buffers_to_string(self->buffer_.data()).find("\"welcome\"") != std::string::npos;
            self->finish(welcomed);
        });
    }

    void finish(bool up)
    {
        if (done_)
            return;
        done_ = true;
        promise_.set_value(up);
        timer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    net::steady_timer timer_;
    std::string hello_ = R"({"op":"hello","gameVersion":"probe","id":1})";
    std::promise<bool> promise_;
    bool done_ = false;
};

bool serverAnswers(net::io_context& io)
{
    auto probe = std::make_shared<Probe>(io);
    auto answer = probe->run();
    if (answer.wait_for(8s) != std::future_status::ready)
        return false;
    return answer.get();
}

// ---------------------------------------------------------------- reports

struct Summary {
    std::size_t count = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Summary summarize(std::vector<float> micros)
{
    Summary summary;
    summary.count = micros.size();
    if (micros.empty())
        return summary;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double p) { return micros[static_cast<std::size_t>(p * static_cast<double>(micros.size() - 1))] / 1000.0; };
    summary.p50 = at(0.50);
    summary.p99 = at(0.99);
    summary.max = micros.back() / 1000.0;
    return summary;
}

class Reporter {
public:
    Reporter(SoakState& state, ServerChild& server, net::io_context& probeIo, int honestClients)
        : state_(state), server_(server), probeIo_(probeIo), honestClients_(honestClients), start_(Clock::now()),
          lastTime_(start_), lastCpu_(server.cpuSeconds())
    {
    }

    // Prints one period's figures; returns whether the server is still up.
    bool period()
    {
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - start_).count();
        double span = std::chrono::duration<double>(now - lastTime_).count();
        double cpu = server_.cpuSeconds();
        Summary trips = summarize(state_.roundTrips.takePeriod());
        std::string exitText = server_.exitStatus();
        bool up = exitText.empty() && serverAnswers(probeIo_);
        auto [rss, peak] = server_.residentKb();
        std::printf("[%6.0f s] honest rtt p50 %6.2f ms  p99 %7.2f ms  max %8.2f ms  n %7zu | honest failed %d/%d | "
                    "server rss %ld MiB peak %ld MiB  cpu %5.1f%%  fds %ld | hostile sessions %ld | %s\n",
                    elapsed, trips.p50, trips.p99, trips.max, trips.count, state_.honestFailed.load(), honestClients_,
                    rss / 1024, peak / 1024, span > 0 ? 100.0 * (cpu - lastCpu_) / span : 0.0,
                    exitText.empty() ? server_.openFiles() : 0L, state_.hostileSessions.load(),
                    up ? "server up" : ("SERVER DOWN " + exitText).c_str());
        std::fflush(stdout);
        lastTime_ = now;
        lastCpu_ = cpu;
        return up;
    }

    void summary(bool up)
    {
        double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        double cpu = server_.cpuSeconds();
        Summary trips = summarize(state_.roundTrips.all());
        auto [rss, peak] = server_.residentKb();
        std::printf("\n== soak summary after %.0f s ==\n", elapsed);
        std::printf("honest clients      %d, %d failed\n", honestClients_, state_.honestFailed.load());
        std::printf("honest round trips  p50 %.2f ms  p99 %.2f ms  max %.2f ms  count %zu (raised %ld, echoed %ld)\n",
                    trips.p50, trips.p99, trips.max, trips.count, state_.honestSent.load(), state_.honestEchoed.load());
        auto failures = state_.honestFailures.snapshot();
        std::printf("honest failures     %s\n", failures.empty() ? "none" : "");
        for (const auto& [why, count] : failures)
            std::printf("  %6ld  %s\n", count, why.c_str());
        std::printf("server              %s; rss %ld MiB, peak %ld MiB; cpu %.1f s (%.1f%% of one core on average)\n",
                    up ? "up, answers hello" : ("DOWN " + server_.exitStatus()).c_str(), rss / 1024, peak / 1024,
                    cpu, elapsed > 0 ? 100.0 * cpu / elapsed : 0.0);
        std::printf("hostile             %ld sessions, %ld frames sent; how sessions ended:\n",
                    state_.hostileSessions.load(), state_.hostileFramesSent.load());
        for (const auto& [why, count] : state_.hostileEnds.snapshot())
            std::printf("  %6ld  %s\n", count, why.c_str());
        std::printf("hostile sessions by kind (started / ended):");
        for (int kind = 0; kind < HostilityCount; ++kind)
            std::printf("%s %s %ld/%ld", kind == 0 ? "" : ",", hostilityName(static_cast<Hostility>(kind)),
                        state_.hostileStarted[static_cast<std::size_t>(kind)].load(),
                        state_.hostileEnded[static_cast<std::size_t>(kind)].load());
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    SoakState& state_;
    ServerChild& server_;
    net::io_context& probeIo_;
    int honestClients_;
    Clock::time_point start_;
    Clock::time_point lastTime_;
    double lastCpu_;
};

// ---------------------------------------------------------------- the run

class ThreadPool {
public:
    ThreadPool(net::io_context& io, int threads) : io_(io), work_(net::make_work_guard(io))
    {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { io_.run(); });
    }
    ~ThreadPool() { stop(); }
    void stop()
    {
        work_.reset();
        io_.stop();
        for (auto& thread : threads_)
            if (thread.joinable())
                thread.join();
    }

private:
    net::io_context& io_;
    net::executor_work_guard<net::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

int runSoak(const Options& options, ServerChild& server)
{
    SoakState state;
    // Honest and hostile clients on their own threads, so that the hostile ones' work does
    // not show up in the honest round trips.
    net::io_context honestIo;
    net::io_context hostileIo;
    ThreadPool honestThreads(honestIo, options.clientThreads);
    ThreadPool hostileThreads(hostileIo, options.clientThreads);

    int hostileCount = options.connections * options.hostilePercent / 100;
    int honestCount = (options.connections - hostileCount) / 8 * 8;
    int honestRooms = honestCount / 8;
    std::printf("bench_realtime_soak: server pid %d on port %u (%d I/O threads); %d honest clients in %d rooms, %d "
                "hostile; %d s\n",
                server.pid(), static_cast<unsigned>(serverEndpoint().port()), options.serverThreads, honestCount, honestRooms, hostileCount,
                options.seconds);
    std::fflush(stdout);

    std::vector<std::shared_ptr<HonestClient>> honest;
    honest.reserve(static_cast<std::size_t>(honestCount));
    // In batches, so that the accept queue never overflows.
    for (int i = 0; i < honestCount; ++i) {
        auto client = std::make_shared<HonestClient>(honestIo, state, i, "honest-" + std::to_string(i / 8));
        client->start();
        honest.push_back(client);
        if ((i + 1) % 200 == 0 || i + 1 == honestCount) {
            auto deadline = Clock::now() + 25s;
            while (state.honestJoined + state.honestFailed < i + 1 && Clock::now() < deadline)
                std::this_thread::sleep_for(2ms);
        }
    }
    std::printf("%d honest clients joined, %d failed on the way in\n", state.honestJoined.load(),
                state.honestFailed.load());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> offset(0, 999999);
    for (auto& client : honest)
        client->startRaising(std::chrono::microseconds(offset(random)));

    std::vector<std::shared_ptr<HostileClient>> hostile;
    std::uniform_int_distribution<int> startDelay(0, 2000);
    for (int i = 0; i < hostileCount; ++i) {
        auto kind = static_cast<Hostility>(i % HostilityCount);
        auto client = std::make_shared<HostileClient>(hostileIo, state, kind, i, honestRooms);
        client->start(std::chrono::milliseconds(startDelay(random)));
        hostile.push_back(client);
    }

    Reporter reporter(state, server, honestIo, honestCount);
    auto start = Clock::now();
    auto end = start + std::chrono::seconds(options.seconds);
    auto nextReport = start + std::chrono::seconds(options.reportSeconds);
    bool up = true;
    while (Clock::now() < end && up) {
        std::this_thread::sleep_for(std::min<Clock::duration>(1s, end - Clock::now()));
        if (!server.exitStatus().empty())
            up = false;
        if (Clock::now() >= nextReport || !up) {
            up = reporter.period() && up;
            nextReport += std::chrono::seconds(options.reportSeconds);
        }
    }
    // The tail since the last report, unless the run ended on one.
    if (up && nextReport - Clock::now() < std::chrono::seconds(options.reportSeconds) - 1s)
        up = reporter.period();
    reporter.summary(up);

    state.stopping = true;
    for (auto& client : hostile)
        client->stop();
    for (auto& client : honest)
        client->stop();
    std::this_thread::sleep_for(500ms);
    hostileThreads.stop();
    honestThreads.stop();
    return state.honestFailed == 0 && up ? 0 : 1;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto text = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        auto value = [&]() -> int { return std::stoi(text()); };
        if (argument == "--seconds")
            options.seconds = value();
        else if (argument == "--connections")
            options.connections = value();
        else if (argument == "--hostile-percent")
            options.hostilePercent = value();
        else if (argument == "--report-seconds")
            options.reportSeconds = value();
        else if (argument == "--server-threads")
            options.serverThreads = value();
        else if (argument == "--client-threads")
            options.clientThreads = value();
        else if (argument == "--server-log")
            options.serverLog = text();
        else
            throw std::invalid_argument("unknown option " + argument);
    }
    if (options.seconds < 1 || options.connections < 16 || options.hostilePercent < 0 || options.hostilePercent > 90 ||
        options.reportSeconds < 1 || options.serverThreads < 1 || options.clientThreads < 1)
        throw std::invalid_argument("an option is out of range");
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_realtime_soak: %s\n", error.what());
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Thousands of sockets on each side; the child inherits the limit.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Forked before any thread exists.
    int toServer[2];
    int fromServer[2];
    if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0) {
        std::perror("pipe");
        return 1;
    }
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        ::close(toServer[1]);
        ::close(fromServer[0]);
        runServer(options, toServer[0], fromServer[1]);
    }
    ::close(toServer[0]);
    ::close(fromServer[1]);
    ServerChild server(pid);

    int status = 1;
    std::uint16_t port = 0;
    ssize_t got = ::read(fromServer[0], &port, sizeof port);
    if (got != static_cast<ssize_t>(sizeof port) || port == 0) {
        std::fprintf(stderr, "bench_realtime_soak: the server did not start\n");
    } else {
        serverEndpoint(port);
        try {
            status = runSoak(options, server);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_realtime_soak: %s\n", error.what());
        }
    }
    ::close(toServer[1]); // the server stops when its command pipe closes
    server.reap(15s);
    return status;
}
