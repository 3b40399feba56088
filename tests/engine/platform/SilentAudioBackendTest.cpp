/*
 * Runs the silent backend by hand: play gives a voice, and time passes only through advance, so
 * the tests need no device and no waiting. The backend also records each start, which lets a test
 * ask what was played.
 */
#include "engine/platform/SilentAudioBackend.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

AudioClipPtr clipOf(const char* name, double seconds)
{
    // At 1000 samples a second, 0.5 seconds make 500 samples.
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f), 1000);
}

TEST(SilentAudioBackend, SoundPlaysForItsClipLengthOfAdvancedTime)
{
    SilentAudioBackend audio;
    auto voice = audio.play(clipOf("flip", 0.5), 1, Looping::Once);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(audio.isPlaying(voice));
    audio.advance(0.3);
    EXPECT_TRUE(audio.isPlaying(voice));
    audio.advance(0.19);
    EXPECT_TRUE(audio.isPlaying(voice));
    // The time adds up to 0.3 + 0.19 = 0.49, still short of 0.5; this step reaches the length, and
    // that ends the sound.
    audio.advance(0.01);
    EXPECT_FALSE(audio.isPlaying(voice));
}

TEST(SilentAudioBackend, LoopingSoundPlaysUntilStopped)
{
    SilentAudioBackend audio;
    auto voice = audio.play(clipOf("music", 0.1), 0.5f, Looping::Loop);
    // Makes 5 seconds, fifty times the length of the clip.
    for (int i = 0; i < 100; ++i)
        audio.advance(0.05);
    EXPECT_TRUE(audio.isPlaying(voice));
    audio.stop(voice);
    EXPECT_FALSE(audio.isPlaying(voice));
}

TEST(SilentAudioBackend, RecordsStartsAndWhatPlaysNow)
{
    SilentAudioBackend audio;
    auto a = audio.play(clipOf("chip", 0.2), 0.4f, Looping::Once);
    audio.play(clipOf("chip", 0.2), 1, Looping::Once);
    audio.play(clipOf("music", 1), 2.0f, Looping::Loop); // volume clamped to 1
    EXPECT_FALSE(audio.play(nullptr, 1, Looping::Once).valid());
    audio.setVolume(a, 0.1f);

    EXPECT_EQ(audio.startCount("chip"), 2u);
    EXPECT_EQ(audio.startCount("music"), 1u);
    EXPECT_EQ(audio.startCount("other"), 0u);
    EXPECT_FLOAT_EQ(audio.starts()[2].volume, 1.0f);
    EXPECT_EQ(audio.starts()[2].looping, Looping::Loop);
    EXPECT_FLOAT_EQ(audio.volumeOf(a), 0.1f);
    EXPECT_EQ(audio.playing(), (std::vector<std::string> { "chip", "chip", "music" }));

    audio.advance(0.5);
    EXPECT_EQ(audio.playing(), std::vector<std::string> { "music" });
    // A voice that has ended has no volume, which a negative number signals, as 0 would be a valid
    // setting.
    EXPECT_LT(audio.volumeOf(a), 0);
    // An ended or unknown voice can be stopped and set without effect.
    audio.stop(a);
    audio.setVolume({}, 1);
    EXPECT_FALSE(audio.isPlaying({}));
}

} // namespace
} // namespace engine
