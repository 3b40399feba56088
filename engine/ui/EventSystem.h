#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputQueue.h"
#include "engine/ui/PointerHandlers.h"

#include <map>
#include <set>
#include <string>

namespace engine {

// Turns the input queue into UI events, once a frame, on the scene's Early frame hook (before
// any component's onFrame, so screens see this frame's presses and keys in their onFrame).
// It brings the layouts up to date first, so presses land where things are drawn.
//
// Pointers: a press goes to the nearest pointer-down handler at or above the topmost object
// under the pointer and makes the nearest selectable there the selected object (a press on
// nothing selectable clears the selection). A release sends pointer-up to the pressed object
// and a click when the release is over that same object. Moving a pressed pointer further than
// dragThreshold starts a drag on the nearest drag handler; a drag taken by another object than
// the pressed one (a scroll list under a button) cancels the press, so no click follows.
// Keys: observable for the frame (keyPressed, backKeyPressed) and sent, with typed text, to the
// selected object when it takes text.
//
// Place one on a node of the scene; `current()` is the one most recently enabled.
class EventSystem : public Component {
public:
    static EventSystem* current();

    InputQueue& input() { return input_; }

    // Presses move less than this (in canvas units) before they count as drags.
    float dragThreshold = 10;

    // What happened during this frame's input.
    bool pointerPressedThisFrame(int pointer = 0) const { return pressedThisFrame_.contains(pointer); }
    bool pointerReleasedThisFrame(int pointer = 0) const { return releasedThisFrame_.contains(pointer); }
    bool isPointerDown(int pointer = 0) const;
    Vec2 pointerPosition(int pointer = 0) const;
    bool keyPressed(Key key) const { return keysThisFrame_.contains(key); }
    // The phone's back key; Escape on a desktop.
    bool backKeyPressed() const { return keyPressed(Key::Escape); }
    const std::string& textThisFrame() const { return textThisFrame_; }

    // The currently selected object (the last control pressed), or null.
    Node* currentSelected() const { return selected_.get(); }
    void setSelected(Node* node);
    // The object that took the pointer's press, while it is held.
    Node* pressedObject(int pointer = 0) const;
    // Whether an object that takes text is selected (a phone shows its keyboard then).
    bool wantsTextInput() const;

    // Every key press, with the selected object or not.
    Event<Key, KeyModifiers> onKeyDown;

    // Handles the queued input now; the frame hook calls it.
    void processInput();

    void onEnable() override;
    void onDisable() override;

private:
    struct PointerState {
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 position;
        Vec2 pressPosition;
        Ref<Node> press;
        Ref<Node> drag;
    };

    void pointerDown(const InputEvent& e);
    void pointerMove(const InputEvent& e);
    void pointerUp(const InputEvent& e);
    void scroll(const InputEvent& e);
    void keyDown(const InputEvent& e);
    void text(const InputEvent& e);
    PointerEvent makeEvent(const PointerState& p, int pointer, Node* hit) const;

    InputQueue input_;
    std::map<int, PointerState> pointers_;
    std::set<int> pressedThisFrame_;
    std::set<int> releasedThisFrame_;
    std::set<Key> keysThisFrame_;
    std::string textThisFrame_;
    Ref<Node> selected_;
    Event<>::Id hook_ = 0;
    bool hooked_ = false;
};

} // namespace engine
