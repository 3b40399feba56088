#pragma once

#include "engine/platform/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class Looping { Once, Loop };

// What plays sounds: SDL_mixer on a real (or dummy) device, or a silent stand-in that only
// keeps time. Players talk to it through voices: a voice names one start of one clip, so a
// voice that has ended stays ended even when its channel is reused for another sound.
class AudioBackend {
public:
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;
        bool valid() const { return serial != 0; }
    };

    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning. Returns an invalid voice (and logs) when it cannot.
    virtual Voice play(const AudioClipPtr& clip, float volume, Looping looping) = 0;
    virtual void stop(Voice voice) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    // Volume from 0 (silent) to 1 (full).
    virtual void setVolume(Voice voice, float volume) = 0;
    // Moves the backend's time on. A real device keeps its own time and ignores it; the silent
    // backend ends its sounds by it. The frame loop passes real (unscaled) seconds.
    virtual void advance(double realSeconds) { (void)realSeconds; }
    virtual std::string_view name() const = 0;
};

} // namespace engine
