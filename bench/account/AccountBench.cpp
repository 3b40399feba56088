// bench_account: what the account web service costs, measured the way game clients reach it:
// WebSocket -> realtime-server -> HTTP -> punto-account.
//
// 1. Throughput: C connections each say hello, register an account (createuserprofile),
//    then read its profile (getuserdata) over and over, one call in flight per connection,
//    for the run's seconds. Reports calls per second, the p50/p99 round trip, both
//    services' CPU use and every call that did not come back with Status true. One run for
//    each count of the realtime server's web RPC worker threads asked for, each with a
//    fresh database.
// 2. Sign-in: S password sign-ins of one account, one after the other, at the service's
//    default password cost: p50 / p99 / max.
//
// punto-account runs on --account-cores (0,1) and realtime-server on the others, each
// pinned with taskset; the load runs on the realtime server's cores.
//
//   bench_account [--seconds 10] [--connections 64] [--web-rpc-threads 2,8] [--sign-ins 30]
//                 [--account-cores 0,1] [--realtime-cores <the others>] [--account-threads N]
//                 [--realtime-threads N] [--account path] [--realtime path]
//
// Not run by the tests.

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include "bench/account/BlockingWebSocket.h"
#include "bench/account/CoreSet.h"
#include "bench/account/CoreTimes.h"
#include "bench/account/LatencySummary.h"
#include "bench/account/RpcLoadClient.h"
#include "bench/account/ServicePair.h"
#include "bench/account/WebRpcAnswer.h"

#include <boost/asio.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// Defaults for a run without arguments; parse overwrites them. A thread count of 0 here means that
// option was not given, because parse refuses 0 on the command line.
struct Options {
    int seconds = 10;
    int connections = 64;
    std::vector<int> webRpcThreads{2, 8};
    int signIns = 30;
    std::string accountCores = "0,1";
    std::string realtimeCores; // empty: every core the account service does not have
    int accountThreads = 0;
    int realtimeThreads = 0;
    std::string accountProgram = ACCOUNT_SERVICE_PATH;
    std::string realtimeProgram = REALTIME_SERVER_PATH;
};

// Uses the steady clock, so a change of the system time during a run cannot distort a duration.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits until `done` holds or the deadline passes; false then.
template <typename Condition>
bool waitFor(Condition done, std::chrono::seconds timeout)
{
    // `done` is tested before the clock, so a condition that already holds succeeds whatever the
    // timeout. It runs about every 2 ms on the calling thread while the I/O threads work, so it
    // may read only values that are shared properly, such as the atomics in LoadState.
    auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The 1-minute load average: other work on the machine (a build) moves these figures.
std::string loadAverage()
{
    // When the file cannot be read, oneMinute stays empty and the caller gets "?" instead of an
    // error.
    std::ifstream file("/proc/loadavg");
    std::string oneMinute;
    file >> oneMinute;
    return oneMinute.empty() ? "?" : oneMinute;
}

// ---------------------------------------------------------------- throughput

struct ThroughputResult {
    // Settings and counts of one run. The registration figures are taken before the calls begin,
    // the others after the window or once the load has ended.
    int webRpcThreads = 0;
    int registered = 0;
    // From the first connect until every connection registered or failed, or until the wait gave
    // up.
    double registrationSeconds = 0;
    // The measured length of the window, not the one asked for: sleep_for may overrun, and every
    // rate is divided by this.
    double seconds = 0;
    double callsPerSecond = 0;
    LatencySummary latencyMicros;
    double accountCpu = 0;  // cores busy, on average
    double realtimeCpu = 0;
    double otherOnAccountCores = 0; // cores' worth of other programs' work beside the account service
    // Calls answered while state.measuring was set. `whole` also holds those of the warm-up and of
    // the pause before the connections close.
    RpcLoadClient::Tally window;
    RpcLoadClient::Tally whole;
    int setupsFailed = 0;
    int connectionsLost = 0;
    std::string firstProblem;
};

// Makes one run in four stages: register all connections, warm up, measure for options.seconds,
// then let the calls in flight end and add up what each client counted. This thread only sleeps,
// polls and flips flags; the clients do their work on the I/O threads.
ThroughputResult throughput(const Options& options, const ServicePair::Settings& settings, const CoreSet& loadCores)
{
    // The order of these locals matters, as they are destroyed in reverse: the clients go before
    // the io_context their sockets belong to, then the state they refer to, and the services last.
    ServicePair services(settings);
    LoadState state;
    boost::asio::io_context io;
    // Keeps io.run() from returning while nothing is pending, as the threads start before the
    // first connect.
    auto work = boost::asio::make_work_guard(io);
    std::vector<std::thread> threads;
    // One load thread per core, from 1 to 8: 3 cores give 3 threads and 14 cores give 8.
    int loadThreads = std::clamp(static_cast<int>(loadCores.size()), 1, 8);
    for (int i = 0; i < loadThreads; ++i)
        threads.emplace_back([&io, &loadCores] {
            // Pinning acts on the calling thread, so it has to happen in here and not where the
            // thread is created.
            loadCores.pinThisThread();
            io.run();
        });

    // Failed setups count as settled too; otherwise one refused connection would hold up the waits
    // below until their timeout.
    auto settled = [&state] { return state.registered + state.setupsFailed; };
    // Each registration hashes a password on the account service's few cores: give
    // every one a generous share of time.
    auto registrationTimeout = std::chrono::seconds(60 + options.connections / 2);
    // Taken before the first connect, so the registration time includes connecting, the handshake
    // and the hello.
    auto registrationStart = Clock::now();
    std::vector<std::shared_ptr<RpcLoadClient>> clients;
    clients.reserve(static_cast<std::size_t>(options.connections));
    // With 450 connections the loop pauses after the 200th and the 400th, and the wait after the
    // loop covers the last 50. A pause that times out does not end the run; the next batch is
    // started anyway.
    for (int i = 0; i < options.connections; ++i) {
        // The index makes the user name and device id of each connection different, so that each
        // registers an account of its own.
        auto client = std::make_shared<RpcLoadClient>(io, state, i);
        client->start(services.realtimePort());
        clients.push_back(client);
        // In batches, so that the accept queue never overflows.
        if ((i + 1) % 200 == 0)
            waitFor([&] { return settled() >= i + 1; }, registrationTimeout);
    }
    // Each wait gets the full timeout anew: with 64 connections that is 60 + 32 = 92 s.
    bool allSettled = waitFor([&] { return settled() >= options.connections; }, registrationTimeout);
    ThroughputResult result;
    result.webRpcThreads = settings.webRpcThreads;
    result.registrationSeconds = secondsSince(registrationStart);
    // Read before any call is made, so an account that registers later is not in this figure.
    result.registered = state.registered;
    // Being late is noted but does not stop the run: startCalling does nothing for a client that
    // has not registered, so the load comes from those that have.
    if (!allSettled)
        state.noteProblem("not every connection registered within " + std::to_string(registrationTimeout.count()) +
                          " s");

    for (auto& client : clients)
        client->startCalling();
    std::this_thread::sleep_for(std::chrono::seconds(1)); // warm-up, not measured

    // The CPU counters are read before the clock starts and again after it stops, and their
    // difference is divided by the window's length.
    double accountBefore = services.account().cpuSeconds();
    double realtimeBefore = services.realtime().cpuSeconds();
    CoreTimes accountCoresBefore = CoreTimes::of(settings.accountCores);
    auto start = Clock::now();
    // Clients look at this flag when an answer arrives, so raising and lowering it is all that
    // opens and closes the window.
    state.measuring = true;
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    state.measuring = false;
    // Taken directly after the flag falls, so that reading the CPU counters below does not
    // lengthen the window.
    result.seconds = secondsSince(start);
    // CPU seconds per elapsed second are cores busy: 12 CPU seconds in a 10 s window give 1.2,
    // printed as 120%.
    result.accountCpu = (services.account().cpuSeconds() - accountBefore) / result.seconds;
    result.realtimeCpu = (services.realtime().cpuSeconds() - realtimeBefore) / result.seconds;
    double accountCoresBusy =
        CoreTimes::busyCores(accountCoresBefore, CoreTimes::of(settings.accountCores), result.seconds);
    // Cores busy at 1.9 with the service using 1.6 leave 0.3 for others. The two figures come from
    // separate readings in clock ticks, so the difference can fall slightly below zero, and the
    // floor hides that.
    result.otherOnAccountCores = std::max(0.0, accountCoresBusy - result.accountCpu);

    // Must come before the sockets close: from here on clients send no further call, and their
    // connection errors no longer count as lost connections.
    state.stopping = true;
    // The calls in flight are answered before the connections close, so that they are
    // checked too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto& client : clients)
        client->stop();
    // Without this the joins below would wait for ever. Closing the sockets ends the pending
    // reads, and with the guard gone too, run() has no work left and returns.
    work.reset();
    for (auto& thread : threads)
        thread.join();

    // The I/O threads have ended, so the clients' plain fields can be read here without a lock.
    std::vector<double> latencies;
    // The single latencies are pooled, because percentiles of the whole load cannot be worked out
    // from percentiles of each connection.
    for (auto& client : clients) {
        const auto& own = client->windowLatencies();
        latencies.insert(latencies.end(), own.begin(), own.end());
        result.window.answered += client->window().answered;
        result.window.failed += client->window().failed;
        result.whole.answered += client->whole().answered;
        result.whole.failed += client->whole().failed;
    }
    // Failed calls are answered calls, so they are part of the rate: 50,000 answers in 10.0 s are
    // 5,000 calls per second, whatever their status.
    result.callsPerSecond = static_cast<double>(result.window.answered) / result.seconds;
    result.latencyMicros = LatencySummary::of(std::move(latencies));
    // Read after the join, so that errors from any stage of the run are included.
    result.setupsFailed = state.setupsFailed;
    result.connectionsLost = state.connectionsLost;
    result.firstProblem = state.firstProblem();
    return result;
}

// Prints one row under the header that main prints; the column widths in the two formats have to
// match.
void printThroughput(const Options& options, const ThroughputResult& result)
{
    std::string threads = result.webRpcThreads > 0 ? std::to_string(result.webRpcThreads) : "default";
    std::string failed = std::to_string(result.whole.failed) + "/" + std::to_string(result.whole.answered);
    // Latencies are kept in microseconds and shown in milliseconds. CPU figures are in cores, so
    // 1.25 becomes 125%.
    std::printf("  %9s %6d %9.0f %8.2f %8.2f %8.2f %9.0f%% %9.0f%% %10.0f%% %15s %6.1f s\n", threads.c_str(),
                result.registered, result.callsPerSecond, result.latencyMicros.p50 / 1000.0,
                result.latencyMicros.p99 / 1000.0, result.latencyMicros.max / 1000.0, result.accountCpu * 100.0,
                result.otherOnAccountCores * 100.0, result.realtimeCpu * 100.0, failed.c_str(),
                result.registrationSeconds);
    if (result.setupsFailed || result.connectionsLost || result.whole.failed)
        std::printf("    problems: %d of %d connections did not register, %d lost while calling, %llu of %llu calls "
                    "failed; first: %s\n",
                    result.setupsFailed, options.connections, result.connectionsLost,
                    static_cast<unsigned long long>(result.whole.failed),
                    static_cast<unsigned long long>(result.whole.answered), result.firstProblem.c_str());
    // Shows each row as its run ends, even when the output goes to a pipe or a file, where it
    // would otherwise be buffered.
    std::fflush(stdout);
}

// ---------------------------------------------------------------- sign-in

// Sends one web RPC and waits for its answer.
WebRpcAnswer callAndWait(BlockingWebSocket& client, std::uint32_t id, const std::string& name, const Json& envelope)
{
    client.send(webRpcRequest(id, name, envelope));
    WebRpcAnswer answer;
    // The test keeps what it parsed in `answer`, so the accepted text need not be read twice.
    // Messages of kind Other are passed over, and as receiveUntil throws after 30 s without a
    // match, the answer returned is never Other.
    client.receiveUntil(
        [&](const std::string& text) {
            answer = WebRpcAnswer::read(text, id);
            return answer.kind != WebRpcAnswer::Kind::Other;
        },
        std::chrono::seconds(30));
    return answer;
}

// Measures on a pair of services of its own, so the load of the throughput runs is over by then.
void signIns(const Options& options, const ServicePair::Settings& settings)
{
    ServicePair services(settings);
    BlockingWebSocket client(services.realtimePort());
    // As in RpcLoadClient, no call is sent until the welcome has been read.
    client.send(R"({"op":"hello","gameVersion":"bench","id":0})");
    client.receiveUntil([](const std::string& text) { return text.find("\"welcome\"") != std::string::npos; },
                        std::chrono::seconds(10));

    const std::string userName = "benchsignin";
    const std::string deviceId = "dev-signin";
    // Each call takes the next id, which is how its answer is told from other messages.
    std::uint32_t id = 1;
    auto registrationStart = Clock::now();
    const std::string nickName = "bench signin";
    WebRpcAnswer registered =
        callAndWait(client, id++, "createuserprofile",
                    registrationEnvelope(RegistrationType::NewAccount, userName, nickName, deviceId));
    // Reported beside the sign-ins for comparison and kept out of their percentiles.
    double registrationMillis = secondsSince(registrationStart) * 1000.0;
    // Without the account every sign-in would only time a refusal, so the benchmark ends here;
    // main prints the message and returns 1.
    if (registered.kind != WebRpcAnswer::Kind::Succeeded)
        throw std::runtime_error("the sign-in account did not register: " + registered.problem);

    std::vector<double> millis;
    int failed = 0;
    std::string firstProblem;
    for (int i = 0; i < options.signIns; ++i) {
        auto start = Clock::now();
        // The same RPC as for registering: only the type in the envelope makes it a sign-in.
        WebRpcAnswer answer =
            callAndWait(client, id++, "createuserprofile",
                        registrationEnvelope(RegistrationType::PasswordSignIn, userName, nickName, deviceId));
        // Stored before the outcome is looked at, so failed sign-ins are part of the percentiles
        // as well.
        millis.push_back(secondsSince(start) * 1000.0);
        if (answer.kind != WebRpcAnswer::Kind::Succeeded) {
            ++failed;
            if (firstProblem.empty())
                firstProblem = answer.problem;
        }
    }
    // Nearest rank, not interpolated: of 30 sign-ins p50 is the 15th fastest, and of 200 p99 is
    // the 198th.
    LatencySummary summary = LatencySummary::of(millis);
    std::printf("\nSign-in: %d password sign-ins of one account, one after the other, at the default password cost\n",
                options.signIns);
    std::printf("  p50 %.1f ms   p99 %.1f ms   max %.1f ms   mean %.1f ms   (the registration before them: %.1f ms)\n",
                summary.p50, summary.p99, summary.max, summary.mean, registrationMillis);
    std::printf("  failed: %d of %d%s%s\n", failed, options.signIns, firstProblem.empty() ? "" : "; first: ",
                firstProblem.c_str());
}

// ---------------------------------------------------------------- options

std::vector<int> parseList(const std::string& text)
{
    std::vector<int> values;
    std::size_t start = 0;
    // The <= lets a trailing comma yield an empty last part, which std::stoi refuses with an
    // exception. "2," and "" are therefore errors, and the list returned is never empty.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        // For "2,8" the first part is one character from 0, then start moves to 2 and the rest,
        // "8", is taken.
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        values.push_back(std::stoi(part));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return values;
}

// Hands the value back so that it can wrap a conversion; the check of --web-rpc-threads uses only
// the exception.
int positive(const std::string& name, int value)
{
    if (value <= 0)
        throw std::invalid_argument(name + " must be at least 1");
    return value;
}

// Reads options from left to right, so the last of a repeated option wins. Anything unknown,
// lacking its value or not a number throws, and main turns that into exit code 1.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Moves i on to the value, and the loop's own ++i then steps to the next option. A branch
        // must therefore call it exactly once.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--seconds")
            options.seconds = positive(argument, std::stoi(value()));
        else if (argument == "--connections")
            options.connections = positive(argument, std::stoi(value()));
        else if (argument == "--web-rpc-threads") {
            // Replaces the default 2,8 as a whole instead of adding to it.
            options.webRpcThreads = parseList(value());
            for (int threads : options.webRpcThreads)
                positive(argument, threads);
        } else if (argument == "--sign-ins")
            options.signIns = positive(argument, std::stoi(value()));
        else if (argument == "--account-cores")
            options.accountCores = value();
        else if (argument == "--realtime-cores")
            options.realtimeCores = value();
        else if (argument == "--account-threads")
            options.accountThreads = positive(argument, std::stoi(value()));
        else if (argument == "--realtime-threads")
            options.realtimeThreads = positive(argument, std::stoi(value()));
        else if (argument == "--account")
            options.accountProgram = value();
        else if (argument == "--realtime")
            options.realtimeProgram = value();
        else
            throw std::invalid_argument("unknown option " + argument);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parse(argc, argv);
        // Many sockets on each side.
        rlimit limit{};
        // Raising the soft limit to the hard one needs no privilege. It comes before any service
        // starts, because child processes inherit it. When it fails, the run goes on with the old
        // limit.
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ServicePair::Settings settings;
        settings.accountProgram = options.accountProgram;
        settings.realtimeProgram = options.realtimeProgram;
        settings.accountCores = CoreSet::parse(options.accountCores);
        // With account cores 0,1 on a machine of 8, the default here is 2 to 7.
        settings.realtimeCores = options.realtimeCores.empty() ? CoreSet::allExcept({settings.accountCores})
                                                               : CoreSet::parse(options.realtimeCores);
        // CoreSet::parse never returns an empty set, so this catches the default case in which the
        // account service was given every core.
        if (settings.realtimeCores.empty())
            throw std::invalid_argument("no cores left for the realtime server");
        settings.accountThreads = options.accountThreads;
        settings.realtimeThreads = options.realtimeThreads;
        const CoreSet& loadCores = settings.realtimeCores;
        // Threads started from this one inherit its cores, while the services are pinned anew by
        // taskset.
        loadCores.pinThisThread();

        std::printf("bench_account: punto-account on cores %s, realtime-server and the load on cores %s; machine "
                    "load average %s\n",
                    settings.accountCores.text().c_str(), settings.realtimeCores.text().c_str(), loadAverage().c_str());
        std::printf("\nThroughput: %d connections, each registers, then reads its profile (getuserdata) with one call "
                    "in flight, %d s per run\n",
                    options.connections, options.seconds);
        std::printf("  rpc threads: the realtime server's web RPC workers; CPU: 100%% is one core busy, the account "
                    "service has %zu;\n  others: other programs' work on the account service's cores; failed: calls "
                    "without Status true / calls answered, warm-up included\n",
                    settings.accountCores.size());
        std::printf("  %9s %6s %9s %8s %8s %8s %10s %10s %11s %15s %8s\n", "rpc thrds", "conns", "calls/s", "p50 ms",
                    "p99 ms", "max ms", "account", "others", "realtime", "failed", "register");
        // Each run changes a copy, so `settings` keeps its own web RPC thread count for the
        // sign-ins below.
        for (int threads : options.webRpcThreads) {
            ServicePair::Settings run = settings;
            run.webRpcThreads = threads;
            printThroughput(options, throughput(options, run, loadCores));
        }

        signIns(options, settings);
        std::printf("\nmachine load average at the end: %s\n", loadAverage().c_str());
    } catch (const std::exception& error) {
        // Failures from starting the services, from timeouts and from bad options all end up here.
        std::fprintf(stderr, "bench_account: %s\n", error.what());
        return 1;
    }
    return 0;
}
