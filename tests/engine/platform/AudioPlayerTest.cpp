/*
 * Plays clips through an AudioPlayer on a silent backend whose clock the tests move with
 * advance(). The backend records the starts and lists what is playing, so each test can compare
 * the player's own state with what reached the backend.
 */
#include "engine/platform/AudioPlayer.h"

#include "engine/platform/SilentAudioBackend.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<SilentAudioBackend> audio = std::make_shared<SilentAudioBackend>();
    // 1000 samples at 1000 a second: the clip lasts exactly one second.
    AudioClipPtr second = std::make_shared<AudioClip>("second", std::vector<float>(1000, 0.0f), 1000);
};

TEST_F(AudioPlayerTest, PlayStartsFromTheBeginningEachTime)
{
    AudioPlayer player(second, audio);
    player.play();
    audio->advance(0.8);
    player.play(); // cuts the first start off and begins again
    // 1.6 s after the first start, but only 0.8 s after the second, so the sound must still be
    // running. It ends 0.2 s later.
    audio->advance(0.8);
    EXPECT_TRUE(player.isPlaying());
    audio->advance(0.2);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(audio->startCount("second"), 2u);
    EXPECT_TRUE(audio->playing().empty());
}

TEST_F(AudioPlayerTest, StopEndsTheSoundAndIsHarmlessWhenIdle)
{
    AudioPlayer player(second, audio);
    player.stop();
    player.play();
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(audio->playing().empty());
}

TEST_F(AudioPlayerTest, VolumeAppliesToTheSoundPlayingAndLoopingToTheNextStart)
{
    AudioPlayer player(second, audio);
    player.setVolume(0.5f);
    player.play();
    EXPECT_FLOAT_EQ(audio->starts().back().volume, 0.5f);
    // Volumes above 1 are brought down to 1.
    player.setVolume(1.7f);
    EXPECT_FLOAT_EQ(player.volume(), 1.0f);

    player.setLooping(Looping::Loop);
    // The sound already playing was started without looping, so it still ends after its second.
    // The next start picks the setting up.
    audio->advance(2);
    EXPECT_FALSE(player.isPlaying());
    player.play();
    audio->advance(10);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(audio->starts().back().looping, Looping::Loop);
}

TEST_F(AudioPlayerTest, PlayerWithoutAClipPlaysNothing)
{
    AudioPlayer player(nullptr, audio);
    player.play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(audio->starts().empty());
}

TEST_F(AudioPlayerTest, ChangingTheClipOrDestroyingThePlayerStopsItsSound)
{
    {
        // The inner scope destroys the player while its sound is looping, so the sound can only
        // have ended through the destructor.
        AudioPlayer player(second, audio);
        player.setLooping(Looping::Loop);
        player.play();
        // The old sound loops and would never end by itself; changing the clip has to stop it, and
        // the new clip waits for play().
        player.setClip(std::make_shared<AudioClip>("other", std::vector<float>(10, 0.0f), 1000));
        EXPECT_FALSE(player.isPlaying());
        player.play();
        EXPECT_EQ(audio->playing(), std::vector<std::string> { "other" });
    }
    EXPECT_TRUE(audio->playing().empty());
}

} // namespace
} // namespace engine
