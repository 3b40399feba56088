#pragma once

// The client as `punto` runs it with a window: the process-wide language choice and table
// wiring, the window (under SDL_VIDEODRIVER=offscreen it exists but shows nowhere), the game's
// scene with its one HTTP client, and the window's frame loop, paced like FrameLoop::run (the
// real time that passed, at most 60 frames a second). A benchmark steps the frames itself so
// that it can look at the scene between them, and taps and types through the UI's input queue
// as a player would.

#include "client/app/GameScene.h"
#include "client/app/SceneDriver.h"
#include "client/app/ServerChoice.h"
#include "client/app/TableEventsWiring.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>
#include <filesystem>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace bench {

class PuntoClient {
public:
    using Clock = std::chrono::steady_clock;

    // Builds the client pointed at `servers`; throws when no window opens.
    explicit PuntoClient(const punto::ServerAddresses& servers) : PuntoClient([servers] { return servers; }) { }

    // As punto starts: the window opens while the servers start elsewhere, and the game is
    // built once `waitForServers` gives their addresses (it may throw).
    explicit PuntoClient(const std::function<punto::ServerAddresses()>& waitForServers)
    {
        engine::Localization::instance().rememberChoiceIn();
        punto::wireTableEvents();
        std::string reason;
        window_ = engine::Window::open({}, &reason);
        if (!window_)
            throw std::runtime_error("no window: " + reason + " (run with SDL_VIDEODRIVER=offscreen)");
        const punto::ServerAddresses servers = waitForServers();
        scene_ = std::make_unique<engine::Scene>();
        http_ = std::make_unique<engine::HttpClient>(scene_->mainThread());
        ui_ = &punto::buildGame(*scene_, servers, {}, [this](engine::Node& tree) { window_->prepare(tree); });
        loop_ = std::make_unique<engine::FrameLoop>(*scene_, *window_);
        last_ = Clock::now();
        driver_ = std::make_unique<punto::SceneDriver>(*scene_, *ui_, std::filesystem::path {}, [this] { frame(); });
    }

    ~PuntoClient()
    {
        // The frame loop and the game go before the HTTP client and the window, as in punto.
        driver_.reset();
        loop_.reset();
        scene_.reset();
        http_.reset();
        window_.reset();
    }

    PuntoClient(const PuntoClient&) = delete;
    PuntoClient& operator=(const PuntoClient&) = delete;

    engine::Node& ui() { return *ui_; }
    engine::Scene& scene() { return *scene_; }
    engine::Window& window() { return *window_; }
    std::uint64_t frames() const { return loop_->frames(); }

    // One frame: the time that passed since the last one (at most a quarter second), advanced
    // and drawn. Returns when the frame is drawn; pace() then waits out the frame's budget.
    void step()
    {
        frameStart_ = Clock::now();
        double dt = std::chrono::duration<double>(frameStart_ - last_).count();
        last_ = frameStart_;
        loop_->step(std::min(dt, 0.25));
        longestStep_ = std::max(longestStep_, std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
    }

    // The longest frame (advanced and drawn) since the last call, in milliseconds.
    double takeLongestFrame() { return std::exchange(longestStep_, 0.0); }

    void pace() { loop_->waitForNextFrame(frameStart_); }

    void frame()
    {
        step();
        pace();
    }

    void play(double seconds)
    {
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end)
            frame();
    }

    // Frames until the condition holds after a drawn frame; false after `limitSeconds`.
    bool playUntil(const std::function<bool()>& done, double limitSeconds)
    {
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
        while (Clock::now() < end) {
            step();
            if (done())
                return true;
            pace();
        }
        return false;
    }

    bool screenOpen(const char* name) const { return ui_->findChild(name) != nullptr; }

    // Taps and typing through the UI's input queue, each followed by frames of this client.
    punto::SceneDriver& driver() { return *driver_; }
    bool press(const std::string& path) { return driver_->click(path); }
    bool press(engine::Node& node) { return driver_->press(node); }

    // A new player through the login and registration screens, as far as the lobby. The
    // splash decides on its own whether the login opens: this expects it to.
    bool registerNewPlayer(std::string* problem)
    {
        const std::string name = "bench" + std::to_string(std::time(nullptr) % 100000000);
        if (driver_->registerNewcomer(name, "bench-pass-1"))
            return true;
        *problem = "the registration through the login and registration screens did not reach the lobby";
        return false;
    }

private:
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HttpClient> http_;
    engine::Node* ui_ = nullptr;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<punto::SceneDriver> driver_;
    Clock::time_point last_;
    double longestStep_ = 0;
    Clock::time_point frameStart_;
};

} // namespace bench
