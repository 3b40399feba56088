/*
 * Plays clips through SDL_mixer, each converted once to the device's format and then reused.
 * open() starts the device and builds the object around the format the mixer reports; play() gets
 * a chunk from chunkFor(), picks a free channel and stamps it with a new serial. The channel and
 * serial together form the voice, and later calls act only while that serial is still the
 * channel's latest. The mixer reads sound straight from the cached buffers, so these must outlive
 * their chunks.
 */
#include "engine/platform/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The limit on sounds at one time: with 32 playing, play() returns an invalid voice for the next
// one instead of cutting one off.
constexpr int MixChannels = 32;

bool openDevice(std::string& failure)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure = std::string("SDL_mixer: ") + Mix_GetError();
        // Undoes the init above, so that a retry starts the audio subsystem afresh and reads the
        // driver choice again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open()
{
    std::string failure;
    if (!openDevice(failure)) {
        spdlog::warn("audio: cannot open the sound device ({}); retrying with the dummy driver", failure);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice(failure)) {
            spdlog::error("audio: cannot open even the dummy sound device ({})", failure);
            return nullptr;
        }
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may not run at exactly what was requested, so clips are converted to what the
    // mixer reports here.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(MixChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    spdlog::info("audio: {} Hz, {} channels, driver {}", frequency, channels, driver ? driver : "?");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(driver ? driver : "unknown", frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(std::string driver, int frequency, std::uint16_t format, int channels)
    : driver_(std::move(driver))
    , frequency_(frequency)
    , format_(format)
    , channels_(channels)
    , channelSerials_(MixChannels, 0)
{
}

SdlAudioBackend::~SdlAudioBackend()
{
    // Teardown order matters: channels stop first, chunks are freed while the mixer is still open,
    // the buffers they pointed into go next, and the device closes last.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : converted_)
        Mix_FreeChunk(entry.chunk);
    converted_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::releaseUnused()
{
    for (auto it = converted_.begin(); it != converted_.end();) {
        // Only this cache holds the clip: nobody can ask to play it again.
        if (it->second.clip.use_count() == 1) {
            Mix_FreeChunk(it->second.chunk); // halts any channel still playing it
            it = converted_.erase(it);
        } else {
            ++it;
        }
    }
}

// The cache is keyed by the clip's address. That is sound because the entry also holds the clip,
// so the address cannot be reused by another clip while the entry exists.
Mix_Chunk* SdlAudioBackend::chunkFor(const AudioClipPtr& clip)
{
    if (auto it = converted_.find(clip.get()); it != converted_.end())
        return it->second.chunk;
    // Cleaning up only when a new clip arrives keeps repeated plays cheap; unused sounds stay in
    // memory until then.
    releaseUnused();

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
            static_cast<Uint8>(channels_), frequency_) < 0) {
        spdlog::error("audio: cannot convert \"{}\" for the device: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    std::size_t inBytes = clip->samples().size() * sizeof(std::int16_t);
    Converted entry;
    entry.clip = clip;
    // SDL converts in place, so the buffer must hold the widest intermediate step. A 1000-byte
    // clip with len_mult 4 needs 4000 bytes, though the result may be smaller.
    entry.bytes.resize(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(entry.bytes.data(), clip->samples().data(), inBytes);
    std::size_t outBytes = inBytes;
    if (cvt.needed) {
        cvt.buf = entry.bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            spdlog::error("audio: cannot convert \"{}\" for the device: {}", clip->name(), SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    entry.bytes.resize(outBytes);
    // An empty clip gets one frame of zeros so that there is something to load: for 16-bit stereo,
    // 16 / 8 * 2 = 4 bytes.
    if (entry.bytes.empty())
        entry.bytes.resize(static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_), 0);
    // The conversion needed room for its widest step (len_mult times the clip); the sound
    // kept is only what it made.
    entry.bytes.shrink_to_fit();
    // The chunk points into these bytes without copying them, so the vector must not be resized
    // from here on.
    entry.chunk = Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size()));
    if (!entry.chunk) {
        spdlog::error("audio: cannot load \"{}\": {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    // Moving the entry hands over the vector's storage without relocating it, so the chunk's
    // pointer stays valid inside the map.
    converted_.emplace(clip.get(), std::move(entry));
    return chunk;
}

AudioBackend::Voice SdlAudioBackend::play(const AudioClipPtr& clip, float volume, Looping looping)
{
    if (!clip) {
        spdlog::warn("audio: asked to play no clip");
        return {};
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk)
        return {};
    // Pick the channel first so its volume is right from the first sample.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(channelSerials_.size())) {
        spdlog::warn("audio: no free channel for \"{}\"", clip->name());
        return {};
    }
    // Adding 0.5 rounds to the nearest step of the mixer's 0 to 128 scale: 0.7 gives 89.6 + 0.5,
    // cut to 90.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    // The argument counts extra repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, looping == Looping::Loop ? -1 : 0) < 0) {
        spdlog::warn("audio: cannot play \"{}\": {}", clip->name(), Mix_GetError());
        return {};
    }
    // Serials start at 1 while unused channels hold 0, so no voice handed out matches a channel
    // that has not played.
    std::uint64_t serial = ++lastSerial_;
    channelSerials_[static_cast<std::size_t>(channel)] = serial;
    return { channel, serial };
}

// Tells whether the voice is still the latest sound on its channel. If serial 5 played on channel
// 2 and serial 9 took the channel later, the voice { 2, 5 } no longer matches, so stop() and
// setVolume() leave the newer sound alone.
bool SdlAudioBackend::owns(Voice voice) const
{
    return voice.valid() && voice.channel >= 0 && voice.channel < static_cast<int>(channelSerials_.size())
        && channelSerials_[static_cast<std::size_t>(voice.channel)] == voice.serial;
}

void SdlAudioBackend::stop(Voice voice)
{
    if (owns(voice))
        Mix_HaltChannel(voice.channel);
}

bool SdlAudioBackend::isPlaying(Voice voice) const
{
    return owns(voice) && Mix_Playing(voice.channel) != 0;
}

void SdlAudioBackend::setVolume(Voice voice, float volume)
{
    if (owns(voice))
        Mix_Volume(voice.channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

} // namespace engine
