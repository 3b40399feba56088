#include "client/widgets/Rotate.h"

#include "engine/scene/Node.h"

namespace punto {

void Rotate::onStart()
{
    // The local angles are the ones the scene set; the world angles would come back
    // normalised from a quaternion and could swap x and z for an equivalent turn.
    angle = node().localEulerAngles();
}

void Rotate::onFrame(double deltaTime)
{
    angle.y += DegreesPerSecond * static_cast<float>(deltaTime);
    node().setLocalEulerAngles(angle);
}

} // namespace punto
