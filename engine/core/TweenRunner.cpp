#include "engine/core/TweenRunner.h"

#include "engine/core/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

// A completion that always starts another tween would otherwise keep completeAll going forever.
constexpr int MaxCompleteRounds = 16;

bool runsOnItsOwn(const Tween& tween)
{
    return tween.isActive() && !tween.isNested();
}

} // namespace

TweenRunner::~TweenRunner()
{
    // Handles may outlive the runner; their tweens must not reach back into it.
    for (auto& tween : tweens_)
        tween->runner_ = nullptr;
    for (auto& tween : added_)
        tween->runner_ = nullptr;
}

void TweenRunner::add(std::shared_ptr<Tween> tween)
{
    if (!tween || !tween->isActive() || tween->runner_ == this)
        return;
    if (tween->runner_) {
        spdlog::error("a tween already runs in another runner; ignored");
        return;
    }
    tween->runner_ = this;
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenRunner::step(double deltaTime, double unscaledDeltaTime)
{
    stepping_ = true;
    // Nothing is added to or removed from tweens_ while it is walked: new tweens wait in added_
    // and ended ones are pruned afterwards, so the references stay valid.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        if (runsOnItsOwn(tween))
            tween.advance(deltaTime, unscaledDeltaTime);
    }
    stepping_ = false;
    prune();
}

void TweenRunner::prune()
{
    if (stepping_)
        return;
    // A tween that leaves (it ended, or a sequence took it) forgets the runner, so that its
    // runner() never points at a runner that is gone.
    auto leaves = [](const std::shared_ptr<Tween>& t) {
        if (runsOnItsOwn(*t))
            return false;
        t->runner_ = nullptr;
        return true;
    };
    std::erase_if(tweens_, leaves);
    for (auto& tween : added_)
        if (!leaves(tween))
            tweens_.push_back(std::move(tween));
    added_.clear();
}

std::vector<std::shared_ptr<Tween>> TweenRunner::snapshot() const
{
    std::vector<std::shared_ptr<Tween>> all;
    all.reserve(tweens_.size() + added_.size());
    for (const auto* list : { &tweens_, &added_ })
        for (const auto& tween : *list)
            if (runsOnItsOwn(*tween))
                all.push_back(tween);
    return all;
}

void TweenRunner::completeAll()
{
    for (int round = 0;; ++round) {
        if (round == MaxCompleteRounds) {
            spdlog::warn("completeAll: completions kept starting new tweens; {} rounds run, the rest keep running", MaxCompleteRounds);
            break;
        }
        bool completedAny = false;
        for (auto& tween : snapshot()) {
            if (!runsOnItsOwn(*tween) || (tween->loops() < 0 && tween->duration() > 0))
                continue;
            tween->complete();
            completedAny = true;
        }
        if (!completedAny)
            break;
    }
    prune();
}

void TweenRunner::killAll()
{
    for (auto& tween : snapshot())
        tween->kill();
    prune();
}

std::size_t TweenRunner::killTweensOf(const std::weak_ptr<void>& lifetime, CompleteFirst complete)
{
    std::size_t count = 0;
    for (auto& tween : snapshot()) {
        if (!runsOnItsOwn(*tween) || !tween->isTargetOf(lifetime))
            continue;
        ++count;
        if (complete == CompleteFirst::Yes)
            tween->complete();
        tween->kill();
    }
    prune();
    return count;
}

std::size_t TweenRunner::activeCount() const
{
    auto running = [](const auto& t) { return runsOnItsOwn(*t); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), running) + std::count_if(added_.begin(), added_.end(), running));
}

} // namespace engine
