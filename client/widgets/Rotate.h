#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace punto {

// A steady spin about the vertical (y) axis at 100 degrees a second, seen as the element
// narrowing and widening. The angles start from the element's own on its first frame, so the
// x and z angles the scene gave it stay as they were.
class Rotate : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 100.0f;

    // The element's Euler angles in degrees, as this component sets them each frame. The y
    // angle is kept within one turn, [0, 360).
    engine::Vec3 angle {};

    void onStart() override;
    void onFrame(double deltaTime) override;
};

} // namespace punto
