#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved 16-bit samples at a given rate, as a WAV file and the
// audio device hold them. Made from float samples in -1..1 (louder ones are clipped): half the
// memory of keeping the floats, and far below what anyone hears.
class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;
    static constexpr float FullScale = 32767.0f;

    AudioClip(std::string name, const std::vector<float>& samples, int sampleRate = DefaultSampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // One sample in -1..1.
    float sample(std::size_t index) const { return static_cast<float>(samples_[index]) / FullScale; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

    // Reads a WAV file (any format SDL reads: 8/16/32-bit PCM, float, IMA ADPCM ...).
    // Returns null and sets `error` on failure.
    static std::shared_ptr<const AudioClip> loadWav(const std::filesystem::path& path, std::string* error = nullptr);
    // Writes 16-bit PCM WAV; samples outside -1..1 are clipped.
    bool saveWav(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
    int channels_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
