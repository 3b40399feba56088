#pragma once

#include <memory>
#include <vector>

namespace engine {

class Tween;

// Steps every running tween once a frame. Tweens are shared: the runner keeps them alive while
// they run, and callers may keep a handle to kill or complete one.
class TweenRunner {
public:
    TweenRunner() = default;
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void add(std::shared_ptr<Tween> tween);
    // Advances by the frame's scaled and real time (a tween may ignore the time scale).
    void step(double deltaTime, double unscaledDeltaTime);

    // Jumps every running tween to its end, running completion callbacks.
    void completeAll();
    // Stops every running tween where it is, with no callbacks.
    void killAll();

    std::size_t activeCount() const;

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool stepping_ = false;
};

} // namespace engine
