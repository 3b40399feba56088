/*
 * Starts the client: reads the options, settles the server addresses, opens a window if it can,
 * builds the game and runs it. Slow preparation runs in the background while the window opens, and
 * its results are collected before the scene is built. Without a window the same game is played by
 * the scripted visit instead of the frame loop. The exit code is 2 for unusable addresses, and 1
 * when the servers do not start or the visit writes no picture.
 */
#include "client/app/ArtWarmUp.h"
#include "client/app/BackgroundStart.h"
#include "client/app/GameScene.h"
#include "client/app/OffscreenVisit.h"
#include "client/app/ServerChoice.h"
#include "client/app/TableEventsWiring.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/SdlRuntime.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The client. With no server address it starts the game's servers inside this process first;
// with no display it plays a newcomer's first visit and writes what it shows as PNG files.
int main(int argc, char** argv)
{
    CLI::App app { "Punto: live baccarat" };
    punto::ServerAddresses given;
    std::string dataFolder;
    std::string framesFolder = "showcase";
    bool offscreen = false;
    std::string logLevel = "warn";
    app.add_option("--server", given.realtime, "the realtime service to play on, ws://host:port (with --web)");
    app.add_option("--web", given.web, "the account web service of that stack, http://host:port (with --server)");
    app.add_option("--data-dir", dataFolder,
        "where the servers started in this process keep their data (default: the user's data folder)");
    app.add_option("--frames", framesFolder, "folder for the frames written when there is no display")->capture_default_str();
    app.add_flag("--offscreen", offscreen, "play the scripted visit offscreen even when a display is available");
    punto::StorePages stores;
    app.add_option("--android-store", stores.android, "the store page that a required update opens on Android");
    app.add_option("--iphone-store", stores.iphone, "the store page that a required update opens on iPhone");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    // spdlog turns a level name it does not know into off, so a misspelt level silences the log.
    spdlog::set_level(spdlog::level::from_str(logLevel));

    // True when exactly one of the two is empty: a realtime service and a web service from
    // different stacks must not be mixed by accident.
    if (given.realtime.empty() != given.web.empty()) {
        std::fprintf(stderr, "punto: --server and --web go together\n");
        return 2;
    }
    // The sounds and the embedded servers are made on threads of their own while the window
    // opens: each takes tens of milliseconds, and the window must open on this thread.
    std::optional<std::filesystem::path> embeddedData;
    // Filled from the checked options here, or from the embedded servers once they run; buildGame
    // needs it complete.
    punto::ServerAddresses servers;
    if (given.realtime.empty()) {
        // Set even without --data-dir: the optional then holds an empty path, which is not the
        // same as holding none.
        embeddedData = dataFolder;
    } else {
        std::string problem;
        auto checked = punto::checkedAddresses(given, problem);
        if (!checked) {
            std::fprintf(stderr, "punto: %s\n", problem.c_str());
            return 2;
        }
        servers = *checked;
    }
    punto::BackgroundStart background(embeddedData);

    engine::Localization::instance().rememberChoiceIn();
    punto::wireTableEvents();

    std::unique_ptr<engine::Window> window;
    // Each way of ending up without a window leaves its own reason here, for the message printed
    // before the visit.
    std::string reason = "asked for with --offscreen";
    if (!offscreen) {
        if (!engine::SdlRuntime::displayAvailable())
            reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        else
            window = engine::Window::open({}, &reason);
    }

    background.waitForPictures();
    // Declared before the scene and the HTTP client, so it is destroyed after them and the servers
    // outlast what talks to them.
    std::unique_ptr<punto::EmbeddedServers> embedded;
    if (background.startsServers()) {
        try {
            // A failure on the background thread is reported here, where it can still end the run
            // with a message.
            embedded = background.servers();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "punto: the game's servers did not start: %s\n", error.what());
            return 1;
        }
        servers = embedded->addresses();
    }

    engine::Scene scene;
    // The run's one HTTP client: the web service access and the pictures go through it.
    engine::HttpClient http(scene.mainThread());
    // Stays empty without a window, as there is then no window to prepare drawings for.
    punto::ArtWarmUp::Preparer prepareDrawing;
    if (window)
        prepareDrawing = [&window](engine::Node& tree) { window->prepare(tree); };
    engine::Node& ui = punto::buildGame(scene, servers, stores, std::move(prepareDrawing));
    if (!window) {
        std::printf("punto: no window: %s. Playing a first visit offscreen and writing what it shows to %s/.\n",
            reason.c_str(), framesFolder.c_str());
        auto written = punto::OffscreenVisit::run(scene, ui, framesFolder);
        for (const auto& file : written)
            std::printf("  %s\n", file.string().c_str());
        return written.empty() ? 1 : 0;
    }

    engine::FrameLoop loop(scene, *window);
    // Subscribed before run(), which keeps this thread until the loop ends.
    engine::Device::instance().quitRequested.subscribe([&loop] { loop.requestQuit(); });
    loop.run();
    return 0;
}
