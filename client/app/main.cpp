#include "client/app/OffscreenShowcase.h"
#include "client/app/Showcase.h"
#include "client/app/TableEventsWiring.h"
#include "engine/platform/Device.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/SdlRuntime.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

// The client: for now, the showcase of the screen and dialog framework, in a window, or as
// PNG frames when there is no display.
int main(int argc, char** argv)
{
    CLI::App app { "Punto: live baccarat" };
    std::string framesFolder = "showcase";
    bool offscreen = false;
    app.add_option("--frames", framesFolder, "Folder for the frames written when there is no display");
    app.add_flag("--offscreen", offscreen, "Write the frames even when a display is available");
    CLI11_PARSE(app, argc, argv);

    punto::wireTableEvents();

    engine::Scene scene;
    punto::ShowcaseView& screen = punto::buildShowcase(scene);

    std::unique_ptr<engine::Window> window;
    std::string reason = "asked for with --offscreen";
    if (!offscreen) {
        if (!engine::SdlRuntime::displayAvailable())
            reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        else
            window = engine::Window::open({}, &reason);
    }
    if (!window) {
        std::printf("punto: no window: %s. Writing the showcase as PNG files to %s/ instead.\n", reason.c_str(),
            framesFolder.c_str());
        auto written = punto::OffscreenShowcase::run(scene, screen, framesFolder);
        for (const auto& file : written)
            std::printf("  %s\n", file.string().c_str());
        return written.size() == punto::OffscreenShowcase::frames().size() ? 0 : 1;
    }

    engine::FrameLoop loop(scene, *window);
    engine::Device::instance().quitRequested.subscribe([&loop] { loop.requestQuit(); });
    loop.run();
    return 0;
}
