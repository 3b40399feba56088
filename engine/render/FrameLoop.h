#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <chrono>
#include <cstdint>

namespace engine {

class Scene;
class Window;

// Runs a scene in a window: each frame it hands SDL's input to the UI, advances the scene by
// the real time that passed (at most a quarter second, so a stall does not leap the game
// forward), and draws; at most maxFramesPerSecond frames a second, and a frame starts early
// when another thread hands the main thread work. It stops when the window is closed or
// someone calls requestQuit().
//
// The application's pause and focus follow the window (minimised, backgrounded on a phone).
class FrameLoop {
public:
    FrameLoop(Scene& scene, Window& window);

    int maxFramesPerSecond = 60;
    Color background = Color::black();

    // Runs until a quit is requested.
    void run();
    // One frame with the given time step (for code that drives frames itself); none when the
    // window was closed meanwhile.
    void step(double deltaSeconds);
    // Waits out the rest of the frame that started at `frameStart` (1 / maxFramesPerSecond).
    // Work that another thread hands to the main thread (a network answer) ends the wait
    // early, so that it does not wait for the next frame's tick; but a frame is never shorter
    // than 1 / MaxWokenFramesPerSecond.
    void waitForNextFrame(std::chrono::steady_clock::time_point frameStart);

    static constexpr int MaxWokenFramesPerSecond = 120;
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    std::uint64_t frames() const { return frames_; }

    // Raised when the window is asked to close, before the loop stops.
    Event<> onQuitRequested;

private:
    void pollEvents();
    // Turns SDL's text input (a phone's keyboard) on while an input field is being edited.
    void followTextInput();

    Scene& scene_;
    Window& window_;
    bool quit_ = false;
    bool textInput_ = false;
    std::uint64_t frames_ = 0;
};

} // namespace engine
