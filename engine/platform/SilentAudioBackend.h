#pragma once

#include "engine/platform/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Plays nothing but keeps the time of every sound: a sound counts as playing from its start
// until its clip's length has passed on the time given to advance(), or until it is stopped;
// a looping sound plays until stopped. Used by tests, by servers and when no audio device can
// be opened. It also records what was started, so tests can check which sounds a scene made.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Start {
        std::string clip;
        float volume;
        Looping looping;
    };

    Voice play(const AudioClipPtr& clip, float volume, Looping looping) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setVolume(Voice voice, float volume) override;
    void advance(double realSeconds) override;
    std::string_view name() const override { return "silent"; }

    // Every start so far, oldest first.
    const std::vector<Start>& starts() const { return starts_; }
    std::size_t startCount(std::string_view clipName) const;
    // Names of the clips playing now, in the order they were started.
    std::vector<std::string> playing() const;
    // The volume of a playing voice, or a negative number when it is not playing.
    float volumeOf(Voice voice) const;
    void clearHistory() { starts_.clear(); }

private:
    struct Sound {
        AudioClipPtr clip;
        double elapsed = 0;
        float volume = 1;
        Looping looping = Looping::Once;
    };
    std::map<std::uint64_t, Sound> sounds_;
    std::vector<Start> starts_;
    std::uint64_t lastSerial_ = 0;
};

} // namespace engine
