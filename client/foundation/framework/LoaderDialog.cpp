#include "client/foundation/framework/LoaderDialog.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace punto {

namespace {

// Turns the ring about the view axis; the angle is kept within one turn so that a loader left
// open for hours still turns smoothly.
void spin(engine::Image* ring, float degrees)
{
    if (!ring)
        return;
    engine::Node& node = ring->node();
    engine::Vec3 angles = node.localEulerAngles();
    angles.z = std::fmod(angles.z + degrees, 360.0f);
    node.setLocalEulerAngles(angles);
}

} // namespace

LoaderDialog& LoaderDialog::setMessage(std::string msgStr)
{
    if (message)
        message->setText(std::move(msgStr));
    return *this;
}

void LoaderDialog::onFrame(double deltaTime)
{
    float degrees = static_cast<float>(spinSpeed * deltaTime);
    spin(loader1.get(), degrees);
    spin(loader2.get(), -degrees);
    spin(loader3.get(), degrees);
}

} // namespace punto
