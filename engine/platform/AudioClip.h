#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved float samples in -1..1 at a given rate.
class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = DefaultSampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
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
    std::vector<float> samples_;
    int sampleRate_;
    int channels_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
