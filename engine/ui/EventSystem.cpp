/*
 * Dispatches queued input to handler components, event by event, from a hook on the scene's Early
 * phase. A press, release or scroll is hit-tested, and handlerNode() climbs from the hit to the
 * nearest object that handles it. pointerDown() records the press and drag objects in a
 * per-pointer state, pointerMove() may turn the press into a drag, and pointerUp() finishes both
 * and resets the state. Handlers can change the tree or the selection while they run, so objects
 * are held through Ref and checked again before use.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"

#include <cmath>

namespace engine {

namespace {

EventSystem* currentSystem = nullptr;

// The nearest object at or above `from` with a live component of that handler type.
template<typename Handler>
Node* handlerNode(Node* from)
{
    for (Node* n = from; n; n = n->parent()) {
        for (auto& c : n->components())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                return n;
    }
    return nullptr;
}

// Calls `f` on every live handler of that type on the node. Handlers may change the tree, so
// the components are gathered first and each is checked again before its call.
template<typename Handler, typename F>
void sendTo(Node* node, F&& f)
{
    if (!node)
        return;
    std::vector<Ref<Component>> targets;
    for (auto& c : node->components())
        if (dynamic_cast<Handler*>(c.get()))
            targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && t->isActiveAndEnabled())
            f(*dynamic_cast<Handler*>(t.get()));
}

} // namespace

EventSystem* EventSystem::current()
{
    return currentSystem;
}

void EventSystem::onEnable()
{
    currentSystem = this;
    hook_ = scene().addFrameHook(Scene::Phase::Early, [this] { processInput(); });
    hooked_ = true;
}

void EventSystem::onDisable()
{
    if (hooked_) {
        scene().removeFrameHook(Scene::Phase::Early, hook_);
        hooked_ = false;
    }
    // Another system may have been enabled since; its place as the current one is left alone.
    if (currentSystem == this)
        currentSystem = nullptr;
}

bool EventSystem::isPointerDown(int pointer) const
{
    auto it = pointers_.find(pointer);
    return it != pointers_.end() && it->second.down;
}

Vec2 EventSystem::pointerPosition(int pointer) const
{
    auto it = pointers_.find(pointer);
    return it != pointers_.end() ? it->second.position : Vec2 {};
}

Node* EventSystem::pressedObject(int pointer) const
{
    auto it = pointers_.find(pointer);
    return it != pointers_.end() && it->second.down ? it->second.press.get() : nullptr;
}

bool EventSystem::wantsTextInput() const
{
    Node* selected = selected_.get();
    if (!selected)
        return false;
    for (auto& c : selected->components())
        if (c->isActiveAndEnabled() && dynamic_cast<TextInputHandler*>(c.get()))
            return true;
    return false;
}

void EventSystem::setSelected(Node* node)
{
    if (selected_.get() == node)
        return;
    Node* previous = selected_.get();
    // Set before the handlers run, so currentSelected() already gives the new node inside
    // onDeselect().
    selected_ = node;
    sendTo<SelectHandler>(previous, [](SelectHandler& h) { h.onDeselect(); });
    // A deselect handler may have chosen another selection already.
    if (selected_.get() == node)
        sendTo<SelectHandler>(node, [](SelectHandler& h) { h.onSelect(); });
}

void EventSystem::processInput()
{
    // These hold one frame's input only, so they are emptied even when the frame brings no events.
    pressedThisFrame_.clear();
    releasedThisFrame_.clear();
    keysThisFrame_.clear();
    textThisFrame_.clear();
    if (!inScene())
        return;
    // Hit tests, and the components' frame code after them (a scroll list's limits), see the
    // places and sizes the layouts give now.
    Layout::rebuild(scene().root());
    auto events = input_.take();
    for (auto& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerDown: pointerDown(e); break;
        case InputEvent::Type::PointerMove: pointerMove(e); break;
        case InputEvent::Type::PointerUp: pointerUp(e); break;
        case InputEvent::Type::Scroll: scroll(e); break;
        case InputEvent::Type::KeyDown: keyDown(e); break;
        case InputEvent::Type::KeyUp: break;
        case InputEvent::Type::Text: text(e); break;
        }
    }
}

PointerEvent EventSystem::makeEvent(const PointerState& p, int pointer, Node* hit) const
{
    PointerEvent ev;
    ev.pointer = pointer;
    ev.position = p.position;
    ev.pressPosition = p.pressPosition;
    ev.hit = hit;
    ev.pressed = p.press.get();
    return ev;
}

void EventSystem::pointerDown(const InputEvent& e)
{
    PointerState& p = pointers_[e.pointer];
    if (p.down) {
        // A press without a release (a lost event): end the old press quietly.
        p = PointerState {};
    }
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.position = e.position;
    p.pressPosition = e.position;
    pressedThisFrame_.insert(e.pointer);

    Node* hit = HitTest::topmost(scene().root(), e.position);
    Node* selectable = handlerNode<SelectHandler>(hit);
    // One handler that agrees is enough. If none does, or no selectable is found, null goes to
    // setSelected() and the selection is cleared.
    if (selectable) {
        bool can = false;
        sendTo<SelectHandler>(selectable, [&](SelectHandler& h) { can = can || h.canBeSelected(); });
        if (!can)
            selectable = nullptr;
    }
    setSelected(selectable);

    Node* down = handlerNode<PointerDownHandler>(hit);
    // A click handler serves as the pressed object when nothing takes pointer-down, so pointerUp()
    // can still match its click.
    p.press = down ? down : handlerNode<PointerClickHandler>(hit);
    // The drag object is only noted here; its onBeginDrag() waits for dragThreshold.
    p.drag = handlerNode<DragHandler>(hit);
    PointerEvent ev = makeEvent(p, e.pointer, hit);
    sendTo<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(ev); });
}

void EventSystem::pointerMove(const InputEvent& e)
{
    PointerState& p = pointers_[e.pointer];
    // Taken before the position is overwritten; onDrag() gets this step, not the whole way.
    Vec2 delta = e.position - p.position;
    p.position = e.position;
    if (!p.down)
        return;
    if (!p.dragging && p.drag) {
        Vec2 moved = p.position - p.pressPosition;
        // From (100, 100) to (106, 108) is sqrt(36 + 64) = 10, which reaches the default threshold
        // of 10.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) >= dragThreshold) {
            p.dragging = true;
            // When another object takes the drag, the pressed one gets its pointer-up now and is
            // forgotten, so the release neither reaches it nor clicks. When one object is both, it
            // keeps the press and a release over it still clicks.
            if (p.press && p.press.get() != p.drag.get()) {
                PointerEvent up = makeEvent(p, e.pointer, nullptr);
                sendTo<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(up); });
                p.press.reset();
                p.eligibleForClick = false;
            }
            PointerEvent begin = makeEvent(p, e.pointer, nullptr);
            // The first delta covers the whole way since the press, so the return below skips
            // onDrag() for this event and no distance is counted twice.
            begin.delta = p.position - p.pressPosition;
            sendTo<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onBeginDrag(begin); });
            return;
        }
    }
    if (p.dragging && p.drag) {
        PointerEvent ev = makeEvent(p, e.pointer, nullptr);
        ev.delta = delta;
        sendTo<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(ev); });
    }
}

void EventSystem::pointerUp(const InputEvent& e)
{
    auto it = pointers_.find(e.pointer);
    if (it == pointers_.end() || !it->second.down)
        return;
    // A release can carry a new position; playing it as a move first lets a drag start or take its
    // last step before it ends.
    if (it->second.position != e.position) {
        InputEvent move = e;
        move.type = InputEvent::Type::PointerMove;
        pointerMove(move);
    }
    PointerState& p = pointers_[e.pointer];
    releasedThisFrame_.insert(e.pointer);
    Node* hit = HitTest::topmost(scene().root(), e.position);
    PointerEvent ev = makeEvent(p, e.pointer, hit);
    // A Ref of its own, since the pointer-up handler may destroy the object; it then reads null
    // and no click is sent.
    Ref<Node> press = p.press;
    if (press)
        sendTo<PointerUpHandler>(press.get(), [&](PointerUpHandler& h) { h.onPointerUp(ev); });
    // A click needs the nearest click handler under the release to be the pressed object, so a
    // press taken by a child's pointer-down handler does not click its parent.
    Node* clickTarget = handlerNode<PointerClickHandler>(hit);
    if (press && p.eligibleForClick && clickTarget == press.get())
        sendTo<PointerClickHandler>(press.get(), [&](PointerClickHandler& h) { h.onPointerClick(ev); });
    // Handlers may have queued or pressed again; look the state up afresh.
    PointerState& after = pointers_[e.pointer];
    if (after.dragging && after.drag)
        sendTo<DragHandler>(after.drag.get(), [&](DragHandler& h) { h.onEndDrag(ev); });
    // Only the position survives, so pointerPosition() still answers after the release and the
    // next move's delta starts from here.
    after = PointerState {};
    after.position = e.position;
}

void EventSystem::scroll(const InputEvent& e)
{
    Node* hit = HitTest::topmost(scene().root(), e.position);
    Node* target = handlerNode<ScrollHandler>(hit);
    PointerEvent ev;
    ev.position = e.position;
    ev.scrollDelta = e.scroll;
    ev.hit = hit;
    sendTo<ScrollHandler>(target, [&](ScrollHandler& h) { h.onScroll(ev); });
}

void EventSystem::keyDown(const InputEvent& e)
{
    keysThisFrame_.insert(e.key);
    onKeyDown(e.key, e.modifiers);
    // The selection is read after onKeyDown has run, so a listener that moves the selection also
    // redirects this key.
    sendTo<TextInputHandler>(selected_.get(), [&](TextInputHandler& h) { h.onKeyDown(e.key, e.modifiers); });
}

void EventSystem::text(const InputEvent& e)
{
    textThisFrame_ += e.text;
    sendTo<TextInputHandler>(selected_.get(), [&](TextInputHandler& h) { h.onTextInput(e.text); });
}

} // namespace engine
