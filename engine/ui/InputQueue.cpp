/*
 * Turns each input call into one event and appends it to a shared vector under a mutex, so one
 * thread can fill the queue while another drains it. The typed functions set only the fields their
 * event uses, leave the rest at their defaults, and go through push, which takes the lock.
 */
#include "engine/ui/InputQueue.h"

#include <utility>

namespace engine {

void InputQueue::push(InputEvent event)
{
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void InputQueue::pushPointerDown(float x, float y, int pointer)
{
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.pointer = pointer;
    e.position = { x, y };
    push(std::move(e));
}

void InputQueue::pushPointerUp(float x, float y, int pointer)
{
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.pointer = pointer;
    e.position = { x, y };
    push(std::move(e));
}

void InputQueue::pushPointerMove(float x, float y, int pointer)
{
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pointer = pointer;
    e.position = { x, y };
    push(std::move(e));
}

void InputQueue::pushScroll(float x, float y, float dx, float dy)
{
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.position = { x, y };
    e.scroll = { dx, dy };
    push(std::move(e));
}

void InputQueue::pushKey(Key key, KeyModifiers modifiers)
{
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    e.modifiers = modifiers;
    push(std::move(e));
}

void InputQueue::pushKeyUp(Key key, KeyModifiers modifiers)
{
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    e.modifiers = modifiers;
    push(std::move(e));
}

void InputQueue::pushText(std::string text)
{
    // An empty string queues no event, so a Text event made here carries at least one byte.
    if (text.empty())
        return;
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(text);
    push(std::move(e));
}

std::vector<InputEvent> InputQueue::take()
{
    std::lock_guard lock(mutex_);
    // Swapping in an empty vector under the lock hands over the whole batch without copying
    // events; later pushes wait for the next call.
    return std::exchange(events_, {});
}

bool InputQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return events_.empty();
}

} // namespace engine
