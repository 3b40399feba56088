#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Key.h"

#include <string_view>

namespace engine {

class Node;

// What a pointer handler hears about a pointer (canvas coordinates).
struct PointerEvent {
    int pointer = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;       // movement since the last event of this pointer
    Vec2 scrollDelta; // for scroll events
    Node* hit = nullptr;     // the topmost object under the pointer
    Node* pressed = nullptr; // the object that took the press
};

// Interfaces a component implements to hear pointer and key events. The event system looks for
// the handler from the object under the pointer upward through its parents, and only active,
// enabled components hear anything.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

// A click: the pointer went down and came up over the same object without dragging it away.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& event) = 0;
};

// An object that can be the event system's selected object.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() { }
    virtual void onDeselect() { }
    // A control that is not interactable is not selected by a press.
    virtual bool canBeSelected() const { return true; }
};

// Typing goes to the selected object when it implements this (input fields).
class TextInputHandler {
public:
    virtual ~TextInputHandler() = default;
    virtual void onTextInput(std::string_view text) = 0;
    virtual void onKeyDown(Key key, KeyModifiers modifiers) = 0;
};

} // namespace engine
