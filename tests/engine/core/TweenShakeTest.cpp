#include "engine/core/TweenFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

struct ShakeCase {
    const char* name;
    Vec3 start;
    ShakeSettings settings;
};

class Shakes : public ::testing::TestWithParam<ShakeCase> { };

float axis(Vec3 v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

} // namespace

TEST_P(Shakes, StayWithinTheirStrengthAndEndExactlyAtTheStart)
{
    const auto& c = GetParam();
    TweenRunner runner;
    Vec3 value = c.start;
    bool completed = false;
    tween::shake(runner, [&] { return value; }, [&](const Vec3& v) { value = v; }, c.settings).onComplete([&] { completed = true; });
    Vec3 largest {};
    int frames = 0;
    // The limit keeps a shake that never completes from hanging the test; the longest case needs
    // 120 frames.
    while (!completed && frames < 1000) {
        runner.step(1.0 / 60.0, 1.0 / 60.0);
        ++frames;
        for (int i = 0; i < 3; ++i) {
            float offset = std::abs(axis(value, i) - axis(c.start, i));
            // The slack covers float rounding, since the offset is found by subtracting the start
            // from a value that already includes it.
            EXPECT_LE(offset, std::abs(axis(c.settings.strength, i)) + 1e-5f) << "axis " << i << " at frame " << frames;
            // A reference to the matching component, so that the maximum is written back into
            // `largest`.
            float& most = i == 0 ? largest.x : i == 1 ? largest.y : largest.z;
            most = std::max(most, offset);
        }
    }
    EXPECT_TRUE(completed);
    // Rounded rather than cut, so a product just below a whole number does not lose a frame: 0.3 s
    // gives 18.
    EXPECT_EQ(frames, static_cast<int>(std::lround(c.settings.duration * 60)));
    EXPECT_EQ(value, c.start);
    for (int i = 0; i < 3; ++i) {
        if (axis(c.settings.strength, i) == 0)
            EXPECT_EQ(axis(largest, i), 0) << "axis " << i << " has no strength and must stay still";
        else
            EXPECT_GT(axis(largest, i), 0) << "axis " << i << " never moved";
    }
}

// The settings are duration, strength, vibrato, randomness and fade-out, in that order. GoogleTest
// needs the names from the lambda to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Settings, Shakes,
    ::testing::Values(
        ShakeCase { "DialogClose", Vec3::one(), { 0.3, Vec3::all(0.2f), 10, 90, FadeOut::Yes } },
        ShakeCase { "FlatWideRandom", { 3, -2, 5 }, { 1.0, { 5, 2, 0 }, 20, 180, FadeOut::No } },
        ShakeCase { "OneAxisNoRandomness", {}, { 0.5, { 0, 0, 30 }, 10, 0, FadeOut::Yes } },
        ShakeCase { "SlowVibrato", { 1, 2, 3 }, { 2.0, { 1, 1, 1 }, 1, 45, FadeOut::No } },
        ShakeCase { "OutOfRangeRandomness", {}, { 0.5, { 1, 1, 0 }, 12, 720, FadeOut::Yes } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Shake, VibratoIsShakesPerSecondWithAtLeastTwoMovesTheLastBackToTheStart)
{
    auto moves = [](double duration, int vibrato) {
        ShakeTween shake([] { return Vec3 {}; }, [](const Vec3&) {}, { duration, Vec3::one(), vibrato, 90, FadeOut::Yes }, 1);
        EXPECT_EQ(shake.offsets().back(), Vec3 {});
        double total = 0;
        for (double d : shake.moveDurations())
            total += d;
        EXPECT_NEAR(total, duration, 1e-9);
        return shake.offsets().size();
    };
    // The count is duration times vibrato, but at least two: 0.3 * 10 gives 3, while 0.1 * 10
    // gives 1 and is raised to 2, as is a vibrato of 0.
    EXPECT_EQ(moves(0.3, 10), 3u);
    EXPECT_EQ(moves(1.0, 10), 10u);
    EXPECT_EQ(moves(0.1, 10), 2u);
    EXPECT_EQ(moves(1.0, 0), 2u);
}

TEST(Shake, FadeOutShrinksTheMovesAndSlowsThemDown)
{
    ShakeTween shake([] { return Vec3 {}; }, [](const Vec3&) {}, { 1.0, Vec3::all(1), 10, 90, FadeOut::Yes }, 7);
    const auto& durations = shake.moveDurations();
    for (std::size_t i = 1; i < durations.size(); ++i)
        EXPECT_GT(durations[i], durations[i - 1]);
    // Each move's direction is a unit vector; the fade scales it down move by move.
    const auto& offsets = shake.offsets();
    // The last offset is left out because it is the return to the start, with length 0. With ten
    // moves the lengths go 1.0, 0.9 and so on down to 0.2.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i].length(), 1.0f - static_cast<float>(i) / 10.0f, 1e-4f);
}

TEST(Shake, WithoutRandomnessItShakesBackAndForthAlongOneLine)
{
    ShakeTween shake([] { return Vec3 {}; }, [](const Vec3&) {}, { 1.0, Vec3::all(1), 8, 0, FadeOut::No }, 42);
    const auto& offsets = shake.offsets();
    Vec3 first = offsets[0];
    // Odd moves mirror the first and even ones repeat it. Without fade-out the length stays the
    // same, so the components can be compared directly.
    for (std::size_t i = 1; i + 1 < offsets.size(); ++i) {
        Vec3 o = offsets[i];
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(o.x, sign * first.x, 1e-4f);
        EXPECT_NEAR(o.y, sign * first.y, 1e-4f);
        EXPECT_NEAR(o.z, sign * first.z, 1e-4f);
    }
}

TEST(Shake, TheSameSeedDrawsTheSameMoves)
{
    ShakeSettings settings { 0.5, { 2, 1, 0 }, 20, 90, FadeOut::Yes };
    ShakeTween one([] { return Vec3 {}; }, [](const Vec3&) {}, settings, 99);
    ShakeTween two([] { return Vec3 {}; }, [](const Vec3&) {}, settings, 99);
    // A neighbouring seed is enough to change the moves.
    ShakeTween other([] { return Vec3 {}; }, [](const Vec3&) {}, settings, 100);
    EXPECT_EQ(one.offsets(), two.offsets());
    EXPECT_NE(one.offsets(), other.offsets());
}
