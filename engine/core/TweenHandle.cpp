/*
 * Passes setRelative on to tweens that are a Tweener; an empty or ended handle is returned
 * unchanged, without a warning.
 */
#include "engine/core/TweenHandle.h"

#include "engine/core/Tweener.h"

#include <spdlog/spdlog.h>

namespace engine {

TweenHandle& TweenHandle::setRelative()
{
    if (!isActive())
        return *this;
    if (auto* tweener = dynamic_cast<Tweener*>(tween_.get()))
        tweener->setRelative();
    else
        spdlog::warn("setRelative applies to tweens of a value, not to sequences or calls; ignored");
    return *this;
}

} // namespace engine
