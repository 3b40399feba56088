/*
 * Simulates playback without a device: play() stores a sound under a new serial, advance() moves
 * time on and drops finished sounds, and the queries read what remains. A sound counts as playing
 * exactly while it is in the map. The start history is kept apart from it, so stopping a sound
 * does not erase its record.
 */
#include "engine/platform/SilentAudioBackend.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

AudioBackend::Voice SilentAudioBackend::play(const AudioClipPtr& clip, float volume, Looping looping)
{
    if (!clip) {
        spdlog::warn("audio: asked to play no clip");
        return {};
    }
    std::uint64_t serial = ++lastSerial_;
    sounds_[serial] = Sound { clip, 0, std::clamp(volume, 0.0f, 1.0f), looping };
    starts_.push_back({ clip->name(), std::clamp(volume, 0.0f, 1.0f), looping });
    // The channel is 0 for every voice; the serial alone tells sounds apart.
    return { 0, serial };
}

void SilentAudioBackend::stop(Voice voice)
{
    // Erasing an unknown serial does nothing, so stopping a finished sound is harmless.
    sounds_.erase(voice.serial);
}

bool SilentAudioBackend::isPlaying(Voice voice) const
{
    return voice.valid() && sounds_.count(voice.serial) > 0;
}

void SilentAudioBackend::setVolume(Voice voice, float volume)
{
    if (auto it = sounds_.find(voice.serial); it != sounds_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::advance(double realSeconds)
{
    if (realSeconds <= 0)
        return;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        Sound& sound = it->second;
        sound.elapsed += realSeconds;
        // A clip of 1.5 seconds survives advance(1.0) and is dropped by a further advance(0.5), as
        // 1.5 >= 1.5. Looping sounds skip this test.
        if (sound.looping == Looping::Once && sound.elapsed >= sound.clip->lengthSeconds())
            it = sounds_.erase(it);
        else
            ++it;
    }
}

std::size_t SilentAudioBackend::startCount(std::string_view clipName) const
{
    return static_cast<std::size_t>(
        std::count_if(starts_.begin(), starts_.end(), [&](const Start& s) { return s.clip == clipName; }));
}

std::vector<std::string> SilentAudioBackend::playing() const
{
    // Serials grow with each start, so the map's order is the start order.
    std::vector<std::string> names;
    for (const auto& [serial, sound] : sounds_)
        names.push_back(sound.clip->name());
    return names;
}

float SilentAudioBackend::volumeOf(Voice voice) const
{
    auto it = sounds_.find(voice.serial);
    // Stored volumes are clamped to 0 to 1, so -1 cannot be mistaken for a real one.
    return it != sounds_.end() ? it->second.volume : -1.0f;
}

} // namespace engine
