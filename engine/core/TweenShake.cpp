#include "engine/core/TweenShake.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

// Beyond this many moves a shake is a blur; the cap keeps a silly vibrato from costing memory.
constexpr int MaxMoves = 1000;

std::mt19937& seedSource()
{
    static std::mt19937 source { std::random_device {}() };
    return source;
}

Vec3 cross(Vec3 a, Vec3 b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

Vec3 clampUnit(Vec3 v)
{
    return { std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -1.0f, 1.0f) };
}

// Draws the directions of the moves. They live in the space of the axes that shake (a shake of
// x and y stays in the xy plane), each roughly opposite the previous one.
class DirectionDrawer {
public:
    DirectionDrawer(Vec3 mask, float randomness, std::mt19937& rng) : mask_(mask), randomness_(randomness), rng_(rng)
    {
        dimensions_ = (mask.x != 0) + (mask.y != 0) + (mask.z != 0);
    }

    int dimensions() const { return dimensions_; }

    Vec3 first()
    {
        return randomUnit();
    }

    Vec3 next(Vec3 previous)
    {
        Vec3 back = previous * -1.0f;
        if (dimensions_ < 2)
            return back;
        std::uniform_real_distribution<float> stray(-randomness_, randomness_);
        float angle = stray(rng_);
        Vec3 axis;
        if (dimensions_ == 2) {
            // Turning about the axis that does not shake keeps the move in the plane.
            axis = { mask_.x == 0 ? 1.0f : 0.0f, mask_.y == 0 ? 1.0f : 0.0f, mask_.z == 0 ? 1.0f : 0.0f };
        } else {
            do
                axis = cross(back, randomUnit());
            while (axis.length() < 1e-3f);
        }
        Vec3 turned = Quaternion::axisAngle(axis, angle).rotate(back) * mask_;
        float length = turned.length();
        return length > 1e-6f ? turned * (1.0f / length) : back;
    }

private:
    Vec3 randomUnit()
    {
        std::normal_distribution<float> normal;
        for (;;) {
            Vec3 v = Vec3 { normal(rng_), normal(rng_), normal(rng_) } * mask_;
            float length = v.length();
            if (length > 1e-3f)
                return v * (1.0f / length);
        }
    }

    Vec3 mask_;
    float randomness_;
    std::mt19937& rng_;
    int dimensions_ = 0;
};

} // namespace

std::uint32_t ShakeTween::nextSeed()
{
    return seedSource()();
}

void ShakeTween::seedShakes(std::uint32_t seed)
{
    seedSource().seed(seed);
}

ShakeTween::ShakeTween(Getter getter, Setter setter, const ShakeSettings& settings, std::uint32_t seed)
    : Tweener(settings.duration), getter_(std::move(getter)), setter_(std::move(setter))
{
    const double length = duration();
    const double wanted = std::max(0, settings.vibrato) * length;
    const int moves = std::clamp(static_cast<int>(wanted), 2, MaxMoves);
    const bool fade = settings.fadeOut == FadeOut::Yes;

    // With fade-out each move takes longer than the one before, as a spring settling down.
    durations_.resize(static_cast<std::size_t>(moves));
    double sum = 0;
    for (int i = 0; i < moves; ++i) {
        durations_[static_cast<std::size_t>(i)] = fade ? (i + 1.0) / moves : 1.0;
        sum += durations_[static_cast<std::size_t>(i)];
    }
    for (auto& d : durations_)
        d = d * length / sum;

    Vec3 strength { std::abs(settings.strength.x), std::abs(settings.strength.y), std::abs(settings.strength.z) };
    Vec3 mask { strength.x > 0 ? 1.0f : 0.0f, strength.y > 0 ? 1.0f : 0.0f, strength.z > 0 ? 1.0f : 0.0f };
    float randomness = std::isfinite(settings.randomness) ? std::clamp(settings.randomness, 0.0f, 180.0f) : 90.0f;

    std::mt19937 rng(seed);
    DirectionDrawer directions(mask, randomness, rng);
    offsets_.assign(static_cast<std::size_t>(moves), Vec3 {});
    if (directions.dimensions() == 0)
        return;
    Vec3 direction = directions.first();
    for (int i = 0; i < moves - 1; ++i) {
        if (i > 0)
            direction = directions.next(direction);
        float size = fade ? 1.0f - static_cast<float>(i) / static_cast<float>(moves) : 1.0f;
        offsets_[static_cast<std::size_t>(i)] = clampUnit(direction) * strength * size;
    }
}

bool ShakeTween::startup()
{
    if (!getter_ || !setter_)
        return false;
    start_ = getter_();
    return true;
}

Vec3 ShakeTween::offsetAt(double time) const
{
    double moveStart = 0;
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        double moveEnd = moveStart + durations_[i];
        if (time < moveEnd || i + 1 == offsets_.size()) {
            double share = durations_[i] > 0 ? (time - moveStart) / durations_[i] : 1.0;
            float eased = ease(static_cast<float>(std::clamp(share, 0.0, 1.0)));
            Vec3 from = i == 0 ? Vec3 {} : offsets_[i - 1];
            return lerp(from, offsets_[i], eased);
        }
        moveStart = moveEnd;
    }
    return {};
}

void ShakeTween::render(int, double, double to, bool, Callbacks)
{
    if (!targetsAlive()) {
        endQuietly();
        return;
    }
    if (to >= duration() || (duration() <= 0 && instantDone()) || to <= 0) {
        // Both ends of the shake are the start value itself, not start plus a rounded zero.
        setter_(start_);
        return;
    }
    setter_(start_ + offsetAt(to));
}

} // namespace engine
