/*
 * Computes short mono sounds as vectors of float samples. The generators size their results
 * through frames(), the filters and envelopes rewrite such a vector in place, mixInto() lays one
 * over another, and clip() hands the result on with its sample rate. Generating, shaping and
 * mixing do not limit the samples, so a sum may pass full scale until normalize() scales it down.
 * The only state that changes after construction is random_, which noise() advances, so the order
 * of noise() calls decides what each one returns.
 */
#include "engine/platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// A zero or negative rate falls back to the default, so the divisions by sampleRate_ below never
// meet zero.
SoundSynth::SoundSynth(int sampleRate, std::uint32_t seed)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::DefaultSampleRate)
    , random_(seed)
{
}

std::size_t SoundSynth::frames(double seconds) const
{
    // Rounds to the nearest sample: 0.0001 s at 44100 Hz is 4.41, so 4 frames. Zero, negative and
    // NaN durations give an empty sound.
    return seconds > 0 ? static_cast<std::size_t>(std::lround(seconds * sampleRate_)) : 0;
}

double SoundSynth::noteFrequency(int midiNote)
{
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz. Dividing by
    // 12.0 keeps the fraction that an integer division would lose.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

float SoundSynth::wave(Waveform waveform, double phase) const
{
    // phase in cycles; only its fraction matters.
    double f = phase - std::floor(phase);
    switch (waveform) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * f));
    case Waveform::Square:
        return f < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Starts at -1, reaches 1 at half a cycle and falls back, so f = 0.75 gives 0. Unlike the
        // sine, it does not begin at zero.
        return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Waveform::Saw:
        return static_cast<float>(2 * f - 1);
    }
    return 0;
}

Samples SoundSynth::silence(double seconds) const
{
    return Samples(frames(seconds), 0.0f);
}

Samples SoundSynth::tone(double frequency, double seconds, Waveform waveform, float amplitude) const
{
    Samples out(frames(seconds));
    if (waveform == Waveform::Sine) {
        // The sine recurrence y[n] = 2 cos(w) y[n-1] - y[n-2] gives the same wave as calling
        // sin for every sample, several times faster; in double precision it stays exact to
        // well below a 16-bit step over the lengths of game sounds.
        double w = 2 * std::numbers::pi * frequency / sampleRate_;
        double k = 2 * std::cos(w);
        // These are y[-1] and y[0], so the first sample is 0 and the next is k * 0 - sin(-w) =
        // sin(w).
        double previous = std::sin(-w), current = 0;
        for (float& sample : out) {
            sample = static_cast<float>(amplitude * current);
            double next = k * current - previous;
            previous = current;
            current = next;
        }
        return out;
    }
    // The phase comes from the index, not a running sum, so rounding errors do not pile up over a
    // long tone.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * wave(waveform, frequency * static_cast<double>(i) / sampleRate_);
    return out;
}

Samples SoundSynth::glide(double fromHz, double toHz, double seconds, Waveform waveform, float amplitude) const
{
    Samples out(frames(seconds));
    // A ratio needs two positive frequencies; otherwise the result is silence of the full length.
    if (out.empty() || fromHz <= 0 || toHz <= 0)
        return out;
    // Integrate the frequency so the pitch slides without clicks.
    double phase = 0;
    double ratio = toHz / fromHz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(out.size());
        // Equal times give equal musical intervals: from 220 to 880 Hz the ratio is 4, and halfway
        // the pitch is 220 * 4^0.5 = 440 Hz. As t stays below 1, the last sample stops just short
        // of toHz.
        double frequency = fromHz * std::pow(ratio, t);
        out[i] = amplitude * wave(waveform, phase);
        phase += frequency / sampleRate_;
    }
    return out;
}

Samples SoundSynth::chord(std::initializer_list<double> frequencies, double seconds, Waveform waveform, float amplitude) const
{
    Samples out(frames(seconds), 0.0f);
    if (frequencies.size() == 0)
        return out;
    // Three notes at amplitude 0.9 get 0.3 each, which bounds the sum even where all their peaks
    // meet.
    float each = amplitude / static_cast<float>(frequencies.size());
    for (double f : frequencies) {
        // Made from the same duration as out, so both have the same length and note[i] stays in
        // range.
        Samples note = tone(f, seconds, waveform, each);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += note[i];
    }
    return out;
}

Samples SoundSynth::noise(double seconds, float amplitude)
{
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    Samples out(frames(seconds));
    for (float& s : out)
        s = amplitude * dist(random_);
    return out;
}

void SoundSynth::shape(Samples& samples, const Envelope& e) const
{
    double length = static_cast<double>(samples.size()) / sampleRate_;
    // A sound shorter than its release is in release from the first sample.
    double releaseStart = std::max(0.0, length - e.release);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / sampleRate_;
        double level;
        // A zero attack or decay makes its comparison fail, so neither division sees a zero. With
        // the default envelope, t = 0.03 lies halfway through the decay: 1 - 0.3 * 0.025 / 0.05 =
        // 0.85.
        if (t < e.attack)
            level = t / e.attack;
        else if (t < e.attack + e.decay)
            level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
        else
            level = e.sustain;
        // The release multiplies the level instead of replacing it, so it can overlap the attack
        // or decay of a short sound.
        if (t >= releaseStart && e.release > 0)
            level *= std::max(0.0, (length - t) / e.release);
        samples[i] *= static_cast<float>(level);
    }
}

void SoundSynth::decay(Samples& samples, double halfLife) const
{
    if (halfLife <= 0)
        return;
    // After halfLife * sampleRate_ samples the repeated factor has multiplied up to one half.
    double perSample = std::pow(0.5, 1.0 / (halfLife * sampleRate_));
    double level = 1;
    for (float& s : samples) {
        s = static_cast<float>(s * level);
        level *= perSample;
    }
}

void SoundSynth::lowPass(Samples& samples, double cutoffHz) const
{
    if (cutoffHz <= 0)
        return;
    double rc = 1.0 / (2 * std::numbers::pi * cutoffHz);
    double dt = 1.0 / sampleRate_;
    // The share of the gap to the input that the output closes per sample, between 0 and 1. At
    // 44100 Hz a cutoff near 7019 Hz makes rc equal dt and alpha 0.5. The filter starts from 0 on
    // each call, so filtering a sound in pieces differs from filtering it whole.
    float alpha = static_cast<float>(dt / (rc + dt));
    float y = 0;
    for (float& s : samples) {
        y += alpha * (s - y);
        s = y;
    }
}

void SoundSynth::highPass(Samples& samples, double cutoffHz) const
{
    if (cutoffHz <= 0)
        return;
    double rc = 1.0 / (2 * std::numbers::pi * cutoffHz);
    double dt = 1.0 / sampleRate_;
    float alpha = static_cast<float>(rc / (rc + dt));
    float previousIn = 0, previousOut = 0;
    for (float& s : samples) {
        // Only changes of the input get through: while it stays constant, the output shrinks by
        // alpha each sample.
        float out = alpha * (previousOut + s - previousIn);
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

void SoundSynth::gain(Samples& samples, float factor)
{
    for (float& s : samples)
        s *= factor;
}

float SoundSynth::peak(const Samples& samples)
{
    float p = 0;
    for (float s : samples)
        p = std::max(p, std::abs(s));
    return p;
}

void SoundSynth::normalize(Samples& samples, float target)
{
    float p = peak(samples);
    // Silent and empty sounds have a peak of 0 and must not reach the division.
    if (p > 0)
        gain(samples, target / p);
}

void SoundSynth::mixInto(Samples& target, const Samples& source, double atSeconds, float gainFactor) const
{
    // A negative time counts as 0, so the source is then mixed in from the start.
    std::size_t offset = frames(atSeconds);
    // With 100 samples in target, an offset of 150 and a source of 50, target grows to 200 and the
    // gap stays silent. It never shrinks.
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offset + i] += gainFactor * source[i];
}

AudioClipPtr SoundSynth::clip(std::string name, const Samples& samples) const
{
    // The clip clips what is louder than full scale.
    return std::make_shared<AudioClip>(std::move(name), samples, sampleRate_, 1);
}

} // namespace engine
