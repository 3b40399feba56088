/*
 * Refills by the time passed since the last call, then spends one token per allowed message.
 */
#pragma once

#include <algorithm>
#include <chrono>

namespace realtime {

// A token bucket: `burst` messages at once, `perSecond` sustained.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}

    bool allow(Clock::time_point now)
    {
        if (started_) {
            double elapsed = std::chrono::duration<double>(now - last_).count();
            // At 10 per second and burst 20, 0.25 s adds 2.5 tokens, capped at 20.
            tokens_ = std::min(burst_, tokens_ + elapsed * perSecond_);
        }
        started_ = true;
        // Moved on refusal too, so no interval is credited twice.
        last_ = now;
        if (tokens_ < 1.0)
            return false;
        tokens_ -= 1.0;
        return true;
    }

private:
    double perSecond_;
    double burst_;
    double tokens_;
    bool started_ = false;
    Clock::time_point last_{};
};

} // namespace realtime
