/*
 * Converts sound between float samples, the 16-bit samples a clip keeps, and WAV files. Loading
 * lets SDL decode the file, turns it into floats at its own rate and channel count, and hands them
 * to the constructor, so loaded and generated sounds go through the same clipping and rounding.
 * Saving builds the complete file in memory first and then writes it in one go.
 */
#include "engine/platform/AudioClip.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int sampleRate, int channels)
    : name_(std::move(name))
    , sampleRate_(sampleRate > 0 ? sampleRate : DefaultSampleRate)
    , channels_(channels > 0 ? channels : 1)
{
    // A trailing partial frame cannot be played; drop it rather than read past the end.
    const std::size_t count = samples.size() - samples.size() % static_cast<std::size_t>(channels_);
    samples_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // NaN (a broken generator) becomes silence rather than an undefined conversion.
        const float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // With a FullScale of 32767, -1 becomes -32767 and 0.5 becomes 16384, as lround takes
        // 16383.5 away from zero.
        samples_.push_back(static_cast<std::int16_t>(std::lround(s * FullScale)));
    }
}

std::shared_ptr<const AudioClip> AudioClip::loadWav(const std::filesystem::path& path, std::string* error)
{
    SDL_AudioSpec spec {};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        if (error)
            *error = "cannot read " + path.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Only the sample format changes: rate and channel count are the same on both sides, so
    // nothing is resampled or mixed.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        if (error)
            *error = "cannot convert " + path.string() + ": " + SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, so the buffer needs len_mult times the input size; 16-bit samples,
    // for one, double in size as floats.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        if (error)
            *error = "cannot convert " + path.string() + ": " + SDL_GetError();
        return nullptr;
    }
    // Without a conversion the data is already float and len_cvt does not apply.
    std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(path.stem().string(), samples, spec.freq, spec.channels);
}

namespace {

// Low byte first whatever the host's byte order, as WAV wants: 0x1234 goes out as 34 12.
void put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

bool AudioClip::saveWav(const std::filesystem::path& path, std::string* error) const
{
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte start, so it is the 44-byte header less 8, plus the
    // samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<std::uint16_t>(channels_));
    put32(out, static_cast<std::uint32_t>(sampleRate_));
    // Bytes per second: 44100 Hz mono gives 88200.
    put32(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    put16(out, static_cast<std::uint16_t>(channels_ * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples_)
        put16(out, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // Checked after close(), which flushes, so a failed open, write or flush all end up here.
    if (!file) {
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace engine
