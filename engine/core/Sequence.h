#pragma once

#include "engine/core/SequenceTween.h"
#include "engine/core/TweenHandle.h"

#include <memory>

namespace engine {

class TweenRunner;

// A handle to a sequence: tweens and callbacks on one time line, played as one tween.
//
//     auto seq = tween::sequence();
//     seq.append(tween::move(card, target, 0.6));
//     seq.join(tween::scale(card, Vec3::one(), 0.6)); // at the same time as the move
//     seq.appendInterval(0.2);
//     seq.appendCallback([&] { flip(card); });
//
// The sequence is built before it first runs; it plays in the runner of the first tween added
// (or the one it was made in). Tweens added to it leave their runner and may no longer be
// killed or completed on their own: the sequence drives them.
class Sequence final : public TweenOptions<Sequence> {
public:
    // An empty handle; see tween::sequence() for a real one.
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceTween> sequence);

    // At the end of the time line.
    Sequence& append(const TweenControl& tween);
    // At the same start as the tween added last.
    Sequence& join(const TweenControl& tween);
    // At the start, moving everything else later by its length.
    Sequence& prepend(const TweenControl& tween);
    // At a time of the time line, in seconds; it may overlap others.
    Sequence& insert(double atSeconds, const TweenControl& tween);
    Sequence& appendInterval(double seconds);
    Sequence& prependInterval(double seconds);
    Sequence& appendCallback(Tween::Callback callback);
    Sequence& prependCallback(Tween::Callback callback);
    Sequence& insertCallback(double atSeconds, Tween::Callback callback);

private:
    SequenceTween* sequence() const;
};

namespace tween {

// A sequence that plays in the runner of the first tween added to it.
Sequence sequence();
// A sequence that plays in this runner, whatever is added.
Sequence sequence(TweenRunner& runner);

} // namespace tween

} // namespace engine
