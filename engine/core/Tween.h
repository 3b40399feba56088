#pragma once

#include <functional>
#include <memory>

namespace engine {

// The contract between a running tween and the TweenRunner. Concrete tweens (moves, scales,
// rotations, colours, shakes, sequences) derive from it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    // Moves the tween on by the frame's time; returns false once it has finished or was killed.
    virtual bool advance(double deltaTime, double unscaledDeltaTime) = 0;
    // Jumps to the end and runs the completion callbacks (once).
    virtual void complete() = 0;
    // Stops where it is; no callbacks run.
    virtual void kill() = 0;
    virtual bool isActive() const = 0;
};

} // namespace engine
