#pragma once

#include "engine/platform/AudioClip.h"

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace engine {

using Samples = std::vector<float>; // mono, -1..1

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is the level held between decay and release.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    float sustain = 0.7f;
    double release = 0.05;
};

// A small synthesiser for the game's own short sounds: tones, glides, chords and noise,
// shaped by envelopes and filters and mixed on a timeline. Everything is mono at one sample
// rate; noise is seeded, so the same recipe always gives the same sound.
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = AudioClip::DefaultSampleRate, std::uint32_t seed = 1);

    int sampleRate() const { return sampleRate_; }
    std::size_t frames(double seconds) const;

    // MIDI note number to frequency: 69 is A4 = 440 Hz, 60 is middle C.
    static double noteFrequency(int midiNote);

    Samples silence(double seconds) const;
    Samples tone(double frequency, double seconds, Waveform waveform = Waveform::Sine, float amplitude = 1) const;
    // A tone whose pitch slides smoothly (exponentially) from one frequency to another.
    Samples glide(double fromHz, double toHz, double seconds, Waveform waveform = Waveform::Sine, float amplitude = 1) const;
    // The notes summed and scaled so that the chord peaks at `amplitude` at most.
    Samples chord(std::initializer_list<double> frequencies, double seconds, Waveform waveform = Waveform::Sine,
        float amplitude = 1) const;
    Samples noise(double seconds, float amplitude = 1);

    void shape(Samples& samples, const Envelope& envelope) const;
    // Exponential fade: the level halves every `halfLife` seconds.
    void decay(Samples& samples, double halfLife) const;
    void lowPass(Samples& samples, double cutoffHz) const;
    void highPass(Samples& samples, double cutoffHz) const;
    static void gain(Samples& samples, float factor);
    // Scales so that the loudest sample is `peak` (nothing happens to silence).
    static void normalize(Samples& samples, float peak = 0.9f);
    static float peak(const Samples& samples);

    // Adds `source` into `target` starting `atSeconds` in, growing `target` when needed.
    void mixInto(Samples& target, const Samples& source, double atSeconds, float gainFactor = 1) const;

    AudioClipPtr clip(std::string name, const Samples& samples) const;

private:
    float wave(Waveform waveform, double phase) const;

    int sampleRate_;
    std::mt19937 random_;
};

} // namespace engine
