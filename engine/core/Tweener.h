#pragma once

#include "engine/core/Tween.h"

namespace engine {

// A tween of one value of one target (a position, a scale, a colour...), as opposed to a
// sequence of tweens. Its default ease is out-quad.
class Tweener : public Tween {
public:
    // The end given is an offset from the start value rather than a place. Only before the
    // tween has started.
    void setRelative();
    bool isRelative() const { return relative_; }

protected:
    explicit Tweener(double duration) : Tween(duration, Ease::OutQuad) { }

    // The eased share of the way at `to` seconds into a loop.
    float easedShare(double to) const;

    bool relative_ = false;
};

} // namespace engine
