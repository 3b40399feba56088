#pragma once

#include "engine/platform/AudioBackend.h"

#include <memory>

namespace engine {

// The app's audio backend. On first use it opens SDL_mixer (falling back to SDL's dummy
// driver, then to the silent backend), unless PUNTO_AUDIO=silent asks for the silent backend
// outright (servers, headless runs). Tests install their own backend with setBackend().
class AudioSystem {
public:
    static std::shared_ptr<AudioBackend> backend();
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    // The frame loop calls this with each frame's real seconds.
    static void advance(double realSeconds);
};

} // namespace engine
