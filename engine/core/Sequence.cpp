/*
 * Builds a time line by chained calls, each returning the handle itself and leaving an empty
 * handle untouched. The methods here work out where something goes, from the sequence's present
 * length and last insert time, and SequenceTween checks and stores it. The order of calls
 * therefore matters: append() uses the end as it stands at that moment.
 */
#include "engine/core/Sequence.h"

#include "engine/core/TweenRunner.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceTween> sequence) : TweenOptions<Sequence>(std::move(sequence)) { }

SequenceTween* Sequence::sequence() const
{
    // Only a SequenceTween is ever stored here (see the constructor).
    return static_cast<SequenceTween*>(tween_.get());
}

Sequence& Sequence::append(const TweenControl& tween)
{
    if (auto* s = sequence())
        s->insert(s->duration(), tween.tween());
    return *this;
}

Sequence& Sequence::join(const TweenControl& tween)
{
    if (auto* s = sequence())
        s->insert(s->lastInsertTime(), tween.tween());
    return *this;
}

Sequence& Sequence::prepend(const TweenControl& tween)
{
    auto* s = sequence();
    const auto& t = tween.tween();
    // insert() deals with the cases that cannot shift, including the refusal of a started
    // sequence.
    if (!s || !t || s->hasStarted())
        return insert(0, tween);
    // Shifting comes first, or the new tween would move as well. A tween with a delay of 0.5 and a
    // length of 1 moves the rest by 1.5.
    s->shift(t->delay() + t->fullDuration());
    s->insert(0, t);
    return *this;
}

Sequence& Sequence::insert(double atSeconds, const TweenControl& tween)
{
    if (auto* s = sequence())
        s->insert(atSeconds, tween.tween());
    return *this;
}

Sequence& Sequence::appendInterval(double seconds)
{
    if (auto* s = sequence(); s && std::isfinite(seconds) && seconds > 0) {
        if (s->hasStarted())
            spdlog::warn("cannot lengthen a sequence that has already started; ignored");
        else
            s->extendTo(s->duration() + seconds);
    }
    return *this;
}

Sequence& Sequence::prependInterval(double seconds)
{
    if (auto* s = sequence())
        s->shift(seconds);
    return *this;
}

Sequence& Sequence::appendCallback(Tween::Callback callback)
{
    if (auto* s = sequence())
        s->insertCallback(s->duration(), std::move(callback));
    return *this;
}

Sequence& Sequence::prependCallback(Tween::Callback callback)
{
    // Placed at time 0 without shifting, since a callback takes up no time.
    if (auto* s = sequence())
        s->insertCallback(0, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(double atSeconds, Tween::Callback callback)
{
    if (auto* s = sequence())
        s->insertCallback(atSeconds, std::move(callback));
    return *this;
}

namespace tween {

Sequence sequence()
{
    return Sequence(std::make_shared<SequenceTween>());
}

Sequence sequence(TweenRunner& runner)
{
    auto made = std::make_shared<SequenceTween>();
    // With a runner set before anything is inserted, insert() does not adopt that of the first
    // tween.
    runner.add(made);
    return Sequence(std::move(made));
}

} // namespace tween

} // namespace engine
