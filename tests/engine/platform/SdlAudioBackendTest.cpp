#include "engine/platform/SdlAudioBackend.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// These run SDL_mixer on SDL's dummy driver: real mixing in real time, no sound card needed.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    static AudioClipPtr clip(double seconds)
    {
        return std::make_shared<AudioClip>("beep", std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
    }
};

TEST_F(SdlAudioBackendTest, PlaysAndStops)
{
    auto audio = SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->driver(), "dummy");
    auto voice = audio->play(clip(5), 0.5f, Looping::Once);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(audio->isPlaying(voice));
    audio->setVolume(voice, 0.2f);
    audio->stop(voice);
    EXPECT_FALSE(audio->isPlaying(voice));
}

TEST_F(SdlAudioBackendTest, ShortSoundEndsByItself)
{
    auto audio = SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    auto voice = audio->play(clip(0.05), 1, Looping::Once);
    ASSERT_TRUE(audio->isPlaying(voice));
    // Bounded wait for the mixer thread; the sound is 50 ms long.
    auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
    while (audio->isPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio->isPlaying(voice));
}

TEST_F(SdlAudioBackendTest, EndedVoiceStaysEndedWhenItsChannelIsReused)
{
    auto audio = SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    auto shared = clip(5);
    auto first = audio->play(shared, 1, Looping::Once);
    audio->stop(first);
    auto second = audio->play(shared, 1, Looping::Loop);
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(second.channel, first.channel); // the freed channel is the first free one again
    EXPECT_FALSE(audio->isPlaying(first));
    audio->stop(first); // must not stop the new sound
    EXPECT_TRUE(audio->isPlaying(second));
}

TEST_F(SdlAudioBackendTest, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->driver(), "dummy");
}

} // namespace
} // namespace engine
