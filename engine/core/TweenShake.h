#pragma once

#include "engine/core/Math.h"
#include "engine/core/Tweener.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class FadeOut { No, Yes };

// What a shake does, in the terms of the usual tweening packages.
struct ShakeSettings {
    double duration = 1;
    // The largest offset on each axis; an axis of 0 does not move.
    Vec3 strength = Vec3::one();
    // Shakes per second: a shake of 0.3 s at 10 makes three moves (at least two, the last of
    // which goes back to the start).
    int vibrato = 10;
    // How far, in degrees (0 to 180), each move's direction may stray from the opposite of the
    // previous one: 0 shakes back and forth along one line, 180 in any direction.
    float randomness = 90;
    // Yes: the moves shrink to nothing and grow longer towards the end.
    FadeOut fadeOut = FadeOut::Yes;
};

// Shakes a Vec3 (a position, scale or rotation) around the value it has when the shake first
// runs, and ends exactly on that value. The moves are drawn when the shake is made; the ease
// applies to each move.
class ShakeTween final : public Tweener {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    ShakeTween(Getter getter, Setter setter, const ShakeSettings& settings, std::uint32_t seed);

    // The offsets from the start, one per move (the last is zero), and how long each move takes.
    const std::vector<Vec3>& offsets() const { return offsets_; }
    const std::vector<double>& moveDurations() const { return durations_; }
    Vec3 startValue() const { return start_; }

    // A seed for the next shake's moves; tests may fix the sequence.
    static std::uint32_t nextSeed();
    static void seedShakes(std::uint32_t seed);

protected:
    bool startup() override;
    void render(int loop, double from, double to, bool entering, Callbacks callbacks) override;

private:
    Vec3 offsetAt(double time) const;

    Getter getter_;
    Setter setter_;
    Vec3 start_ {};
    std::vector<Vec3> offsets_;
    std::vector<double> durations_;
};

} // namespace engine
