#pragma once

#include <string>

namespace engine {

// SDL started for drawing: the video subsystem when a window is wanted (none for offscreen
// drawing, which needs only a software renderer), SDL_image, and the hints every renderer of
// the game relies on (linear filtering, so turned pictures do not look jagged). Several may
// exist; SDL counts its own starts and stops.
class SdlRuntime {
public:
    enum class Video { Window, None };

    explicit SdlRuntime(Video video);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Sets the hints; safe to call more than once (the renderers call it before making
    // textures).
    static void applyHints();
    // Whether a window can be opened here (a display server, or a driver chosen by
    // SDL_VIDEODRIVER that is not a headless one).
    static bool displayAvailable();

private:
    Video video_;
    bool ok_ = false;
    std::string error_;
};

} // namespace engine
