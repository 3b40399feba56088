/*
 * Checks the easing curves by value: one parameterised test runs over a table of curves, and a
 * separate one varies the overshoot of the back curve. For each curve in the table it looks at
 * both ends, a point beyond each end and the midpoint, the last against a number from the table.
 */
#include "engine/core/Ease.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct EaseCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char* name;
    Ease ease;
    float atHalf; // the value at t = 0.5
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> { };

} // namespace

TEST_P(EaseCurves, StartAtZeroEndAtOneAndPassTheirMidpoint)
{
    const auto& c = GetParam();
    // The ends are compared exactly, since a curve ending at 0.9999 would leave a value short of
    // its target.
    EXPECT_EQ(evaluateEase(c.ease, 0), 0.0f);
    EXPECT_EQ(evaluateEase(c.ease, 1), 1.0f);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.0f);
    // The table rounds to five decimals, so the midpoint needs a small tolerance.
    EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.atHalf, 1e-4f);
}

// The power curves can be checked by hand: InQuad is 0.5 * 0.5 = 0.25 and OutQuad its mirror, 1 -
// 0.25 = 0.75. InBack, OutBack and InElastic leave the range 0 to 1 on the way, so results between
// the ends must not be clamped. The elastic pair is no mirror: -0.05288 and 0.97837 do not add up
// to 1.
INSTANTIATE_TEST_SUITE_P(All, EaseCurves,
    ::testing::Values(
        EaseCase { "Linear", Ease::Linear, 0.5f },
        EaseCase { "InSine", Ease::InSine, 0.29289f },
        EaseCase { "OutSine", Ease::OutSine, 0.70711f },
        EaseCase { "InOutSine", Ease::InOutSine, 0.5f },
        EaseCase { "InQuad", Ease::InQuad, 0.25f },
        EaseCase { "OutQuad", Ease::OutQuad, 0.75f },
        EaseCase { "InOutQuad", Ease::InOutQuad, 0.5f },
        EaseCase { "InCubic", Ease::InCubic, 0.125f },
        EaseCase { "OutCubic", Ease::OutCubic, 0.875f },
        EaseCase { "InOutCubic", Ease::InOutCubic, 0.5f },
        EaseCase { "InQuart", Ease::InQuart, 0.0625f },
        EaseCase { "OutQuart", Ease::OutQuart, 0.9375f },
        EaseCase { "InOutQuart", Ease::InOutQuart, 0.5f },
        EaseCase { "InQuint", Ease::InQuint, 0.03125f },
        EaseCase { "OutQuint", Ease::OutQuint, 0.96875f },
        EaseCase { "InOutQuint", Ease::InOutQuint, 0.5f },
        EaseCase { "InExpo", Ease::InExpo, 0.03125f },
        EaseCase { "OutExpo", Ease::OutExpo, 0.96875f },
        EaseCase { "InOutExpo", Ease::InOutExpo, 0.5f },
        EaseCase { "InCirc", Ease::InCirc, 0.13397f },
        EaseCase { "OutCirc", Ease::OutCirc, 0.86603f },
        EaseCase { "InOutCirc", Ease::InOutCirc, 0.5f },
        EaseCase { "InElastic", Ease::InElastic, -0.05288f },
        EaseCase { "OutElastic", Ease::OutElastic, 0.97837f },
        EaseCase { "InOutElastic", Ease::InOutElastic, 0.5f },
        EaseCase { "InBack", Ease::InBack, -0.08770f },
        EaseCase { "OutBack", Ease::OutBack, 1.08770f },
        EaseCase { "InOutBack", Ease::InOutBack, 0.5f },
        EaseCase { "InBounce", Ease::InBounce, 0.23438f },
        EaseCase { "OutBounce", Ease::OutBounce, 0.76563f },
        EaseCase { "InOutBounce", Ease::InOutBounce, 0.5f }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Ease, TheOvershootShapesTheBackCurves)
{
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutBack, 0.5f, 0), 0.875f); // no overshoot: out-cubic
    // By the usual back formula the midpoint is 0.875 + 0.125 * overshoot, so 3 gives 1.25, above
    // the 1.0877 of the default.
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.5f, 3), evaluateEase(Ease::OutBack, 0.5f));
}
