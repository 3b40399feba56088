// bench_table_bots: what live tables of bots cost the realtime service.
//
// T tables (100) of B bots (7) each run on a real RealtimeServer whose I/O, rooms and timers
// share ONE thread (transport.threads = 1). One observer client per table joins its room, so
// every event of every table goes out over a real loopback socket. After the tables are up
// the run lasts a fixed wall time and reports:
//   - the server's CPU share: CPU time of the server process (getrusage RUSAGE_SELF in that
//     process, every thread of it: the I/O thread, the idle web RPC workers, the logger)
//     over the wall time, in percent of one core. The server runs in a child process of its
//     own, so the observers' CPU is not in the figure;
//   - events delivered per second: table events the observers received;
//   - rounds completed (results sent, WINNER events) and bet responses seen.
//
//   bench_table_bots [--seconds 60] [--tables 100] [--bots 7] [--betting-seconds 20]
//                    [--server-core N]
//
// --server-core N pins the server process (and so its one I/O thread) to core N and leaves
// the observers on the other cores. `taskset -c 0 bench_table_bots` instead pins everything,
// observers included, to core 0; the server's CPU figure stays its own either way.
//
// Not run by the tests.
#include "client/foundation/Constants.h"
#include "client/foundation/RecordJson.h"
#include "realtime/client/RealtimeClient.h"
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/RealtimeServer.h"
#include "server/table/InMemoryAccountLink.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int seconds = 60;
    int tables = 100;
    int bots = 7;
    int bettingSeconds = 20;
    int serverCore = -1; // -1: not pinned
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc)
            throw std::invalid_argument(name + " needs a value");
        int value = std::stoi(argv[++i]);
        if (name == "--seconds")
            options.seconds = value;
        else if (name == "--tables")
            options.tables = value;
        else if (name == "--bots")
            options.bots = value;
        else if (name == "--betting-seconds")
            options.bettingSeconds = value;
        else if (name == "--server-core")
            options.serverCore = value;
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.seconds <= 0 || options.tables <= 0 || options.bots < 0 || options.bots > punto::table::SeatCount
        || options.bettingSeconds <= 0)
        throw std::invalid_argument("--seconds, --tables and --betting-seconds must be positive, --bots 0 to 7");
    return options;
}

std::string tableId(int index) { return "T" + std::to_string(index + 1); }

punto::table::TableRecord benchTable(const Options& options, int index)
{
    punto::table::TableRecord table;
    table.info.TableId = tableId(index);
    table.info.LobbyName = "bench";
    table.info.Plugin = punto::table::TablePlugin::Name;
    table.info.MaxPlayer = 7;
    table.info.MinBlind = 100;
    table.info.MaxBlind = 10000;
    table.chips = {100, 500, 1000, 5000};
    table.bettingSeconds = options.bettingSeconds;
    table.bots = options.bots;
    return table;
}

// Whole blocks over a pipe; false once the other side is gone.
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

bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t got = ::read(fd, bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::int64_t processCpuMicros()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto micros = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1000000 + t.tv_usec; };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// ---------------------------------------------------------------- the server process

// The child: the service with its tables. Sends its port, then answers 'b' (the measured
// time begins) with nothing and 'e' (it ends) with the CPU micros spent in between.
[[noreturn]] void runServer(const Options& options, int commands, int answers)
{
    if (options.serverCore >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(options.serverCore, &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0)
            std::perror("sched_setaffinity");
    }
    spdlog::set_level(spdlog::level::warn);
    punto::table::InMemoryAccountLink accounts;
    for (int i = 0; i < options.tables; ++i)
        accounts.addTable(benchTable(options, i));
    std::uint64_t shoes = 1;
    std::uint64_t botSeeds = 1;
    punto::table::TableServices services{accounts, {"smile", "angry", "cry"},
                                         [&shoes] { return std::make_unique<punto::table::SeededRandom>(shoes++); },
                                         [&botSeeds] { return botSeeds++; }};
    punto::table::TablePlugin::registerWith(services);

    realtime::RealtimeServerSettings settings;
    settings.transport.bindAddress = "127.0.0.1";
    settings.transport.port = 0;
    settings.transport.threads = 1;
    realtime::RealtimeServer server(settings);
    server.start();
    std::uint16_t port = server.port();
    writeAll(answers, &port, sizeof port);

    std::int64_t begun = processCpuMicros();
    char command = 0;
    while (readAll(commands, &command, 1)) {
        if (command == 'b')
            begun = processCpuMicros();
        if (command == 'e') {
            std::int64_t spent = processCpuMicros() - begun;
            writeAll(answers, &spent, sizeof spent);
            break;
        }
    }
    server.stop();
    std::_Exit(0);
}

// ---------------------------------------------------------------- the observers

struct Observer {
    realtime::RealtimeClient client;
    bool ready = false;
    bool joined = false;
    std::string failure;
    std::uint64_t events = 0;
    std::uint64_t rounds = 0;
    std::uint64_t bets = 0;
    bool counting = false;

    Observer()
    {
        client.onConnectedToMaster = [this] { ready = true; };
        client.onConnectionFailed = [this](realtime::DisconnectCause) { failure = "could not connect"; };
        client.onDisconnected = [this](realtime::DisconnectCause cause) {
            failure = std::string("disconnected: ") + realtime::disconnectCauseName(cause);
        };
        client.onJoinedRoom = [this](const realtime::RoomInfo&) { joined = true; };
        client.onJoinRoomFailed = [this](realtime::ErrorCode, const std::string& message) { failure = message; };
        client.onEvent = [this](const realtime::EventData& event) {
            if (!counting)
                return;
            ++events;
            if (event.code == static_cast<int>(punto::GameEvent::WINNER))
                ++rounds;
            if (event.code == static_cast<int>(punto::GameEvent::BET_RESPONSE))
                ++bets;
        };
    }
};

void dispatchAll(std::vector<std::unique_ptr<Observer>>& observers)
{
    for (auto& observer : observers)
        observer->client.dispatch();
}

// Dispatches until every observer satisfies `done`, or throws after `limit`.
template <typename Done>
void waitForAll(std::vector<std::unique_ptr<Observer>>& observers, Done done, const char* what)
{
    auto deadline = Clock::now() + 30s;
    while (true) {
        dispatchAll(observers);
        bool all = true;
        for (auto& observer : observers) {
            if (!observer->failure.empty())
                throw std::runtime_error(std::string(what) + ": " + observer->failure);
            all = all && done(*observer);
        }
        if (all)
            return;
        if (Clock::now() > deadline)
            throw std::runtime_error(std::string(what) + ": timed out");
        std::this_thread::sleep_for(1ms);
    }
}

realtime::RoomOptions tableRoom(const Options& options, int index)
{
    punto::TableInfo info = benchTable(options, index).info;
    realtime::RoomOptions room;
    room.plugins = {punto::table::TablePlugin::Name};
    room.maxPlayers = 8;
    room.customProperties = {{"TableInfo", punto::toEngineJsonText(info)}};
    return room;
}

int runObservers(const Options& options, std::uint16_t port, int commands, int answers)
{
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < options.tables; ++i) {
        observers.push_back(std::make_unique<Observer>());
        realtime::ClientSettings settings;
        settings.endpoint.host = "127.0.0.1";
        settings.endpoint.port = port;
        settings.gameVersion = "1.0";
        if (!observers.back()->client.connect(settings))
            throw std::runtime_error("observer " + std::to_string(i) + " could not start connecting");
    }
    waitForAll(observers, [](const Observer& o) { return o.ready; }, "connecting");
    for (int i = 0; i < options.tables; ++i)
        if (!observers[static_cast<std::size_t>(i)]->client.joinOrCreateRoom("bench-" + tableId(i), tableRoom(options, i),
                                                                             realtime::TypedLobby{}))
            throw std::runtime_error("observer " + std::to_string(i) + " could not ask for its room");
    waitForAll(observers, [](const Observer& o) { return o.joined; }, "joining");

    for (auto& observer : observers)
        observer->counting = true;
    const char begin = 'b';
    writeAll(commands, &begin, 1);
    const auto started = Clock::now();
    const auto end = started + std::chrono::seconds(options.seconds);
    while (Clock::now() < end) {
        dispatchAll(observers);
        for (auto& observer : observers)
            if (!observer->failure.empty())
                throw std::runtime_error("during the run: " + observer->failure);
        std::this_thread::sleep_for(1ms);
    }
    const char finish = 'e';
    writeAll(commands, &finish, 1);
    std::int64_t serverMicros = 0;
    if (!readAll(answers, &serverMicros, sizeof serverMicros))
        throw std::runtime_error("the server process did not report its CPU time");
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    dispatchAll(observers);

    std::uint64_t events = 0, rounds = 0, bets = 0;
    int idleTables = 0;
    for (auto& observer : observers) {
        events += observer->events;
        rounds += observer->rounds;
        bets += observer->bets;
        idleTables += observer->rounds == 0;
        observer->client.disconnect();
    }
    std::printf("tables %d x %d bots, betting window %d s, server on one I/O thread%s\n", options.tables, options.bots,
                options.bettingSeconds,
                options.serverCore >= 0 ? (", pinned to core " + std::to_string(options.serverCore)).c_str() : "");
    std::printf("wall time            %.1f s\n", wall);
    std::printf("server CPU           %.2f s = %.1f %% of one core\n", static_cast<double>(serverMicros) / 1e6,
                100.0 * static_cast<double>(serverMicros) / 1e6 / wall);
    std::printf("events delivered     %llu = %.0f per second\n", static_cast<unsigned long long>(events),
                static_cast<double>(events) / wall);
    std::printf("rounds completed     %llu (%.2f per table; %d tables finished none)\n",
                static_cast<unsigned long long>(rounds), static_cast<double>(rounds) / options.tables, idleTables);
    std::printf("bet responses        %llu (%.1f per round)\n", static_cast<unsigned long long>(bets),
                rounds ? static_cast<double>(bets) / static_cast<double>(rounds) : 0.0);
    return idleTables == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_table_bots: %s\n", error.what());
        return 2;
    }
    // Two pipes: commands to the server, answers back. Forked before any thread exists.
    int toServer[2];
    int fromServer[2];
    if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0) {
        std::perror("pipe");
        return 1;
    }
    pid_t server = ::fork();
    if (server < 0) {
        std::perror("fork");
        return 1;
    }
    if (server == 0) {
        ::close(toServer[1]);
        ::close(fromServer[0]);
        runServer(options, toServer[0], fromServer[1]);
    }
    ::close(toServer[0]);
    ::close(fromServer[1]);

    int status = 1;
    std::uint16_t port = 0;
    if (!readAll(fromServer[0], &port, sizeof port)) {
        std::fprintf(stderr, "bench_table_bots: the server did not start\n");
    } else {
        try {
            spdlog::set_level(spdlog::level::warn);
            status = runObservers(options, port, toServer[1], fromServer[0]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_table_bots: %s\n", error.what());
        }
    }
    ::close(toServer[1]); // the server stops when its command pipe closes
    int childStatus = 0;
    ::waitpid(server, &childStatus, 0);
    return status;
}
