// The client's resident memory at a full table: all seven seats taken, the table drawn in a
// window (under SDL_VIDEODRIVER=offscreen it shows nowhere) for some rounds.
//
// The game's servers run in a punto-server process of their own, so that this process holds
// the client alone and its VmRSS and VmHWM are the client's. The servers' tables are seeded
// on a first start; the Rookie league's tables are then given six bots each (the seventh
// seat is the player's) and a shorter betting window, so that the rounds come quickly. A
// player registers on the screens, goes through the lobby to a Rookie table, bets a chip in
// each round and watches the results, as a player would. Bots leave now and then and another
// sits down a round later, so the figure at the full table comes from the samples taken while
// all seven seats were taken.
//
// --renderer software draws with SDL's own software renderer into a window of the dummy video
// driver: no GL driver is loaded, and the textures are plain pixels in this process. On a
// machine without a GPU the GL renderer is Mesa's llvmpipe, whose shader compiler (LLVM),
// driver code and heap (the textures' copies among it) then count as the client's; the
// software figure is the client's own memory without them.
//
// --screenshots DIR writes what the window showed at the full table and after the rounds, at
// the window's size, where textures are made at the size they are drawn.
#include "bench/account/LoopbackPort.h"
#include "bench/client/PuntoClient.h"

#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/TableLayout.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/table/BettingController.h"
#include "client/table/RoundResults.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef PUNTO_SERVER_PATH
#error "PUNTO_SERVER_PATH must name the punto-server program"
#endif

namespace {

constexpr int Seats = 7;
constexpr int BotsPerTable = Seats - 1;
constexpr int BettingSeconds = 15;

struct Memory {
    long residentKb = 0; // VmRSS
    long peakKb = 0;     // VmHWM
};

Memory memoryOf(const std::string& statusFile)
{
    Memory memory;
    std::ifstream file(statusFile);
    std::string line;
    while (std::getline(file, line)) {
        // "VmRSS:\t  123456 kB"
        if (line.rfind("VmRSS:", 0) == 0)
            memory.residentKb = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            memory.peakKb = std::atol(line.c_str() + 6);
    }
    return memory;
}

Memory ownMemory() { return memoryOf("/proc/self/status"); }

// The name of the renderer of the client's window (the one window of the process).
const char* rendererName()
{
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info {};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0)
        return "unknown";
    return info.name;
}

void report(const char* moment, Memory memory)
{
    // The C heap's share: what malloc has handed out and not taken back, large blocks included.
    struct mallinfo2 heap = ::mallinfo2();
    std::printf("  %-30s VmRSS %7.1f MB   VmHWM %7.1f MB   malloc in use %7.1f MB\n", moment, memory.residentKb / 1024.0,
        memory.peakKb / 1024.0, static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

// Where the resident pages are, from /proc/self/smaps: the heap and other anonymous memory,
// the GL driver's and its shader compiler's code (Mesa, LLVM), and every other file mapped.
void reportResidentParts()
{
    std::ifstream file("/proc/self/smaps");
    std::string line;
    std::string mapping;
    long anonymousKb = 0, glKb = 0, compilerKb = 0, otherFilesKb = 0;
    while (std::getline(file, line)) {
        if (line.empty())
            continue;
        const auto colon = line.find(':');
        const bool field = colon != std::string::npos && colon + 1 < line.size() && line[colon + 1] == ' '
            && line.find(' ') > colon;
        if (!field) {
            // "start-end perms offset dev inode   path"
            const auto slash = line.find('/');
            const auto bracket = line.find('[');
            mapping = slash != std::string::npos ? line.substr(slash) : bracket != std::string::npos ? line.substr(bracket) : "";
            continue;
        }
        if (line.rfind("Rss:", 0) != 0)
            continue;
        const long kb = std::atol(line.c_str() + 4);
        if (mapping.empty() || mapping[0] == '[')
            anonymousKb += kb;
        else if (mapping.find("libLLVM") != std::string::npos)
            compilerKb += kb;
        else if (mapping.find("/dri/") != std::string::npos || mapping.find("libGL") != std::string::npos
            || mapping.find("libEGL") != std::string::npos || mapping.find("libglapi") != std::string::npos)
            glKb += kb;
        else
            otherFilesKb += kb;
    }
    std::printf("  resident at the full table: heap and anonymous %.1f MB, the GL's shader compiler (LLVM) %.1f MB, "
                "the GL driver %.1f MB, other files mapped %.1f MB\n",
        anonymousKb / 1024.0, compilerKb / 1024.0, glKb / 1024.0, otherFilesKb / 1024.0);
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// punto-server in a process of its own, stopped (SIGTERM, then SIGKILL after ten seconds)
// when this goes.
class Server {
public:
    Server(const std::filesystem::path& data, std::uint16_t realtime, std::uint16_t web)
    {
        // Everything exec needs is built before fork: this process has threads.
        std::vector<std::string> words { PUNTO_SERVER_PATH, "--data-dir", data.string(), "--port", std::to_string(realtime),
            "--web-port", std::to_string(web), "--fast-password-hashing", "--log-level", "warn" };
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot fork for punto-server");
        if (pid_ == 0) {
            ::execv(argv[0], argv.data());
            static const char failed[] = "exec of punto-server failed\n";
            [[maybe_unused]] auto written = ::write(2, failed, sizeof failed - 1);
            ::_exit(127);
        }
        for (std::uint16_t port : { web, realtime })
            waitUntilListening(port);
    }

    ~Server()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "punto-server did not stop on SIGTERM: killed\n");
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    Memory memory() const { return memoryOf("/proc/" + std::to_string(pid_) + "/status"); }

private:
    void waitUntilListening(std::uint16_t port)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!bench::acceptsConnections(port)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("punto-server ended before it listened on port " + std::to_string(port));
            }
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("punto-server did not listen on port " + std::to_string(port) + " in time");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    pid_t pid_ = -1;
};

// The Rookie tables with a bot on every seat but the player's, and a short betting window.
void fillRookieTables(const std::filesystem::path& database)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string problem = db ? sqlite3_errmsg(db) : "no memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + database.string() + ": " + problem);
    }
    const std::string sql = "UPDATE game_tables SET bots = " + std::to_string(BotsPerTable) + ", betting_seconds = "
        + std::to_string(BettingSeconds) + " WHERE league_key = 'RookieLeague'";
    char* error = nullptr;
    int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    int changed = sqlite3_changes(db);
    std::string problem = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (result != SQLITE_OK)
        throw std::runtime_error("cannot change the Rookie tables: " + problem);
    if (changed == 0)
        throw std::runtime_error("the database lists no Rookie tables");
}

int seatsTaken()
{
    if (!punto::TableView::Instance)
        return 0;
    const auto& list = punto::TableView::Instance->seats().playerDataList;
    int taken = 0;
    if (list)
        for (const auto& player : *list)
            taken += player.Pos >= 0;
    return taken;
}

enum class Renderer { Gl, Software };

void screenshot(bench::PuntoClient& client, const std::filesystem::path& folder, const char* name)
{
    if (folder.empty())
        return;
    std::string error;
    std::filesystem::create_directories(folder);
    if (!client.window().screenshot(client.scene().root(), folder / name, engine::Color::black(), &error))
        std::fprintf(stderr, "cannot write the screenshot %s: %s\n", name, error.c_str());
}

int run(int rounds, Renderer renderer, const std::filesystem::path& screenshots)
{
    if (renderer == Renderer::Software) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    spdlog::set_level(spdlog::level::warn);
    auto folder = std::filesystem::temp_directory_path() / ("punto-bench-memory-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "client");
    // The client's stored settings apart from the servers' data.
    ::setenv("PUNTO_DATA_DIR", (folder / "client").c_str(), 1);
    const auto serverData = folder / "server";

    std::printf("the client's memory at a full table (%d seats); servers in a punto-server process of their own\n", Seats);
    std::printf("drawn by %s\n",
        renderer == Renderer::Software ? "SDL's software renderer in a window of the dummy video driver (no GL driver loaded)"
                                       : "the GL renderer (SDL_VIDEODRIVER as set, offscreen by default)");
    std::printf("load average before: %s (%u cores)\n", loadAverage().c_str(), std::thread::hardware_concurrency());
    Memory atStart = ownMemory();

    const std::uint16_t realtimePort = bench::freeLoopbackPort();
    const std::uint16_t webPort = bench::freeLoopbackPort();
    {
        Server seeding(serverData, realtimePort, webPort); // the first start seeds the database
    }
    fillRookieTables(serverData / "account" / "accounts.sqlite3");
    Server server(serverData, realtimePort, webPort);

    int result = 0;
    {
        report("before the client", atStart);
        bench::PuntoClient client({ "ws://127.0.0.1:" + std::to_string(realtimePort), "http://127.0.0.1:" + std::to_string(webPort) });
        report("scene built, splash open", ownMemory());
        std::string problem;
        if (!client.registerNewPlayer(&problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        client.play(2);
        report("in the lobby", ownMemory());

        punto::RookiLeagueDialog* list = nullptr;
        if (!client.press("LobbyView/Leagues/Rookie") || !client.playUntil([&] {
                list = punto::SceneDriver::openDialog<punto::RookiLeagueDialog>();
                return list && list->content && list->content->childCount() > 0;
            }, 15)) {
            std::fprintf(stderr, "the Rookie table list did not open\n");
            return 1;
        }
        client.play(0.5);
        if (!client.press(*list->content->child(0))
            || !client.playUntil([] { return static_cast<bool>(punto::TableView::Instance); }, 30)) {
            std::fprintf(stderr, "the table did not open\n");
            return 1;
        }
        report("table open", ownMemory());
        if (!client.playUntil([] { return seatsTaken() == Seats; }, 120)) {
            std::fprintf(stderr, "the table did not fill: %d of %d seats taken\n", seatsTaken(), Seats);
            return 1;
        }
        report("all seven seats taken", ownMemory());
        const auto textures = client.window().sceneRenderer().textures().totals();
        std::printf("  textures at the full table: %zu, %.1f MB\n", textures.textures, static_cast<double>(textures.bytes) / (1024.0 * 1024.0));
        reportResidentParts();
        screenshot(client, screenshots, "full-table.png");

        // Rounds: a chip on the Player when the window opens; a round ends with its results.
        int played = 0;
        bool betThisRound = false;
        bool showingResults = false;
        Memory highest;
        // How long each frame took to advance and draw (the window's renderer included).
        std::vector<double> frameTimes;
        int fullSamples = 0;
        int samples = 0;
        auto nextSample = std::chrono::steady_clock::now();
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(rounds * (BettingSeconds + 60));
        while (played < rounds) {
            if (std::chrono::steady_clock::now() > limit) {
                std::fprintf(stderr, "only %d of %d rounds were played in time\n", played, rounds);
                result = 1;
                break;
            }
            auto frameStart = std::chrono::steady_clock::now();
            client.step();
            frameTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
            client.pace();
            auto* table = punto::TableView::Instance.get();
            if (!table) {
                std::fprintf(stderr, "the table closed\n");
                return 1;
            }
            if (table->betting().isBetEnable && !betThisRound) {
                const auto& refs = table->scene;
                if (refs.betCoinButtons.size() > 1 && refs.betCoinButtons[1].toggle && refs.betOnObjects[1]) {
                    client.press(refs.betCoinButtons[1].toggle->node());
                    client.press(*refs.betOnObjects[1]);
                }
                betThisRound = true;
            }
            bool results = table->results().HighLightImage;
            if (results && !showingResults) {
                ++played;
                betThisRound = false;
                std::printf("  round %d done, %d seats taken\n", played, seatsTaken());
            }
            showingResults = results;
            if (std::chrono::steady_clock::now() >= nextSample) {
                nextSample += std::chrono::seconds(1);
                Memory now = ownMemory();
                ++samples;
                if (seatsTaken() == Seats) {
                    ++fullSamples;
                    highest.residentKb = std::max(highest.residentKb, now.residentKb);
                }
                highest.peakKb = now.peakKb;
            }
        }
        if (!frameTimes.empty()) {
            std::sort(frameTimes.begin(), frameTimes.end());
            double total = 0;
            for (double t : frameTimes)
                total += t;
            std::printf("  frames at the table: %zu, mean %.2f ms, median %.2f ms, 95th percentile %.2f ms (renderer: %s)\n",
                frameTimes.size(), total / static_cast<double>(frameTimes.size()), frameTimes[frameTimes.size() / 2],
                frameTimes[frameTimes.size() * 95 / 100], rendererName());
        }
        client.play(2);
        Memory end = ownMemory();
        report("after the rounds", end);
        screenshot(client, screenshots, "after-the-rounds.png");

        // Back to the lobby through the leave question: the lobby is built again, and the longest
        // frame on the way shows whether anything it draws had to be made again.
        client.driver().pushEscape();
        punto::ConfirmDialogView* question = nullptr;
        const bool asked = client.playUntil([&] { return (question = punto::SceneDriver::openDialog<punto::ConfirmDialogView>()) != nullptr; }, 5);
        client.play(0.6); // the question's opening animation
        client.takeLongestFrame();
        if (!asked || !punto::SceneDriver::openDialog<punto::ConfirmDialogView>() || !question->positiveButton
            || !client.press(question->positiveButton->node())) {
            std::fprintf(stderr, "the leave question did not come\n");
            return 1;
        }
        int lobbyFrames = 0;
        const auto backLimit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lobbyFrames < 60 && std::chrono::steady_clock::now() < backLimit) {
            client.step();
            client.pace();
            if (client.screenOpen("LobbyView"))
                ++lobbyFrames;
        }
        if (lobbyFrames == 0) {
            std::fprintf(stderr, "the lobby did not open again\n");
            return 1;
        }
        std::printf("  back to the lobby: the longest frame from the answer to the leave question to the lobby's %dth took %.1f ms\n",
            lobbyFrames, client.takeLongestFrame());
        report("back in the lobby", ownMemory());
        Memory servers = server.memory();
        std::printf("  (the punto-server process, not counted above: VmRSS %.1f MB, VmHWM %.1f MB)\n",
            servers.residentKb / 1024.0, servers.peakKb / 1024.0);
        std::printf("\nat the full table (%d of %d one-second samples had all seven seats): highest VmRSS %.1f MB; "
                    "VmHWM (the process's peak so far) %.1f MB; goal at most 80 MB\n",
            fullSamples, samples, highest.residentKb / 1024.0, end.peakKb / 1024.0);
    }
    std::printf("load average after: %s\n", loadAverage().c_str());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    Renderer renderer = Renderer::Gl;
    std::filesystem::path screenshots;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--renderer" && i + 1 < argc && (std::string(argv[i + 1]) == "gl" || std::string(argv[i + 1]) == "software")) {
            renderer = std::string(argv[++i]) == "software" ? Renderer::Software : Renderer::Gl;
        } else if (arg == "--screenshots" && i + 1 < argc) {
            screenshots = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_client_memory [--rounds N] [--renderer gl|software] [--screenshots DIR]\n");
            return 2;
        }
    }
    try {
        return run(rounds, renderer, screenshots);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_client_memory: %s\n", error.what());
        return 1;
    }
}
