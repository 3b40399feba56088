#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Key.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// One input event, in canvas coordinates (origin at the canvas centre, y upward).
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    int pointer = 0; // 0 is the mouse or the first finger
    Vec2 position;
    Vec2 scroll;
    Key key = Key::Unknown;
    KeyModifiers modifiers;
    std::string text;
};

// The one way input enters the UI: the window's SDL events and the tests fill the same queue,
// and the event system empties it at the start of each frame. Safe to fill from any thread.
class InputQueue {
public:
    void pushPointerDown(float x, float y, int pointer = 0);
    void pushPointerUp(float x, float y, int pointer = 0);
    void pushPointerMove(float x, float y, int pointer = 0);
    // A wheel or two-finger scroll over a point; positive dy scrolls up.
    void pushScroll(float x, float y, float dx, float dy);
    // A key press (and its release with pushKeyUp).
    void pushKey(Key key, KeyModifiers modifiers = {});
    void pushKeyUp(Key key, KeyModifiers modifiers = {});
    // Typed text, as UTF-8.
    void pushText(std::string text);
    void push(InputEvent event);

    // Takes every event queued so far, in order.
    std::vector<InputEvent> take();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<InputEvent> events_;
};

} // namespace engine
