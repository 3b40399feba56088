#pragma once

#include "engine/scene/Component.h"

namespace punto {

// The lobby's art is painted in code when its screen is first built, which held up the first
// lobby frame after a sign-in by tens of milliseconds. The splash waits a full second before it
// does anything, so this paints that art then: shortly after the start it builds the lobby's
// layout once on an object outside the scene and throws the object away; the painted pictures
// stay in the picture store, where the real lobby finds them.
class ArtWarmUp : public engine::Component {
public:
    // Late enough that the splash has drawn its first frames, early in its idle second. Both
    // count: the first frame's step can be long on its own (it covers the scene's building).
    static constexpr double DelaySeconds = 0.2;
    static constexpr int DelayFrames = 6;

    void onFrame(double deltaTime) override;

    bool done() const { return done_; }

private:
    double waited_ = 0;
    int frames_ = 0;
    bool done_ = false;
};

} // namespace punto
