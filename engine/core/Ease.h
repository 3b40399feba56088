#pragma once

#include <functional>

namespace engine {

// Easing curves: each maps the share of a tween's time that has passed (0 to 1) to the share
// of the way it has moved. Every curve starts at exactly 0 and ends at exactly 1, so a tween
// lands on its end value whatever its ease. The names and shapes are the usual ones (Penner's).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A curve of one's own: takes and returns a share from 0 to 1.
using EaseFunction = std::function<float(float)>;

// How far the Back curves go past their end (1.70158 overshoots by about 10 %).
constexpr float DefaultOvershoot = 1.70158f;

// Evaluates a curve at t (clamped to 0..1). `overshoot` shapes the Back curves and is the
// amplitude of the Elastic ones (values below 1 count as 1); `period` is the Elastic period,
// 0 for the usual 0.3 (0.45 for InOutElastic).
float evaluateEase(Ease ease, float t, float overshoot = DefaultOvershoot, float period = 0);

} // namespace engine
