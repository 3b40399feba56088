#pragma once

#include "engine/platform/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sounds on SDL_mixer. Clips are converted to the device's format on their first play and
// kept while anyone else still holds the clip.
class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the audio device. When that fails (no sound card, no sound server) it retries with
    // SDL's dummy driver, which keeps real time without making a sound, so the game runs the
    // same everywhere. Returns null when even that fails.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    Voice play(const AudioClipPtr& clip, float volume, Looping looping) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setVolume(Voice voice, float volume) override;
    std::string_view name() const override { return driver_; }

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy" ...).
    const std::string& driver() const { return driver_; }

private:
    struct Converted {
        AudioClipPtr clip;
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioBackend(std::string driver, int frequency, std::uint16_t format, int channels);
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    void releaseUnused();
    bool owns(Voice voice) const;

    std::string driver_;
    int frequency_;
    std::uint16_t format_;
    int channels_;
    std::map<const AudioClip*, Converted> converted_;
    std::vector<std::uint64_t> channelSerials_;
    std::uint64_t lastSerial_ = 0;
};

} // namespace engine
