#pragma once

#include <cstdint>

namespace engine {

// The time of the frame being run. Scaled time follows timeScale; real time ignores it.
// Nothing in the scene reads the wall clock: the frame loop (or a test) feeds the clock.
class Clock {
public:
    void advance(double realSeconds)
    {
        unscaledDelta_ = realSeconds;
        delta_ = realSeconds * timeScale_;
        time_ += delta_;
        realTime_ += realSeconds;
        ++frame_;
    }

    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    std::uint64_t frame() const { return frame_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frame_ = 0;
};

} // namespace engine
