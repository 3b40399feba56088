// punto from its start to the first drawn frame of the lobby, with the game's servers started
// inside the process and a stored user that the splash signs in by itself. The splash waits
// 1.5 s on purpose (a second before its notice check, half a second after the connection);
// the figure to watch is what the start takes beyond those waits.
//
// Each start is a fresh process of this program doing what punto's main does (the servers in
// the process, the window under SDL_VIDEODRIVER=offscreen, the game's scene), timed from just
// before the parent forks it, so that loading the program counts too. All starts share one
// data folder (XDG_DATA_HOME): the servers' database and the client's stored settings, where
// a first run registered a player through the login and registration screens.
#include "bench/client/ChildRun.h"
#include "bench/client/PuntoClient.h"

#include "client/app/BackgroundStart.h"
#include "client/app/ServerChoice.h"
#include "client/foundation/StoredSettings.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double SplashWaits = 1.5;

long long nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The first time each of the start's milestones shows in the client's log, by the line it
// logs (the splash, the connection manager and the web RPC channel log these at info level).
class MilestoneSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Milestone {
        const char* label;
        const char* text;
        bool anywhere; // the text anywhere in the line, else at its start
    };
    static constexpr Milestone Milestones[] {
        { "notice-answered", "{", false },
        { "connect-asked", "Start to connect...", false },
        { "connected", "OnConnectedToMaster", true },
        { "sign-in-sent", "getuserprofile", false },
        { "sign-in-answered", "Res:", false },
    };

    explicit MilestoneSink(long long origin) : origin_(origin) {}

    std::map<std::string, double> seen() const
    {
        std::lock_guard lock(const_cast<std::mutex&>(mutex_));
        return seen_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        std::string_view text(message.payload.data(), message.payload.size());
        for (const Milestone& milestone : Milestones)
            if ((milestone.anywhere ? text.find(milestone.text) != std::string_view::npos : text.rfind(milestone.text, 0) == 0)
                && !seen_.count(milestone.label))
                seen_[milestone.label] = (nowNanoseconds() - origin_) / 1e9;
    }
    void flush_() override { }

private:
    long long origin_;
    std::map<std::string, double> seen_;
};

void print(const char* label, double seconds)
{
    std::printf("phase %s %.4f\n", label, seconds);
    std::fflush(stdout);
}

// The first run: the servers seed their database, and a player registers on the screens; the
// stored settings then hold the user and the device is bound to it.
// The child's standard output carries its figures: the log goes to standard error, warnings
// and worse as punto logs by default.
void logToStandardError()
{
    auto logger = spdlog::default_logger();
    logger->sinks().clear();
    auto errors = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    errors->set_level(spdlog::level::warn);
    logger->sinks().push_back(errors);
    spdlog::set_level(spdlog::level::warn);
}

int registerChild()
{
    logToStandardError();
    punto::EmbeddedServers servers;
    bench::PuntoClient client(servers.addresses());
    std::string problem;
    if (!client.registerNewPlayer(&problem)) {
        std::fprintf(stderr, "register: %s\n", problem.c_str());
        return 1;
    }
    client.play(1.0);
    std::string user = punto::StoredSettings::read(punto::StoredSettings::UserId);
    if (user.empty()) {
        std::fprintf(stderr, "register: the lobby opened but no user id was stored\n");
        return 1;
    }
    std::printf("registered user %s\n", user.c_str());
    return 0;
}

// One start, timed from `origin` (the parent's clock just before it forked this process).
int startChild(long long origin)
{
    print("main", (nowNanoseconds() - origin) / 1e9);
    auto milestones = std::make_shared<MilestoneSink>(origin);
    logToStandardError();
    spdlog::default_logger()->sinks().push_back(milestones);
    spdlog::set_level(spdlog::level::info);

    // As punto's main: the sounds and the servers are made on threads of their own while the
    // window opens.
    punto::BackgroundStart background(std::filesystem::path {});
    std::unique_ptr<punto::EmbeddedServers> servers;
    bench::PuntoClient client([&] {
        background.waitForPictures();
        servers = background.servers();
        print("servers-started", (nowNanoseconds() - origin) / 1e9);
        return servers->addresses();
    });
    print("scene-built", (nowNanoseconds() - origin) / 1e9);
    client.step();
    print("first-frame", (nowNanoseconds() - origin) / 1e9);
    client.pace();
    bool lobby = client.playUntil([&] { return client.screenOpen("LobbyView") || client.screenOpen("LoginView"); }, 30);
    double at = (nowNanoseconds() - origin) / 1e9;
    std::vector<std::pair<double, std::string>> seen;
    for (const auto& [label, seconds] : milestones->seen())
        seen.emplace_back(seconds, label);
    std::sort(seen.begin(), seen.end());
    for (const auto& [seconds, label] : seen)
        print(label.c_str(), seconds);
    if (!lobby || !client.screenOpen("LobbyView")) {
        std::fprintf(stderr, "start: %s\n", lobby ? "the login opened: the stored user was not signed in" : "no lobby within 30 s");
        return 1;
    }
    print("lobby-drawn", at);
    std::printf("frames %llu\n", static_cast<unsigned long long>(client.frames()));
    return 0;
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_client_startup [--starts N] [--keep-data]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--child-register")
        return registerChild();
    if (args.size() == 2 && args[0] == "--child-start")
        return startChild(std::stoll(args[1]));

    int starts = 7;
    bool keepData = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--starts" && i + 1 < args.size())
            starts = std::max(1, std::atoi(args[++i].c_str()));
        else if (args[i] == "--keep-data")
            keepData = true;
        else
            return usage();
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto folder = std::filesystem::temp_directory_path() / ("punto-bench-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The servers' data and the client's stored settings both under the one data home, as a
    // player's are.
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::unsetenv("PUNTO_DATA_DIR");

    std::printf("punto start to the first lobby frame: embedded servers, stored user, window under SDL_VIDEODRIVER=%s\n",
                std::getenv("SDL_VIDEODRIVER"));
    std::printf("data home %s; load average before: %s (%u cores)\n", folder.c_str(), loadAverage().c_str(),
                std::thread::hardware_concurrency());
    auto registered = bench::runSelf({ "--child-register" }, std::chrono::seconds(120));
    auto said = std::find_if(registered.lines.begin(), registered.lines.end(),
                             [](const std::string& line) { return line.rfind("registered user ", 0) == 0; });
    if (registered.exitCode != 0 || said == registered.lines.end()) {
        std::fprintf(stderr, "the first run did not register a player (exit %d)\n", registered.exitCode);
        return 1;
    }
    std::printf("first run: %s\n\n", said->c_str());

    std::vector<double> lobbyTimes;
    std::map<std::string, std::vector<double>> phases;
    std::vector<std::string> order;
    for (int start = 1; start <= starts; ++start) {
        auto outcome = bench::runSelf({ "--child-start", std::to_string(nowNanoseconds()) }, std::chrono::seconds(90));
        if (outcome.exitCode != 0) {
            std::fprintf(stderr, "start %d failed (exit %d)\n", start, outcome.exitCode);
            return 1;
        }
        std::printf("start %d:", start);
        for (const std::string& line : outcome.lines) {
            std::istringstream words(line);
            std::string kind, label;
            double seconds = 0;
            words >> kind >> label;
            if (kind == "frames") {
                std::printf("  %s frames", label.c_str());
                continue;
            }
            if (kind != "phase" || !(words >> seconds))
                continue;
            if (!phases.count(label))
                order.push_back(label);
            phases[label].push_back(seconds);
            std::printf(" %s %.3f", label.c_str(), seconds);
            if (label == "lobby-drawn")
                lobbyTimes.push_back(seconds);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    std::printf("\nmedian of %d starts, seconds from the fork:\n", starts);
    for (const std::string& label : order)
        std::printf("  %-18s %.3f\n", label.c_str(), median(phases[label]));
    auto [low, high] = std::minmax_element(lobbyTimes.begin(), lobbyTimes.end());
    double middle = median(lobbyTimes);
    std::printf("\nfirst lobby frame: median %.3f s, min %.3f s, max %.3f s\n", middle, *low, *high);
    std::printf("beyond the splash's %.1f s of waits: median %.3f s (min %.3f, max %.3f); goal at most 0.300 s\n",
                SplashWaits, middle - SplashWaits, *low - SplashWaits, *high - SplashWaits);
    std::printf("load average after: %s\n", loadAverage().c_str());
    if (!keepData)
        std::filesystem::remove_all(folder);
    return 0;
}
