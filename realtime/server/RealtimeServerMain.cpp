// realtime-server: the realtime room service as a process of its own.
#include "realtime/server/RealtimeServer.h"
#include "realtime/server/SecretSettings.h"
#include "realtime/server/ServerPlugins.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The only link between the signal handler and main: the handler sets it, and the loop at the end
// of main polls it.
std::atomic<bool> stopRequested{false};

void onSignal(int)
{
    // Just one atomic store, since a handler may interrupt code that holds a lock, and logging or
    // stopping the server here could deadlock.
    stopRequested = true;
}

} // namespace

// Parses the options into settings, registers the plugins, runs the server until a signal and
// stops it. Returns 0 after a normal stop, 1 when start fails and 2 for unpaired TLS options or
// secrets that fail to load; parse failures return CLI11's own code.
int main(int argc, char** argv)
{
    CLI::App app{"Punto realtime room service"};
    realtime::RealtimeServerSettings settings;
    // Set before --port is added, so that capture_default_str shows 5058 in the help.
    settings.transport.port = 5058;
    std::string secretsFile;
    std::string logLevel = "info";
    // A plain int for the parser, turned into milliseconds after parsing.
    int webRpcTimeoutMs = 10000;
    app.add_option("--bind", settings.transport.bindAddress, "address to listen on")->capture_default_str();
    app.add_option("--port", settings.transport.port, "port to listen on (0: any free port)")->capture_default_str();
    app.add_option("--threads", settings.transport.threads, "I/O threads, each with its own event loop (0: one per core)")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--tls-cert", settings.transport.certificateFile, "PEM certificate chain; with --tls-key turns TLS on")
        ->check(CLI::ExistingFile);
    app.add_option("--tls-key", settings.transport.privateKeyFile, "PEM private key")->check(CLI::ExistingFile);
    app.add_option("--web-rpc-base", settings.webRpcBaseUrl,
                   "base address of the account web service; a web RPC posts to <base>/<name>");
    app.add_option("--web-rpc-threads", settings.webRpcThreads, "web RPC worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--web-rpc-timeout-ms", webRpcTimeoutMs, "web RPC timeout")->capture_default_str();
    app.add_option("--secrets-file", secretsFile,
                   "file with \"shared_secret = ...\" and \"operator_token = ...\" (the environment variables "
                   "PUNTO_REALTIME_SHARED_SECRET and PUNTO_REALTIME_OPERATOR_TOKEN win over it)")
        ->check(CLI::ExistingFile);
    // Without an operator token, a port given here only brings a warning and the endpoint stays
    // off.
    app.add_option("--admin-port", settings.adminPort,
                   "loopback port of the operator endpoint (-1: off, 0: any free port); needs an operator token")
        ->capture_default_str();
    app.add_option("--max-message-bytes", settings.limits.maxMessageBytes, "largest accepted message")
        ->capture_default_str();
    app.add_option("--max-messages-per-second", settings.limits.messagesPerSecond, "sustained messages per connection")
        ->capture_default_str();
    app.add_option("--message-burst", settings.limits.messageBurst, "messages a connection may send at once")
        ->capture_default_str();
    app.add_option("--max-connections", settings.limits.maxConnections, "open connections at most")
        ->capture_default_str();
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();

    // Room events and the test plugin.
    bool enableTestPlugin = false;
    app.add_option("--max-cached-event-bytes", settings.limits.maxCachedEventBytes,
                   "bytes of cached events a room keeps, oldest dropped first (at most a quarter of the send queue "
                   "bound is used)")
        ->capture_default_str();
    app.add_option("--max-cached-events", settings.limits.maxCachedEvents, "cached events a room keeps")
        ->capture_default_str();
    app.add_flag("--enable-test-plugin", enableTestPlugin,
                 "offer the test plugin CustomPlugin to rooms (for tests and benchmarks only)");

    // Web RPC answers.
    app.add_option("--max-web-rpc-answer-bytes", settings.limits.maxWebRpcAnswerBytes,
                   "largest account-service answer body relayed; a larger one fails the call with webRpcFailed")
        ->capture_default_str();

    // Rooms and connections.
    auto helloTimeoutMs = static_cast<int>(settings.limits.helloTimeout.count());
    app.add_option("--max-rooms-per-connection", settings.limits.maxRoomsPerConnection,
                   "open rooms one connection may have created (tooManyRooms beyond)")
        ->capture_default_str();
    app.add_option("--max-rooms", settings.limits.maxRooms, "open rooms on the server, held ones included")
        ->capture_default_str();
    app.add_option("--hello-timeout-ms", helloTimeoutMs, "a connection that has not said hello by then is closed")
        ->capture_default_str()
        ->check(CLI::Range(1, 600000));
    app.add_option("--max-connections-per-address", settings.limits.maxConnectionsPerAddress,
                   "open connections from one IP address; more are refused at accept")
        ->capture_default_str();
    // Returns from main on --help or a bad option. Until here the variables bound above hold their
    // defaults, so nothing derived from them may be computed earlier.
    CLI11_PARSE(app, argc, argv);
    settings.limits.helloTimeout = std::chrono::milliseconds(helloTimeoutMs);

    // spdlog maps a name it does not know to off, which silences the log.
    spdlog::set_level(spdlog::level::from_str(logLevel));
    settings.webRpcTimeout = std::chrono::milliseconds(webRpcTimeoutMs);
    // True when exactly one of the two is empty: a certificate without a key gives false != true
    // and ends with 2, while both or neither pass.
    if (settings.transport.certificateFile.empty() != settings.transport.privateKeyFile.empty()) {
        spdlog::error("--tls-cert and --tls-key go together");
        return 2;
    }
    try {
        // The path is empty when --secrets-file is not given; an exception from load ends the
        // process before any port opens.
        settings.secrets = realtime::SecretSettings::load(secretsFile);
    } catch (const std::exception& error) {
        spdlog::error("{}", error.what());
        return 2;
    }
    // Logs whether each secret is set, not its value.
    spdlog::info("shared secret {}, operator token {}", settings.secrets.sharedSecret.empty() ? "not set" : "set",
                 settings.secrets.operatorToken.empty() ? "not set" : "set");

    // Comes before start, since a client may ask for a room with a plugin as soon as the port is
    // open.
    realtime::registerServerPlugins(enableTestPlugin ? realtime::TestPluginUse::On : realtime::TestPluginUse::Off);
    // Takes a copy, so later changes to settings would not reach the server.
    realtime::RealtimeServer server(settings);
    try {
        server.start();
    } catch (const std::exception& error) {
        spdlog::error("{}", error.what());
        return 1;
    }
    // A line that scripts and benchmarks wait for.
    spdlog::info("ready on port {}", server.port());
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Polling lets the handler stay a single store; a signal is noticed within about 100 ms.
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The destructor calls stop again, which then finds running false and returns.
    server.stop();
    return 0;
}
