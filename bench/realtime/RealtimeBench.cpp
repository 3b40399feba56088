// bench_realtime: what the realtime service costs.
//
// 1. Round trip: client -> server -> plugin -> client (an event raised to actor 0 that
//    CustomPlugin echoes) next to a raw WebSocket echo of the same size, in one run, with
//    both servers on the same two cores. Reports both and their ratio.
// 2. Fan-out: R rooms of 8 clients; every client raises a 100-byte event every 100 ms
//    that the plugin sends to all 8 clients of its room. The server is a realtime-server
//    process pinned to two cores with taskset; the load runs on the other cores. Reports
//    delivered messages per second and the p50/p99 round trip of each client's own event.
//
//   bench_realtime [--seconds 30] [--rooms 50,125,200,250,500] [--round-trips 5000]
//                  [--server path/to/realtime-server] [--server-cores 0,1] [--server-threads 2]
//                  [--load-threads 8]
//
// Not run by the tests.

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

namespace {

struct Options {
    int seconds = 30;
    // Each entry is one fan-out run, taken in this order and given a server process of its own.
    std::vector<int> rooms{50, 125, 200, 250, 500};
    int roundTrips = 5000;
    std::string server = REALTIME_SERVER_PATH;
    // Read twice: by taskset as its core list and by parseCores for the echo server's threads and
    // the load's share of the cores. Keep it to numbers split by commas, the one form that both
    // read alike.
    std::string serverCores = "0,1";
    int serverThreads = 2;
    // Threads of the load generator, on the cores the server does not use.
    int loadThreads = 8;
};

// Steady-clock time has meaning only inside this process. That is enough here, because a client
// writes it into its event and the same process subtracts it when the event comes back.
std::int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Takes its own copy because it sorts. The unit is that of the input, and no samples give 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Rounds down to a real sample and does not interpolate: of 5000 values, p = 0.99 gives 0.99 *
    // 4999 = 4949.01, so index 4949.
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// Also reads the --rooms list. Empty text gives an empty list, and a part that does not start with
// a number makes stoi throw.
std::vector<int> parseCores(const std::string& text)
{
    std::vector<int> cores;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        cores.push_back(std::stoi(part));
    return cores;
}

// The mask holds the whole set, so the thread may still move between the listed cores. Threads it
// starts later inherit the mask.
void pinThisThread(const std::vector<int>& cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int core : cores)
        CPU_SET(core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Port 0 lets the kernel pick an unused port. The acceptor closes on return, which leaves the
// number for the server process to bind.
std::uint16_t freePort()
{
    net::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// ---------------------------------------------------------------- raw echo server

class EchoServer {
public:
    explicit EchoServer(const std::vector<int>& cores) : acceptor_(io_, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0))
    {
        // The first accept is pending before the threads start; with no work, run() would return
        // at once.
        accept();
        for (int i = 0; i < 2; ++i)
            threads_.emplace_back([this, cores] {
                // The thread that builds this server is pinned to the load's cores and its mask is
                // inherited, so each I/O thread must move itself to the server's cores.
                pinThisThread(cores);
                io_.run();
            });
    }
    // Stopping makes both run() calls return, so the joins end. Handlers still pending, and the
    // sessions they hold, are freed with io_, which is declared first and so destroyed last.
    ~EchoServer()
    {
        io_.stop();
        for (auto& thread : threads_)
            thread.join();
    }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    // A session is kept alive only by the shared_ptr in its pending handler. It has one operation
    // open at a time, and it ends when a handler returns without starting another.
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket socket) : ws(std::move(socket)) {}
        void run()
        {
            ws.async_accept([self = shared_from_this()](beast::error_code error) {
                if (!error)
                    self->read();
            });
        }
        void read()
        {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return;
                // Answers with the type that came in, text or binary.
                self->ws.text(self->ws.got_text());
                self->ws.async_write(self->buffer.data(), [self](beast::error_code e, std::size_t) {
                    if (e)
                        return;
                    // The write sends straight from this buffer, so it can be emptied only after
                    // the write has finished, and must be before the next read, which appends.
                    self->buffer.consume(self->buffer.size());
                    self->read();
                });
            });
        }
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
    };

    void accept()
    {
        // Each connection gets its own strand, so the two threads do not run one session's
        // handlers at the same time.
        acceptor_.async_accept(net::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
            if (!error) {
                socket.set_option(tcp::no_delay(true));
                std::make_shared<Session>(std::move(socket))->run();
            }
            // Accepts again after an error too; one failed accept does not end the server.
            accept();
        });
    }

    net::io_context io_;
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

// ---------------------------------------------------------------- the server process

class ServerProcess {
public:
    ServerProcess(const Options& options, std::uint16_t port) : port_(port)
    {
        // The child turns into taskset, which replaces itself with the server, while the parent
        // goes on to wait for the port.
        pid_ = ::fork();
        if (pid_ == 0) {
            std::string portText = std::to_string(port);
            std::string threadsText = std::to_string(options.serverThreads);
            ::execlp("taskset", "taskset", "-c", options.serverCores.c_str(), options.server.c_str(), "--port",
                     portText.c_str(), "--threads", threadsText.c_str(), "--log-level", "warn", "--max-connections", "20000",
                     // The round trip sends as fast as it is answered: far above the
                     // per-connection rate a game client is allowed.
                     "--max-messages-per-second", "1000000", "--message-burst", "1000000",
                     // Every bench client comes from 127.0.0.1.
                     "--max-connections-per-address", "20000",
                     // The rooms measured here run the test plugin.
                     "--enable-test-plugin", static_cast<char*>(nullptr));
            // Reached only when exec failed. _exit then ends the child without running destructors
            // or flushing the stdio buffers it copied from the parent.
            std::perror("exec taskset");
            ::_exit(127);
        }
        // Ready when it accepts connections.
        auto deadline = Clock::now() + std::chrono::seconds(10);
        // Tries about every 20 ms for up to 10 s. Each try has a new socket, since one whose
        // connect failed should not be used again, and the connection that succeeds is dropped at
        // once.
        while (Clock::now() < deadline) {
            net::io_context io;
            tcp::socket socket(io);
            beast::error_code error;
            socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), error);
            if (!error)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("realtime-server did not start");
    }
    // Waits without a limit until the process is gone, so that a following run does not share the
    // cores with this server.
    ~ServerProcess()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // User plus system CPU seconds the process has used.
    double cpuSeconds() const
    {
        // taskset execs the server in place, so the pid is the server's.
        FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
        if (!file)
            return 0;
        char buffer[2048];
        std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        // fread was given one byte less than the buffer holds, which leaves room for this
        // terminator.
        buffer[length] = 0;
        // The second field is the program name in parentheses and may itself hold spaces or a ')',
        // so fields are counted from the last ')'.
        const char* afterName = std::strrchr(buffer, ')');
        if (!afterName)
            return 0;
        std::istringstream fields(afterName + 2);
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // The text after ") " starts at field 3. Fields 14 and 15 are user and system time in
        // clock ticks: 200 + 50 ticks at 100 per second are 2.5 s.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    std::uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::uint16_t port_;
};

// ---------------------------------------------------------------- round trip

class BlockingClient {
public:
    // Connects and upgrades before it returns. These are the throwing calls, so a refused
    // connection or handshake leaves as an exception.
    explicit BlockingClient(std::uint16_t port) : ws_(io_)
    {
        auto& socket = beast::get_lowest_layer(ws_);
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        socket.socket().set_option(tcp::no_delay(true));
        ws_.handshake("127.0.0.1", "/");
        ws_.text(true);
    }
    void send(const std::string& text) { ws_.write(net::buffer(text)); }
    std::string receive()
    {
        // read() appends to the buffer, so without this the previous message would come back in
        // front of the new one.
        buffer_.consume(buffer_.size());
        ws_.read(buffer_);
        return beast::buffers_to_string(buffer_.data());
    }
    // Reads until a message containing `needle` comes.
    std::string receiveContaining(const std::string& needle)
    {
        // Messages without the needle are dropped. There is no time limit: the loop ends with a
        // match or with the exception read() throws once the connection closes.
        while (true) {
            std::string text = receive();
            if (text.find(needle) != std::string::npos)
                return text;
        }
    }

private:
    net::io_context io_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
};

// In the unit of the samples, which is microseconds for both benchmarks.
struct Latencies {
    double p50 = 0;
    double p99 = 0;
    double mean = 0;
};

// No samples give zeros throughout, not a division by zero.
Latencies summarize(const std::vector<double>& micros)
{
    Latencies result;
    result.p50 = percentile(micros, 0.50);
    result.p99 = percentile(micros, 0.99);
    double sum = 0;
    for (double value : micros)
        sum += value;
    result.mean = micros.empty() ? 0 : sum / static_cast<double>(micros.size());
    return result;
}

void roundTrip(const Options& options)
{
    std::vector<int> serverCores = parseCores(options.serverCores);
    std::string payload(32, 'x');

    std::vector<double> raw;
    {
        // The braces end the echo server, threads included, before the realtime server starts, so
        // the two never compete for the same cores.
        EchoServer echo(serverCores);
        BlockingClient client(echo.port());
        // The first 200 exchanges are warm-up and not recorded: 5000 round trips mean 5200
        // exchanges and 5000 samples.
        for (int i = 0; i < options.roundTrips + 200; ++i) {
            auto start = Clock::now();
            client.send(payload);
            client.receive();
            if (i >= 200)
                raw.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }

    std::vector<double> realtime;
    {
        ServerProcess server(options, freePort());
        BlockingClient client(server.port());
        // Each step waits for its answer: the join goes out after the welcome, and the first event
        // after the room is joined.
        client.send(R"({"op":"hello","gameVersion":"bench","id":1})");
        client.receiveContaining("\"welcome\"");
        client.send(R"({"op":"joinOrCreateRoom","room":"round-trip","options":{"plugins":["CustomPlugin"]},"id":2})");
        client.receiveContaining("\"joinedRoom\"");
        // Built once outside the loop, so the timing holds no JSON building by the client. The 32
        // bytes are the content alone; the JSON around it comes on top, which the raw echo does
        // not carry.
        std::string event = Json{{"op", "raiseEvent"}, {"code", 200}, {"content", payload}, {"targetActors", {0}}}.dump();
        for (int i = 0; i < options.roundTrips + 200; ++i) {
            auto start = Clock::now();
            client.send(event);
            // Anything else the server sends in between is skipped, and its cost falls into the
            // sample.
            client.receiveContaining("\"event\"");
            if (i >= 200)
                realtime.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    Latencies rawSummary = summarize(raw);
    Latencies realtimeSummary = summarize(realtime);
    std::printf("\nRound trip, %d samples each, 32-byte payload, servers on cores %s\n", options.roundTrips,
                options.serverCores.c_str());
    std::printf("  %-44s p50 %7.1f us   p99 %7.1f us   mean %7.1f us\n", "raw WebSocket echo (Beast)", rawSummary.p50,
                rawSummary.p99, rawSummary.mean);
    std::printf("  %-44s p50 %7.1f us   p99 %7.1f us   mean %7.1f us\n", "client -> server -> CustomPlugin -> client",
                realtimeSummary.p50, realtimeSummary.p99, realtimeSummary.mean);
    std::printf("  ratio (realtime / raw): p50 %.2f, mean %.2f\n", realtimeSummary.p50 / rawSummary.p50,
                realtimeSummary.mean / rawSummary.mean);
}

// ---------------------------------------------------------------- fan-out

struct FanOutState {
    // fanOut polls joined + failed to see how far the connecting has come, from a thread other
    // than the ones that count.
    std::atomic<int> joined{0};
    std::atomic<int> failed{0};
    // Gates both the sent and the delivered counts. An event raised just before the window may be
    // counted as delivered in it, and one still under way at its end is not.
    std::atomic<bool> measuring{false};
    std::atomic<bool> stopping{false};
};

// Once connected, everything a client does runs on its strand, so its queue, counters and samples
// need no lock. The pending handlers keep it alive. The path is connect, handshake, hello,
// welcome, join, and then a read loop beside a timer that raises events.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(net::io_context& io, FanOutState& state, int id, std::string room)
        : strand_(net::make_strand(io)), ws_(strand_), timer_(strand_), state_(state), id_(id), room_(std::move(room)),
          marker_("c=" + std::to_string(id) + ";t=")
    {
    }

    void start(std::uint16_t port)
    {
        auto self = shared_from_this();
        beast::get_lowest_layer(ws_).async_connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), port), [self](beast::error_code error) {
                if (error)
                    return self->fail("connect");
                beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true));
                self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code e) {
                    if (e)
                        return self->fail("handshake");
                    // The one send made outside onMessage and raise; the read loop started next
                    // picks up the welcome and sends the join.
                    self->send(R"({"op":"hello","gameVersion":"bench"})");
                    self->read();
                });
            });
    }

    // Starts raising one event every 100 ms, beginning at a random point of the first
    // period so that the clients do not all send at once.
    void startSending(std::chrono::microseconds offset)
    {
        // The caller is the main thread, while the timer and the write queue belong to the strand.
        net::post(strand_, [self = shared_from_this(), offset] { self->scheduleSend(offset); });
    }

    void stop()
    {
        // Closing the socket makes the pending read and write finish with an error, and their
        // handlers then let go of the client.
        net::post(strand_, [self = shared_from_this()] {
            self->timer_.cancel();
            beast::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().close(ignored);
        });
    }

    // These three are plain fields written on the load threads, so read them only after those
    // threads have been joined.
    std::uint64_t delivered() const { return delivered_; }
    std::uint64_t sent() const { return sent_; }
    const std::vector<double>& latencies() const { return latencies_; }

private:
    // Counts only clients that had not joined yet. A connection lost later shows up as fewer
    // delivered messages than expected.
    void fail(const char* what)
    {
        if (!joined_ && !state_.stopping)
            ++state_.failed;
        (void)what;
    }

    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->fail("read");
            self->onMessage(beast::buffers_to_string(self->buffer_.data()));
            self->buffer_.consume(self->buffer_.size());
            self->read();
        });
    }

    void onMessage(const std::string& text)
    {
        // Until the room is joined, messages only drive the join and are not counted. The first of
        // the eight clients creates the room and the others enter it.
        if (!joined_) {
            if (text.find("\"welcome\"") != std::string::npos) {
                send(R"({"op":"joinOrCreateRoom","room":")" + room_ +
                     R"(","options":{"plugins":["CustomPlugin"],"maxPlayers":8}})");
            } else if (text.find("\"joinedRoom\"") != std::string::npos) {
                joined_ = true;
                ++state_.joined;
            } else if (text.find("joinRoomFailed") != std::string::npos) {
                ++state_.failed;
            }
            return;
        }
        if (!state_.measuring)
            return;
        // Counts each message that arrives in the window, whatever its kind.
        ++delivered_;
        // Own events carry this client's marker followed by the send time.
        auto at = text.find(marker_);
        if (at != std::string::npos) {
            // The number ends at the ';' that raise() puts after it. Nanoseconds become
            // microseconds: 2500000 ns is stored as 2500.
            std::int64_t sentAt = std::strtoll(text.c_str() + at + marker_.size(), nullptr, 10);
            latencies_.push_back(static_cast<double>(nowNanos() - sentAt) / 1000.0);
        }
    }

    void scheduleSend(std::chrono::microseconds delay)
    {
        // The next wait starts after the event was raised, so the period is 100 ms plus the
        // handler's delay and ten events a second is the upper bound.
        timer_.expires_after(delay);
        timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->state_.stopping)
                return;
            self->raise();
            self->scheduleSend(std::chrono::milliseconds(100));
        });
    }

    void raise()
    {
        // Padded to exactly 100 bytes: "c=1234;t=" is 9, a 15-digit time and the ';' make 25, and
        // 75 x follow. None of these characters needs escaping, so the text can go into the JSON
        // as it is.
        std::string content = marker_ + std::to_string(nowNanos()) + ";";
        content.resize(100, 'x');
        if (state_.measuring)
            ++sent_;
        send(R"({"op":"raiseEvent","code":201,"targetActors":[0],"content":")" + content + "\"}");
    }

    // Beast allows one write at a time. The message being written stays at the front, so a size of
    // 1 after the push means that nothing is in flight. Call it on the strand.
    void send(std::string text)
    {
        queue_.push_back(std::move(text));
        if (queue_.size() == 1)
            writeNext();
    }

    void writeNext()
    {
        ws_.text(true);
        // The write refers to the bytes in the queue itself; push_back on a deque leaves existing
        // elements where they are.
        ws_.async_write(net::buffer(queue_.front()), [self = shared_from_this()](beast::error_code error, std::size_t) {
            // The front is left in place after an error, so the queue never gets back to a size of
            // 1 and nothing more is written.
            if (error)
                return;
            self->queue_.pop_front();
            if (!self->queue_.empty())
                self->writeNext();
        });
    }

    // Declared before the stream and the timer because both are built from it.
    net::strand<net::io_context::executor_type> strand_;
    websocket::stream<beast::tcp_stream> ws_;
    net::steady_timer timer_;
    FanOutState& state_;
    int id_;
    std::string room_;
    // The ';' after the id keeps clients apart: "c=1;t=" does not match inside "c=12;t=".
    std::string marker_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool joined_ = false;
    std::uint64_t delivered_ = 0;
    std::uint64_t sent_ = 0;
    std::vector<double> latencies_;
};

struct FanOutResult {
    int rooms = 0;
    int clients = 0;
    // The measured length of the window, by which all the rates are divided.
    double seconds = 0;
    double sentPerSecond = 0;
    double deliveredPerSecond = 0;
    double expectedPerSecond = 0;
    Latencies latency;
    // CPU seconds per second of the window: 1.5 means one and a half cores, printed as 150%.
    double serverCpu = 0;
    // This process's own CPU over the same window: the load must stay far from its cores'
    // limit, or the figures measure the load generator instead of the server.
    double loadCpu = 0;
    int failed = 0;
};

// Covers all threads of this process and not the server, which is a process of its own.
double processCpuSeconds()
{
    timespec time{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

FanOutResult fanOut(const Options& options, int rooms, const std::vector<int>& loadCores)
{
    // A new server for each run, so no rooms or memory carry over. It is declared first and so
    // outlives the clients.
    ServerProcess server(options, freePort());
    // Must outlive io: handlers freed with io hold clients, and clients hold a reference to this.
    FanOutState state;
    net::io_context io;
    // Keeps run() from returning while no client has started connecting yet.
    auto work = net::make_work_guard(io);
    std::vector<std::thread> threads;
    // One thread per load core, at most loadThreads: 6 cores give 6 threads, 14 give 8 by default.
    // clamp needs its upper bound to be at least 1, so --load-threads must be too.
    int loadThreads = std::clamp(static_cast<int>(loadCores.size()), 1, options.loadThreads);
    for (int i = 0; i < loadThreads; ++i)
        threads.emplace_back([&io, &loadCores] {
            pinThisThread(loadCores);
            io.run();
        });

    int total = rooms * 8;
    std::vector<std::shared_ptr<LoadClient>> clients;
    clients.reserve(static_cast<std::size_t>(total));
    // Connect in batches so that the accept queue never overflows.
    for (int i = 0; i < total; ++i) {
        // Consecutive ids share a room: clients 0 to 7 are in fan-0, 8 to 15 in fan-1.
        auto client = std::make_shared<LoadClient>(io, state, i, "fan-" + std::to_string(i / 8));
        client->start(server.port());
        clients.push_back(client);
        if ((i + 1) % 200 == 0) {
            // After clients 200, 400 and so on, waits until that many have joined or failed; when
            // the 20 s run out, connecting goes on regardless.
            auto deadline = Clock::now() + std::chrono::seconds(20);
            while (state.joined + state.failed < i + 1 && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Covers the last, partial batch: with 2 rooms, the 16 clients are waited for only here.
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (state.joined + state.failed < total && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // A fixed seed gives each run the same sequence of offsets, spread over the 100 ms period in
    // microseconds.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> offset(0, 99999);
    for (auto& client : clients)
        client->startSending(std::chrono::microseconds(offset(random)));
    std::this_thread::sleep_for(std::chrono::seconds(2)); // warm-up, not measured

    // The CPU readings are taken just outside the window on both sides, so their differences
    // belong to the same span as the message counts.
    double cpuBefore = server.cpuSeconds();
    double loadBefore = processCpuSeconds();
    auto start = Clock::now();
    state.measuring = true;
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    state.measuring = false;
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    double cpuAfter = server.cpuSeconds();
    double loadAfter = processCpuSeconds();
    // Set before the sockets are closed, so that the read errors this causes are not counted as
    // failures and no timer raises again.
    state.stopping = true;
    for (auto& client : clients)
        client->stop();
    // Gives the posted stops time to run; io.stop() leaves whatever has not run yet undone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    work.reset();
    io.stop();
    // After the joins no thread touches the clients any more, so their counters and samples can be
    // read without a lock.
    for (auto& thread : threads)
        thread.join();

    FanOutResult result;
    result.rooms = rooms;
    result.clients = total;
    result.seconds = elapsed;
    result.failed = state.failed;
    std::vector<double> latencies;
    std::uint64_t delivered = 0, sent = 0;
    for (auto& client : clients) {
        delivered += client->delivered();
        sent += client->sent();
        latencies.insert(latencies.end(), client->latencies().begin(), client->latencies().end());
    }
    result.sentPerSecond = static_cast<double>(sent) / elapsed;
    result.deliveredPerSecond = static_cast<double>(delivered) / elapsed;
    // Rooms times 8 senders times 10 events a second times 8 receivers: 50 rooms give 32000
    // messages a second.
    result.expectedPerSecond = rooms * 8.0 * 10.0 * 8.0;
    result.latency = summarize(latencies);
    result.serverCpu = (cpuAfter - cpuBefore) / elapsed;
    result.loadCpu = (loadAfter - loadBefore) / elapsed;
    return result;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Moves i on to the value, so the loop's own ++i then lands on the next option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--seconds")
            options.seconds = std::stoi(value());
        else if (argument == "--rooms")
            options.rooms = parseCores(value());
        else if (argument == "--round-trips")
            options.roundTrips = std::stoi(value());
        else if (argument == "--server")
            options.server = value();
        else if (argument == "--server-cores")
            options.serverCores = value();
        else if (argument == "--server-threads")
            options.serverThreads = std::stoi(value());
        else if (argument == "--load-threads")
            options.loadThreads = std::stoi(value());
        else
            throw std::invalid_argument("unknown option " + argument);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        // A missing value, an unknown option and a number stoi cannot read all throw, and end in
        // exit status 2.
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    // Thousands of sockets on each side.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        // Raises the soft limit to the hard one, which needs no privilege. The server processes
        // inherit it through fork.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<int> serverCores = parseCores(options.serverCores);
    std::vector<int> loadCores;
    // Every core not named for the server goes to the load.
    for (int core = 0; core < static_cast<int>(std::thread::hardware_concurrency()); ++core)
        if (std::find(serverCores.begin(), serverCores.end(), core) == serverCores.end())
            loadCores.push_back(core);
    // Threads started from here on inherit this mask, as does a forked child until taskset sets
    // its own.
    pinThisThread(loadCores);
    std::printf("bench_realtime: server %s on cores %s, load on %zu other cores\n", options.server.c_str(),
                options.serverCores.c_str(), loadCores.size());

    roundTrip(options);

    std::printf("\nFan-out: rooms of 8 clients, each raising a 100-byte event every 100 ms, sent by CustomPlugin to "
                "all 8; %d s per run\n",
                options.seconds);
    std::printf("  %6s %8s %12s %16s %16s %10s %10s %11s %12s %10s\n", "rooms", "clients", "raised/s",
                "delivered msg/s", "expected msg/s", "p50 ms", "p99 ms", "server CPU", "us/delivered", "load CPU");
    for (int rooms : options.rooms) {
        FanOutResult result = fanOut(options, rooms, loadCores);
        // Cores in use divided by messages a second, in microseconds: 1.6 cores at 32000 messages
        // a second are 50 us each.
        double cpuPerMessage =
            result.deliveredPerSecond > 0 ? result.serverCpu / result.deliveredPerSecond * 1e6 : 0;
        std::printf("  %6d %8d %12.0f %16.0f %16.0f %10.2f %10.2f %10.0f%% %12.2f %9.0f%%%s\n", result.rooms,
                    result.clients, result.sentPerSecond, result.deliveredPerSecond, result.expectedPerSecond,
                    result.latency.p50 / 1000.0, result.latency.p99 / 1000.0, result.serverCpu * 100.0, cpuPerMessage,
                    result.loadCpu * 100.0,
                    result.failed ? (" (" + std::to_string(result.failed) + " clients failed)").c_str() : "");
        // Shows each row as soon as its run ends, even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    return 0;
}
