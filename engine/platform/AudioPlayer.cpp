/*
 * Plays one clip at a time through a backend and remembers the voice of its latest start. An
 * invalid voice means there is nothing to stop or adjust.
 */
#include "engine/platform/AudioPlayer.h"

#include "engine/platform/AudioSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

AudioPlayer::AudioPlayer(AudioClipPtr clip, std::shared_ptr<AudioBackend> backend)
    : clip_(std::move(clip))
    , backend_(backend ? std::move(backend) : AudioSystem::backend())
{
}

AudioPlayer::~AudioPlayer()
{
    stop();
}

void AudioPlayer::setClip(AudioClipPtr clip)
{
    stop();
    clip_ = std::move(clip);
}

void AudioPlayer::play()
{
    stop();
    if (!clip_) {
        spdlog::warn("audio: a player without a clip was asked to play");
        return;
    }
    // If the backend cannot start the clip, the voice is invalid and later calls leave the backend
    // alone.
    voice_ = backend_->play(clip_, volume_, looping_);
}

void AudioPlayer::stop()
{
    if (voice_.valid())
        backend_->stop(voice_);
    voice_ = {};
}

bool AudioPlayer::isPlaying() const
{
    return voice_.valid() && backend_->isPlaying(voice_);
}

void AudioPlayer::setVolume(float volume)
{
    // Kept even while nothing plays, because play() passes it on.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_.valid())
        backend_->setVolume(voice_, volume_);
}

} // namespace engine
