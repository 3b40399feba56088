#include "engine/core/TweenRunner.h"

#include "engine/core/Tween.h"

#include <algorithm>

namespace engine {

TweenRunner::~TweenRunner() = default;

void TweenRunner::add(std::shared_ptr<Tween> tween)
{
    if (!tween)
        return;
    // Tweens made by a callback during a step start on the next step.
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenRunner::step(double deltaTime, double unscaledDeltaTime)
{
    stepping_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto tween = tweens_[i];
        if (tween->isActive() && !tween->advance(deltaTime, unscaledDeltaTime))
            tween->kill();
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->isActive(); });
    for (auto& tween : added_)
        tweens_.push_back(std::move(tween));
    added_.clear();
}

void TweenRunner::completeAll()
{
    // Completion callbacks may start new tweens; those are completed too, a bounded number of
    // rounds, so that a callback that always starts another cannot loop forever.
    for (int round = 0; round < 16; ++round) {
        auto running = std::move(tweens_);
        tweens_.clear();
        for (auto& tween : added_)
            running.push_back(std::move(tween));
        added_.clear();
        if (running.empty())
            return;
        for (auto& tween : running)
            if (tween->isActive())
                tween->complete();
    }
}

void TweenRunner::killAll()
{
    auto running = std::move(tweens_);
    tweens_.clear();
    for (auto& tween : added_)
        running.push_back(std::move(tween));
    added_.clear();
    for (auto& tween : running)
        tween->kill();
}

std::size_t TweenRunner::activeCount() const
{
    auto active = [](const auto& t) { return t->isActive(); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), active) + std::count_if(added_.begin(), added_.end(), active));
}

} // namespace engine
