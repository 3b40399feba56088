#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Tween;

enum class CompleteFirst { No, Yes };

// Steps every running tween once a frame. Tweens are shared: the runner keeps them alive while
// they run, and callers may keep a handle to kill or complete one. A tween that joins a
// sequence leaves the runner; the sequence drives it.
class TweenRunner {
public:
    TweenRunner() = default;
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void add(std::shared_ptr<Tween> tween);
    // Advances by the frame's scaled and real time (a tween may ignore the time scale).
    // Tweens made by a callback during the step start on the next one.
    void step(double deltaTime, double unscaledDeltaTime);

    // Jumps every running tween to its end, running completion callbacks. Tweens that those
    // callbacks start are completed too, for a bounded number of rounds. Tweens with infinite
    // loops have no end and keep running.
    void completeAll();
    // Stops every running tween where it is; no completion callback runs (onKill does).
    void killAll();
    // Kills (or completes) the running tweens that animate, or are linked to, the object with
    // this lifetime token. Returns how many there were.
    std::size_t killTweensOf(const std::weak_ptr<void>& lifetime, CompleteFirst complete = CompleteFirst::No);

    // Running tweens, not counting those inside sequences.
    std::size_t activeCount() const;

private:
    std::vector<std::shared_ptr<Tween>> snapshot() const;
    void prune();

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
    bool stepping_ = false;
};

} // namespace engine
