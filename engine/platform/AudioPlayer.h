#pragma once

#include "engine/platform/AudioBackend.h"

#include <memory>

namespace engine {

// One sound source: a clip, a volume and a looping mode. play() always starts the clip from
// its beginning, cutting off the previous start of this player, as a single audio source does.
class AudioPlayer {
public:
    // Plays through `backend`; null means AudioSystem::backend() at construction.
    explicit AudioPlayer(AudioClipPtr clip = nullptr, std::shared_ptr<AudioBackend> backend = nullptr);
    ~AudioPlayer();

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }

    void play();
    void stop();
    bool isPlaying() const;

    // 0 to 1; applies to a sound already playing too.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Applies from the next play().
    void setLooping(Looping looping) { looping_ = looping; }
    Looping looping() const { return looping_; }

    AudioBackend& backend() const { return *backend_; }

private:
    AudioClipPtr clip_;
    std::shared_ptr<AudioBackend> backend_;
    AudioBackend::Voice voice_;
    float volume_ = 1;
    Looping looping_ = Looping::Once;
};

} // namespace engine
