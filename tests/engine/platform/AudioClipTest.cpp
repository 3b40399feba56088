/*
 * Checks how AudioClip stores samples and carries them through WAV files. Clips are built from
 * floats, kept as 16-bit values, saved to a temporary folder and loaded again for comparison.
 * Incomplete frames, values beyond full scale and unreadable files are covered too.
 */
#include "engine/platform/AudioClip.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {
namespace {

TEST(AudioClip, LengthFollowsFramesAndRate)
{
    AudioClip mono("m", std::vector<float>(22050, 0.0f), 44100, 1);
    EXPECT_DOUBLE_EQ(mono.lengthSeconds(), 0.5);
    // A trailing half frame of a stereo clip is dropped.
    AudioClip stereo("s", std::vector<float>(8001, 0.0f), 8000, 2);
    // 8001 samples make 4000 whole frames of two, so the last sample goes.
    EXPECT_EQ(stereo.frameCount(), 4000u);
    EXPECT_EQ(stereo.samples().size(), 8000u);
}

TEST(AudioClip, WavRoundTripKeepsSamplesRateAndChannels)
{
    test::TempFolder dir;
    std::vector<float> samples;
    // The two channels carry different signals, so swapped or merged channels would show up in the
    // comparison.
    for (int i = 0; i < 2000; ++i) {
        samples.push_back(std::sin(i * 0.05f) * 0.8f); // left
        samples.push_back(i % 2 ? 0.25f : -0.25f);     // right
    }
    samples.push_back(0); // a half frame, dropped
    AudioClip clip("tone", samples, 22050, 2);
    std::string error;
    ASSERT_TRUE(clip.saveWav(dir / "tone.wav", &error)) << error;

    AudioClipPtr loaded = AudioClip::loadWav(dir / "tone.wav", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->name(), "tone");
    EXPECT_EQ(loaded->sampleRate(), 22050);
    EXPECT_EQ(loaded->channels(), 2);
    ASSERT_EQ(loaded->samples().size(), 4000u);
    // The tolerance is about two steps of a 16-bit sample, since saving and loading cannot return
    // the exact floats.
    for (std::size_t i = 0; i < 4000; ++i)
        ASSERT_NEAR(loaded->sample(i), samples[i], 1.0 / 16000) << i;
}

TEST(AudioClip, SamplesBeyondFullScaleAreClippedInTheFile)
{
    test::TempFolder dir;
    AudioClip loud("loud", { 3.0f, -3.0f }, 8000, 1);
    ASSERT_TRUE(loud.saveWav(dir / "loud.wav"));
    AudioClipPtr loaded = AudioClip::loadWav(dir / "loud.wav");
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(loaded->sample(0), 1.0f, 1e-3);
    EXPECT_NEAR(loaded->sample(1), -1.0f, 1e-3);
    // Kept as 16-bit samples: full scale, clipped, and no NaN.
    AudioClip broken("broken", { 0.5f, std::nanf(""), -2.0f }, 8000, 1);
    // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384. NaN becomes
    // silence, and -2 is clipped to -1, giving -32767 and not -32768.
    EXPECT_EQ(broken.samples(), (std::vector<std::int16_t> { 16384, 0, -32767 }));
}

TEST(AudioClip, UnreadableWavGivesAnError)
{
    test::TempFolder dir;
    // Has the opening marks of a WAV file but no usable content, so looking at the marks alone
    // would not reject it.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
    for (auto path : { dir / "bad.wav", dir / "missing.wav" }) {
        std::string error;
        EXPECT_FALSE(AudioClip::loadWav(path, &error)) << path;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace engine
