/*
 * Ties SDL's start and stop to the life of an object: hints first, then the event subsystem (with
 * video for a window), then SDL_image's PNG support. A failure leaves ok_ false and the reason in
 * error_.
 */
#include "engine/render/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string_view>

namespace engine {

void SdlRuntime::applyHints()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A press on a phone is a mouse press for the UI; the mouse does not fake touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Android's back button then arrives as the key SDLK_AC_BACK, which SdlInput::key turns into
    // Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

bool SdlRuntime::displayAvailable()
{
    // A driver named in the environment decides alone; the display variables are not read then.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        std::string_view d(driver);
        if (d == "offscreen" || d == "dummy" || d == "evdev")
            return false;
        return true;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#else
    return true;
#endif
}

SdlRuntime::SdlRuntime(Video video) : video_(video)
{
    applyHints();
    Uint32 systems = video == Video::Window ? SDL_INIT_VIDEO : 0;
    if (SDL_InitSubSystem(systems | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL does not start: ") + SDL_GetError();
        return;
    }
    int wanted = IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
        error_ = std::string("SDL_image cannot write PNG: ") + IMG_GetError();
        // Given back here because the destructor does nothing while ok_ is false.
        SDL_QuitSubSystem(systems | SDL_INIT_EVENTS);
        return;
    }
    ok_ = true;
}

SdlRuntime::~SdlRuntime()
{
    if (!ok_)
        return;
    Uint32 systems = video_ == Video::Window ? SDL_INIT_VIDEO : 0;
    SDL_QuitSubSystem(systems | SDL_INIT_EVENTS);
}

} // namespace engine
