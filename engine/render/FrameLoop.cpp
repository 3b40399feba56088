#include "engine/render/FrameLoop.h"

#include "engine/platform/Resources.h"
#include "engine/render/SdlInput.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {

constexpr std::size_t ReleaseToSystemBytes = 1 << 20;

void returnFreeMemoryToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

FrameLoop::FrameLoop(Scene& scene, Window& window) : scene_(scene), window_(window)
{
    // Typed text reaches the UI only while an input field is being edited.
    SDL_StopTextInput();
}

void FrameLoop::pollEvents()
{
    EventSystem* events = EventSystem::current();
    CanvasViewport viewport = window_.viewport();
    float density = window_.pixelsPerWindowUnit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            onQuitRequested();
            requestQuit();
            continue;
        case SDL_APP_WILLENTERBACKGROUND: scene_.setPaused(true); continue;
        case SDL_APP_DIDENTERFOREGROUND: scene_.setPaused(false); continue;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                scene_.setFocused(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                scene_.setFocused(false);
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                scene_.setPaused(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                scene_.setPaused(false);
            continue;
        default: break;
        }
        if (events)
            SdlInput::feed(event, viewport, density, events->input());
    }
}

void FrameLoop::followTextInput()
{
    EventSystem* events = EventSystem::current();
    bool wanted = events && events->wantsTextInput();
    if (wanted != textInput_) {
        textInput_ = wanted;
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void FrameLoop::step(double deltaSeconds)
{
    pollEvents();
    // A close asked for in these events ends the loop before another frame.
    if (quit_)
        return;
    scene_.advance(deltaSeconds);
    // A field selected during the frame gets typed text from the next one.
    followTextInput();
    window_.render(scene_.root(), background);
    // Pictures made for this frame and not drawn need not keep their pixels meanwhile.
    std::size_t released = Resources::instance().releaseMadePixels() + window_.sceneRenderer().stats().releasedPixelBytes;
    // Pixels come and go in large blocks (a screen's pictures drawn, uploaded and given back):
    // the C heap is asked to hand the free pages back to the system, or the process keeps them.
    if (released >= ReleaseToSystemBytes)
        returnFreeMemoryToSystem();
    ++frames_;
}

void FrameLoop::run()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        step(std::min(dt, 0.25));
        waitForNextFrame(frameStart);
    }
}

void FrameLoop::waitForNextFrame(std::chrono::steady_clock::time_point frameStart)
{
    using Clock = std::chrono::steady_clock;
    if (maxFramesPerSecond <= 0)
        return;
    auto end = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFramesPerSecond));
    auto earliest = frameStart
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / MaxWokenFramesPerSecond));
    if (scene_.mainThread().waitUntil(end) && Clock::now() < earliest)
        std::this_thread::sleep_until(std::min(earliest, end));
}

} // namespace engine
