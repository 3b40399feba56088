#pragma once

#include "engine/core/Math.h"
#include "engine/core/TweenValue.h"

namespace engine {

enum class RotateMode {
    Shortest,  // each axis turns the short way to the end angle, never more than 180 degrees
    Beyond360, // the angles move as numbers: 0 to 720 is two full turns
};

// A tween of Euler angles (degrees). In Shortest mode each axis takes the short way round, so
// 0 to 350 turns back by 10 degrees; the angles read back at the end are the ones asked for.
class RotationTween final : public ValueTween<Vec3> {
public:
    RotationTween(Getter getter, Setter setter, Vec3 end, double duration, RotateMode mode)
        : ValueTween<Vec3>(std::move(getter), std::move(setter), end, duration), mode_(mode)
    {
    }

    RotateMode mode() const { return mode_; }

protected:
    Vec3 changeBetween(const Vec3& from, const Vec3& to) const override
    {
        if (mode_ == RotateMode::Beyond360)
            return to - from;
        return { deltaAngle(from.x, to.x), deltaAngle(from.y, to.y), deltaAngle(from.z, to.z) };
    }

private:
    RotateMode mode_;
};

} // namespace engine
