// punto-server: the whole game's servers in one process (the account service, the realtime
// service and its table server), on loopback ports by default, with its data in one folder.
#include "server/stack/GameStack.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

std::atomic<bool> stopRequested { false };

// Does nothing but set the flag: logging or stopping services is not allowed inside a signal
// handler, so main() does that work on its own thread.
void onSignal(int)
{
    stopRequested = true;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app { "punto-server: the Punto game's servers in one process: accounts, realtime rooms and tables" };
    punto::stack::StackSettings settings;
    // The defaults are set before the options are declared, because capture_default_str() copies
    // the value of that moment into the help text.
    settings.dataDirectory = punto::stack::defaultStackDataDirectory();
    settings.emojiFile = punto::stack::defaultEmojiFile();
    settings.gameVersion = punto::stack::defaultGameVersion();
    std::string logLevel = "info";
    app.add_option("--data-dir", settings.dataDirectory,
                   "where the account database and the secrets file live (made and seeded on first start)")
        ->capture_default_str();
    app.add_option("--bind", settings.bindAddress, "address both services listen on")->capture_default_str();
    app.add_option("--port", settings.realtimePort, "the realtime service's port, where clients connect (0: any free port)")
        ->capture_default_str();
    app.add_option("--web-port", settings.accountPort, "the account web service's port (0: any free port)")
        ->capture_default_str();
    app.add_option("--admin-port", settings.adminPort,
                   "loopback port of the realtime operator endpoint, for maintenance notices (-1: off, 0: any free port)")
        ->capture_default_str();
    // A value outside 1 to 64 ends the parse with an error, before any service exists.
    app.add_option("--threads", settings.realtimeThreads, "the realtime service's I/O threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--emoji-file", settings.emojiFile, "the emoji names players may send")->capture_default_str();
    app.add_option("--game-version", settings.gameVersion, "the app version clients must speak")->capture_default_str();
    app.add_flag("--fast-password-hashing", settings.fastPasswordHashing,
                 "argon2id at its minimum cost (tests and benchmarks only; never in production)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();
    app.footer("Secrets: the data directory's \"secrets\" file, written on first start (PUNTO_ACCOUNT_SHARED_SECRET, "
               "PUNTO_ACCOUNT_TABLE_SECRET, PUNTO_ACCOUNT_DEVICE_KEY and PUNTO_ACCOUNT_OPERATOR_TOKEN win over it).");
    // This macro returns from main() on --help or a bad argument. The stack is built only
    // afterwards, so asking for help creates no directory or secrets.
    CLI11_PARSE(app, argc, argv);
    // At warn or above, the "ready" line below is not printed either, which matters to scripts
    // that wait for it.
    spdlog::set_level(spdlog::level::from_str(logLevel));

    punto::stack::GameStack stack(settings);
    try {
        stack.start();
    } catch (const std::exception& error) {
        // start() has already stopped whatever was running before it threw, so only the message
        // and a failing exit code are left to give.
        spdlog::error("punto-server: {}", error.what());
        return 1;
    }
    // A line that scripts wait for.
    spdlog::info("ready: realtime ws://{}:{}, web http://{}:{}", settings.bindAddress, stack.realtimePort(),
                 settings.bindAddress, stack.accountPort());
    // Both signals lead to the same orderly stop, whether it comes from Ctrl+C or from a service
    // manager.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The flag is polled, so a stop begins up to about 100 milliseconds after the signal.
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    spdlog::info("punto-server: stopping");
    // Stopped explicitly so that the teardown happens here, after the log line; the destructor's
    // own call then finds nothing to do.
    stack.stop();
    return 0;
}
