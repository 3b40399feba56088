#pragma once

#include "engine/core/Math.h"
#include "engine/core/Tweener.h"

#include <functional>
#include <utility>

namespace engine {

// Arithmetic on the kinds of values a tween can move: numbers, vectors and colours.
namespace tweenmath {
inline float add(float a, float b) { return a + b; }
inline float subtract(float a, float b) { return a - b; }
inline float scale(float a, float s) { return a * s; }
inline Vec2 add(Vec2 a, Vec2 b) { return a + b; }
inline Vec2 subtract(Vec2 a, Vec2 b) { return a - b; }
inline Vec2 scale(Vec2 a, float s) { return a * s; }
inline Vec3 add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 subtract(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 scale(Vec3 a, float s) { return a * s; }
inline Color add(Color a, Color b) { return { a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a }; }
inline Color subtract(Color a, Color b) { return { a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a }; }
inline Color scale(Color a, float s) { return { a.r * s, a.g * s, a.b * s, a.a * s }; }
} // namespace tweenmath

// A tween of a value read and written through two functions. The getter is read once, when
// the tween first runs; the setter is called on every step.
template<typename T>
class ValueTween : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, double duration)
        : Tweener(duration), getter_(std::move(getter)), setter_(std::move(setter)), given_(end)
    {
    }

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    // The way from one value to the other (rotations override it to take the short way).
    virtual T changeBetween(const T& from, const T& to) const { return tweenmath::subtract(to, from); }

    bool startup() override
    {
        if (!getter_ || !setter_)
            return false;
        start_ = getter_();
        end_ = relative_ ? tweenmath::add(start_, given_) : given_;
        change_ = relative_ ? given_ : changeBetween(start_, end_);
        return true;
    }

    void render(int loop, double, double to, bool, Callbacks) override
    {
        // The target may have gone during this very step (a callback destroyed it).
        if (!targetsAlive()) {
            endQuietly();
            return;
        }
        float share = easedShare(to);
        if (loopType() == LoopType::Incremental && loop > 0)
            setter_(tweenmath::add(start_, tweenmath::scale(change_, static_cast<float>(loop) + share)));
        else if (share == 1.0f)
            setter_(end_);
        else if (share == 0.0f)
            setter_(start_);
        else
            setter_(tweenmath::add(start_, tweenmath::scale(change_, share)));
    }

private:
    Getter getter_;
    Setter setter_;
    T given_;
    T start_ {};
    T end_ {};
    T change_ {};
};

} // namespace engine
