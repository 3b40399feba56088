/*
 * Synthesises the game's sounds and measures the raw samples, so no audio device is involved.
 * Effects and the background music are held to different rules: an effect must be short and end
 * quietly, the music must be long enough to loop and join up with itself. Identity is checked too,
 * by samples for fresh clips and by handle for shared ones.
 */
#include "client/foundation/sound/SoundClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace punto {
namespace {

TEST(SoundClips, EveryClipIsARealShortSound)
{
    std::set<std::string> names;
    for (SoundClip id : AllSoundClips) {
        auto clip = SoundClips::synthesise(id);
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->name(), SoundClips::name(id));
        names.insert(clip->name());

        double seconds = clip->lengthSeconds();
        if (id == SoundClip::BackgroundMusic) {
            EXPECT_GT(seconds, 8.0); // a few bars, looped
            EXPECT_LT(seconds, 30.0);
        } else {
            EXPECT_GT(seconds, 0.05);
            EXPECT_LT(seconds, 2.5);
        }

        float peak = 0;
        double energy = 0;
        for (std::size_t i = 0; i < clip->samples().size(); ++i) {
            const float s = clip->sample(i);
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        // Audible, never clipping, and not a lone click.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // Root mean square catches what the peak misses: one sample of 1.0 among 20,000 silent
        // ones gives about 0.007 and fails.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples().size())), 0.01);
    }
    // The set drops repeats, so two clips sharing a name would leave it smaller than the list.
    EXPECT_EQ(names.size(), AllSoundClips.size());
}

TEST(SoundClips, EffectsFadeOutAndTheMusicLoopsWithoutAJump)
{
    for (SoundClip id : AllSoundClips) {
        auto clip = SoundClips::synthesise(id);
        SCOPED_TRACE(clip->name());
        const std::size_t count = clip->samples().size();
        if (id == SoundClip::BackgroundMusic) {
            // The loop point joins the end to the start: no step bigger than the music's own.
            float largestStep = 0;
            for (std::size_t i = 1; i < count; ++i)
                largestStep = std::max(largestStep, std::abs(clip->sample(i) - clip->sample(i - 1)));
            EXPECT_LE(std::abs(clip->sample(0) - clip->sample(count - 1)), largestStep);
        } else {
            // The last few milliseconds are near silence: no click when the sound ends.
            float tail = 0;
            // The count is unsigned, so a clip needs at least 100 samples here or the start index
            // would wrap round.
            for (std::size_t i = count - 100; i < count; ++i)
                tail = std::max(tail, std::abs(clip->sample(i)));
            EXPECT_LT(tail, 0.1f);
        }
    }
}

TEST(SoundClips, SameSoundEveryRunAndSharedOnceMade)
{
    auto a = SoundClips::synthesise(SoundClip::WinningCoin);
    auto b = SoundClips::synthesise(SoundClip::WinningCoin);
    // Contents are compared here, while the next line compares what get returns, which must be the
    // same shared clip.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_EQ(SoundClips::get(SoundClip::CardFlip), SoundClips::get(SoundClip::CardFlip));
    EXPECT_NE(SoundClips::synthesise(SoundClip::PlayerWin)->samples(), SoundClips::synthesise(SoundClip::BankerWin)->samples());
}

} // namespace
} // namespace punto
