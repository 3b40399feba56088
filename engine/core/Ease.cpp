/*
 * Turns a share of time into a share of movement with one closed formula per curve. evaluateEase
 * settles both ends first, so the formulas only see values strictly between 0 and 1; the bounce
 * and elastic shapes come from helpers. The InOut curves squeeze an In shape into the first half
 * and an Out shape into the second, meeting at 0.5.
 */
#include "engine/core/Ease.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {

// Four arcs of one parabola, each moved to its own centre. As n is d squared, the first reaches 1
// at t = 1/d. The second is lowest at 1.5/d with 0.75 and is back at 1 by 2/d, since n * (0.5/d)^2
// = 0.25. Changing one constant alone breaks these joins.
float outBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic curves as Penner wrote them: a sine whose amplitude grows (In) or dies out (Out).
float inElastic(float t, float amplitude, float period)
{
    // An amplitude below 1 would put 1/a outside the domain of asin. The shift s makes the sine
    // equal 1/a at the end, so that a times it lands on 1.
    float a = amplitude < 1 ? 1 : amplitude;
    float s = period / (2 * Pi) * std::asin(1 / a);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * Pi) / period));
}

float outElastic(float t, float amplitude, float period)
{
    float a = amplitude < 1 ? 1 : amplitude;
    float s = period / (2 * Pi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * Pi) / period) + 1;
}

} // namespace

float evaluateEase(Ease ease, float t, float overshoot, float period)
{
    // Written as a negation so that NaN also gives 0. The early returns keep the ends exact:
    // InExpo's formula would give about 0.001 at 0.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        // u runs from -1 to 0 over the second half, so the curve starts at 0.5 * -1 + 1 = 0.5,
        // where the first half stopped.
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f)
            return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1;
        return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f)
            return 16 * t * t * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo:
        return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
        float u = t - 1;
        return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f)
            return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic:
        // The period is a divisor in the helper, so 0 must be replaced before the call.
        return inElastic(t, overshoot, period > 0 ? period : 0.3f);
    case Ease::OutElastic:
        return outElastic(t, overshoot, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: {
        float p = period > 0 ? period : 0.45f;
        return t < 0.5f ? 0.5f * inElastic(2 * t, overshoot, p) : 0.5f * outElastic(2 * t - 1, overshoot, p) + 0.5f;
    }
    case Ease::InBack:
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, which would halve the overshoot too; the larger k keeps it
        // near 10 % for the default s.
        float k = s * 1.525f;
        if (t < 0.5f) {
            float u = 2 * t;
            return 0.5f * (u * u * ((k + 1) * u - k));
        }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::InBounce:
        // The Out curve turned round in both time and value, so the small bounces come first.
        return 1 - outBounce(1 - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1 - outBounce(1 - 2 * t)) : 0.5f * outBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value that is no named ease, which then moves linearly.
    return t;
}

} // namespace engine
