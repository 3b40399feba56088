#pragma once

#include "engine/core/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// A time line of tweens and callbacks that plays as one tween. Each tween sits at a start
// time; the sequence drives it from there (the tween leaves its runner), so that it captures
// its start value only when the sequence reaches it. Callbacks run when the play head passes
// their time, in either direction.
//
// The sequence ends quietly as soon as the target of any of its tweens is destroyed: the rest
// of the time line (callbacks included) belongs to what is gone. Its default ease is linear and
// applies to the whole time line.
class SequenceTween final : public Tween {
public:
    SequenceTween();

    // Places a tween at a time of the sequence; its delay becomes a gap before it.
    bool insert(double at, const std::shared_ptr<Tween>& tween);
    void insertCallback(double at, Callback callback);
    // Moves everything placed so far later by that many seconds.
    void shift(double seconds);
    // Lengthens the sequence to at least that many seconds.
    void extendTo(double seconds);

    // The start of the tween placed last (join places the next tween there).
    double lastInsertTime() const { return lastInsertTime_; }
    std::size_t elementCount() const { return elements_.size(); }

    bool targetsAlive() const override;

protected:
    bool startup() override { return true; }
    void render(int loop, double from, double to, bool entering, Callbacks callbacks) override;
    void rewind() override;
    void release() override;

private:
    struct Element {
        double start = 0;
        std::shared_ptr<Tween> tween; // or else a callback
        Callback callback;
    };

    bool canChange(const char* what) const;
    double timeOnLine(double loopTime) const;
    void renderForward(double from, double to, bool entering, Callbacks callbacks);
    void renderBackward(double from, double to, Callbacks callbacks);
    bool driveChild(Element& element, double to, Callbacks callbacks);

    std::vector<Element> elements_;
    double lastInsertTime_ = 0;
};

} // namespace engine
