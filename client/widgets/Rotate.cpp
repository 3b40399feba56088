#include "client/widgets/Rotate.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace punto {

namespace {

// The same direction within one turn. A float angle that only grows loses its fraction:
// past 2^17 degrees (about 22 minutes of spin) a frame's step of 1.67 degrees is rounded to
// a multiple of 1/64, and the spin stutters.
float withinOneTurn(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    // A value just below 0 can round up to 360 itself in float.
    auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

void Rotate::onStart()
{
    // The local angles are the ones the scene set; the world angles would come back
    // normalised from a quaternion and could swap x and z for an equivalent turn.
    angle = node().localEulerAngles();
    angle.y = withinOneTurn(angle.y);
}

void Rotate::onFrame(double deltaTime)
{
    angle.y = withinOneTurn(static_cast<double>(angle.y) + DegreesPerSecond * deltaTime);
    node().setLocalEulerAngles(angle);
}

} // namespace punto
