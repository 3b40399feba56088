/*
 * Exercises SoundSynth by measuring the samples it returns instead of comparing them with stored
 * sounds: sign changes stand for pitch, summed squares for loudness and the peak for amplitude.
 * Generators such as tone and noise return a new buffer, while shape, the filters, decay, mixInto
 * and normalize change the one they are given. Each test builds its own synth, mostly at 1000 or
 * 8000 samples a second, so a time turns into a sample index by one multiplication.
 */
#include "engine/platform/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Zero counts as positive, so touching zero from above adds nothing. Starting at 1 gives 0 for an
// empty or one-sample buffer.
int zeroCrossings(const Samples& s)
{
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n;
}

// The sum is not divided by the length, so it only compares buffers of equal size.
double energy(const Samples& s)
{
    double e = 0;
    for (float v : s)
        e += static_cast<double>(v) * v;
    return e;
}

TEST(SoundSynth, TonesHaveTheirPitchAndLength)
{
    SoundSynth synth(8000);
    for (auto waveform : { Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw }) {
        Samples a = synth.tone(440, 1.0, waveform, 0.5f);
        EXPECT_EQ(a.size(), 8000u);
        // Two crossings per cycle: 440 Hz for one second gives 880, with a little room for the
        // buffer's ends.
        EXPECT_NEAR(zeroCrossings(a), 880, 4) << static_cast<int>(waveform);
        EXPECT_NEAR(SoundSynth::peak(a), 0.5f, 0.01f);
    }
    EXPECT_NEAR(SoundSynth::noteFrequency(69), 440.0, 1e-9);
    EXPECT_NEAR(SoundSynth::noteFrequency(81), 880.0, 1e-9);
    EXPECT_NEAR(SoundSynth::noteFrequency(60), 261.63, 0.01);
}

TEST(SoundSynth, SineStaysTrueOverALongTone)
{
    SoundSynth synth(44100);
    // About 47,413 cycles, so a small error in the phase step would add up and show near the end.
    Samples s = synth.tone(3951.07, 12.0, Waveform::Sine, 1.0f);
    double worst = 0;
    for (std::size_t i = 0; i < s.size(); i += 7)
        worst = std::max(worst, std::abs(s[i] - std::sin(2 * 3.141592653589793 * 3951.07 * static_cast<double>(i) / 44100)));
    EXPECT_LT(worst, 1.0 / 32768);
}

TEST(SoundSynth, GlideRisesInPitch)
{
    SoundSynth synth(8000);
    Samples g = synth.glide(200, 1600, 1.0);
    Samples firstHalf(g.begin(), g.begin() + 4000), secondHalf(g.begin() + 4000, g.end());
    // A linear sweep averages 550 Hz in the first half and 1250 Hz in the second, a ratio of about
    // 2.3; a steady tone would give 1.
    EXPECT_GT(zeroCrossings(secondHalf), 2 * zeroCrossings(firstHalf));
}

TEST(SoundSynth, ChordNeverExceedsItsAmplitude)
{
    SoundSynth synth(8000);
    Samples c = synth.chord({ 261.63, 329.63, 392.0 }, 0.5, Waveform::Square, 0.6f);
    EXPECT_LE(SoundSynth::peak(c), 0.6f + 1e-6f);
    EXPECT_GT(SoundSynth::peak(c), 0.3f);
}

TEST(SoundSynth, EnvelopeStartsAndEndsSilent)
{
    SoundSynth synth(8000);
    // A square wave has a constant magnitude, so the absolute value of a sample shows the envelope
    // alone.
    Samples s = synth.tone(100, 0.5, Waveform::Square);
    synth.shape(s, { 0.01, 0.05, 0.5f, 0.1 });
    EXPECT_NEAR(s.front(), 0.0f, 1e-6);
    EXPECT_NEAR(std::abs(s.back()), 0.0f, 0.01f);
    // Held at the sustain level in the middle.
    EXPECT_NEAR(std::abs(s[2000]), 0.5f, 1e-3);
}

TEST(SoundSynth, NoiseIsRepeatableForASeed)
{
    SoundSynth a(8000, 7), b(8000, 7), c(8000, 8);
    Samples na = a.noise(0.1), nb = b.noise(0.1), nc = c.noise(0.1);
    EXPECT_EQ(na, nb);
    EXPECT_NE(na, nc);
    EXPECT_LE(SoundSynth::peak(na), 1.0f);
}

TEST(SoundSynth, FiltersSeparateHighFromLow)
{
    SoundSynth synth(44100);
    Samples high = synth.tone(8000, 0.2), low = synth.tone(100, 0.2);
    // The filters work in place, so the unfiltered tones are kept for the energy comparison.
    Samples highLowPassed = high, lowLowPassed = low;
    synth.lowPass(highLowPassed, 500);
    synth.lowPass(lowLowPassed, 500);
    EXPECT_LT(energy(highLowPassed), 0.05 * energy(high));
    EXPECT_GT(energy(lowLowPassed), 0.8 * energy(low));

    Samples lowHighPassed = low;
    synth.highPass(lowHighPassed, 2000);
    EXPECT_LT(energy(lowHighPassed), 0.05 * energy(low));
}

TEST(SoundSynth, DecayHalvesPerHalfLife)
{
    SoundSynth synth(1000);
    // One sample more than two seconds, so that index 2000 exists.
    Samples s(2001, 1.0f);
    synth.decay(s, 1.0);
    EXPECT_NEAR(s[1000], 0.5f, 1e-3);
    EXPECT_NEAR(s[2000], 0.25f, 1e-3);
}

TEST(SoundSynth, MixPlacesSoundsOnATimeline)
{
    SoundSynth synth(1000);
    Samples track = synth.silence(0.1);
    Samples blip(50, 0.5f);
    synth.mixInto(track, blip, 0.08, 2.0f); // runs past the end: the track grows
    ASSERT_EQ(track.size(), 130u);
    EXPECT_EQ(track[79], 0.0f);
    EXPECT_EQ(track[80], 1.0f);
    // Starts at sample 100, over the first blip's tail: 1.0 + 0.5 = 1.5.
    synth.mixInto(track, blip, 0.1);
    EXPECT_EQ(track[100], 1.5f);

    SoundSynth::normalize(track, 0.9f);
    EXPECT_NEAR(SoundSynth::peak(track), 0.9f, 1e-6);
    Samples quiet = synth.silence(0.1);
    SoundSynth::normalize(quiet); // silence stays silence, no division by zero
    EXPECT_EQ(SoundSynth::peak(quiet), 0.0f);

    AudioClipPtr clip = synth.clip("mix", { 2.0f, -0.5f });
    ASSERT_EQ(clip->samples().size(), 2u);
    EXPECT_EQ(clip->sample(0), 1.0f);
    EXPECT_NEAR(clip->sample(1), -0.5f, 1e-4);
    EXPECT_EQ(clip->sampleRate(), 1000);
}

} // namespace
} // namespace engine
