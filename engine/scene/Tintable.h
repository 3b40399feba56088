#pragma once

#include "engine/core/Math.h"

namespace engine {

// A component whose drawing is tinted by a colour: the UI's images and texts implement it, and
// the colour and fade tweens (tween::color, tween::fade) work on any component that does.
// The alpha of the tint is the graphic's opacity.
class Tintable {
public:
    virtual Color tint() const = 0;
    virtual void setTint(Color color) = 0;

protected:
    Tintable() = default;
    Tintable(const Tintable&) = default;
    Tintable& operator=(const Tintable&) = default;
    ~Tintable() = default;
};

} // namespace engine
