/*
 * Guards the switch to relative ends and turns loop time into an eased share.
 */
#include "engine/core/Tweener.h"

#include <spdlog/spdlog.h>

namespace engine {

void Tweener::setRelative()
{
    if (hasStarted()) {
        spdlog::warn("setRelative on a tween that has already started; ignored");
        return;
    }
    relative_ = true;
}

float Tweener::easedShare(double to) const
{
    // Dividing by a zero duration is avoided here.
    if (duration() <= 0)
        return instantDone() ? 1.0f : 0.0f;
    return ease(static_cast<float>(to / duration()));
}

} // namespace engine
