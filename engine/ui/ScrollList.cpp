/*
 * Moves a content node within a viewport in response to drags, wheel steps, inertia and
 * spring-back. The limits come from offsetFor, which tells how much further a proposed move must
 * go to keep the content within bounds; the handlers apply that correction according to
 * movementType and pass the result to moveContentTo, which writes the position and raises
 * onValueChanged. onBeginDrag stores the start points that onDrag measures from, onFrame samples
 * the speed while the drag lasts, and after onEndDrag the same onFrame coasts or springs back.
 */
#include "engine/ui/ScrollList.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far an over-stretched list follows the pointer: less and less the further it goes.
float rubberDelta(float overStretching, float viewSize)
{
    // A view without size has no give, and the division below needs a non-zero size.
    if (viewSize <= 0)
        return 0;
    // The give nears viewSize but does not reach it: 100 units of overshoot in a 400 unit view
    // give 400 * (1 - 1 / 1.1375), about 48.
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// The axis-aligned box of the node's rectangle in the other node's space. Taking all four corners
// keeps it right when the node is rotated or mirrored.
Rect boundsIn(const Node& node, const Node& space)
{
    Rect r = nodeRect(node);
    Mat4 toSpace = space.localToWorld().inverse() * node.localToWorld();
    // Starts inside out, so that the first corner replaces both limits.
    Vec2 lo { 1e30f, 1e30f }, hi { -1e30f, -1e30f };
    for (Vec2 corner : { r.min(), Vec2 { r.xMax(), r.y }, r.max(), Vec2 { r.x, r.yMax() } }) {
        Vec3 p = toSpace.transformPoint({ corner.x, corner.y, 0 });
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y) };
    }
    return Rect::fromCorners(lo, hi);
}

} // namespace

Node* ScrollList::viewport() const
{
    return viewport_ ? viewport_.get() : &node();
}

Rect ScrollList::viewBounds() const
{
    return nodeRect(*viewport());
}

Rect ScrollList::contentBounds() const
{
    return boundsIn(*content_, *viewport());
}

Vec2 ScrollList::contentPosition() const
{
    Vec3 p = content_->localPosition();
    return { p.x, p.y };
}

void ScrollList::moveContentTo(Vec2 local)
{
    Vec3 p = content_->localPosition();
    // A locked axis keeps its present coordinate, so callers may work out both axes freely.
    if (!horizontal)
        local.x = p.x;
    if (!vertical)
        local.y = p.y;
    // A list at rest ends here on each frame and raises no event.
    if (local.x == p.x && local.y == p.y)
        return;
    content_->setLocalPosition({ local.x, local.y, p.z });
    onValueChanged(normalizedPosition());
}

Vec2 ScrollList::toContentSpace(Vec2 delta) const
{
    Node* parent = content_->parent();
    if (!parent)
        return delta;
    Vec3 v = parent->localToWorld().inverse().transformVector({ delta.x, delta.y, 0 });
    return { v.x, v.y };
}

// The correction to add on top of a proposed move `delta`; zero on an axis that would stay in
// bounds. With a view of 0..100 and content that would land on 20..320, the result is -20.
Vec2 ScrollList::offsetFor(Vec2 delta) const
{
    if (movementType == MovementType::Unrestricted)
        return {};
    Rect view = viewBounds();
    Rect c = contentBounds();
    Vec2 min = c.min() + delta, max = c.max() + delta;
    Vec2 pivot = content_->pivot();
    Vec2 offset {};
    // Content smaller than the view rests where its pivot puts it (a list with its pivot at
    // the top rests at the top).
    auto axis = [&](float& off, float cmin, float cmax, float vmin, float vmax, float p) {
        // The content's span is widened to the view's size, split by the pivot. Content 30..70 in
        // a view 0..100 with pivot 1 becomes -30..70, so it must move up by 30 and rests on
        // 60..100.
        float excess = (vmax - vmin) - (cmax - cmin);
        if (excess > 0) {
            cmin -= excess * p;
            cmax += excess * (1 - p);
        }
        if (cmax < vmax)
            off = vmax - cmax;
        else if (cmin > vmin)
            off = vmin - cmin;
    };
    if (horizontal)
        axis(offset.x, min.x, max.x, view.x, view.xMax(), pivot.x);
    if (vertical)
        axis(offset.y, min.y, max.y, view.y, view.yMax(), pivot.y);
    return offset;
}

// The hidden part before the view as a share of all the hidden part: content -150..150 in a view
// 0..100 has 200 of room and gives 0.75. Content that fits gives 0.
Vec2 ScrollList::normalizedPosition() const
{
    if (!content_)
        return {};
    Rect view = viewBounds();
    Rect c = contentBounds();
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        float room = (cmax - cmin) - (vmax - vmin);
        if (room <= 0)
            return 0.0f;
        return std::clamp((vmin - cmin) / room, 0.0f, 1.0f);
    };
    return { axis(c.x, c.xMax(), view.x, view.xMax()), axis(c.y, c.yMax(), view.y, view.yMax()) };
}

void ScrollList::setNormalizedPosition(Vec2 position)
{
    if (!content_)
        return;
    Rect view = viewBounds();
    Rect c = contentBounds();
    // An axis without room keeps a delta of 0. For content -150..150 in a view 0..100, position 1
    // wants the low edge at -200, so the delta is -50.
    Vec2 delta {};
    float roomX = c.width - view.width, roomY = c.height - view.height;
    if (roomX > 0)
        delta.x = (view.x - std::clamp(position.x, 0.0f, 1.0f) * roomX) - c.x;
    if (roomY > 0)
        delta.y = (view.y - std::clamp(position.y, 0.0f, 1.0f) * roomY) - c.y;
    moveContentTo(contentPosition() + delta);
    velocity_ = {};
}

void ScrollList::setVerticalNormalizedPosition(float y)
{
    setNormalizedPosition({ normalizedPosition().x, y });
}

void ScrollList::setHorizontalNormalizedPosition(float x)
{
    setNormalizedPosition({ x, normalizedPosition().y });
}

void ScrollList::onBeginDrag(const PointerEvent& event)
{
    if (!content_)
        return;
    dragging_ = true;
    velocity_ = {};
    // From where the finger went down, so the rows stay under it once the drag is recognised.
    pointerStart_ = event.pressPosition;
    // Must be stored before onDrag runs, since that call already moves the content by the distance
    // covered since the press.
    contentStart_ = contentPosition();
    onDrag(event);
}

void ScrollList::onDrag(const PointerEvent& event)
{
    if (!dragging_ || !content_)
        return;
    // Measured from the start of the drag and not from the last event, so the rubber band's
    // resistance does not build up from one event to the next.
    Vec2 wanted = contentStart_ + toContentSpace(event.position - pointerStart_);
    Vec2 offset = offsetFor(wanted - contentPosition());
    if (movementType == MovementType::Elastic) {
        // Past an end the content follows the pointer less and less: it is held back by all of
        // the overshoot but for a rubber band's give.
        Rect view = viewBounds();
        // With an offset of -100 in a 400 wide view this adds about -52, leaving the content 48
        // past its end.
        if (offset.x != 0)
            wanted.x += offset.x - rubberDelta(offset.x, view.width);
        if (offset.y != 0)
            wanted.y += offset.y - rubberDelta(offset.y, view.height);
    } else if (movementType == MovementType::Clamped) {
        wanted = wanted + offset;
    }
    moveContentTo(wanted);
}

void ScrollList::onEndDrag(const PointerEvent&)
{
    // The velocity is kept, as onFrame coasts on it.
    dragging_ = false;
}

void ScrollList::onScroll(const PointerEvent& event)
{
    if (!content_)
        return;
    // In a list that is only vertical, a purely sideways wheel step scrolls it too.
    Vec2 delta = event.scrollDelta;
    // A wheel turned away from the user (positive) brings the top of the list into view.
    if (vertical && !horizontal)
        delta = { 0, delta.y != 0 ? delta.y : delta.x };
    Vec2 move = toContentSpace({ -delta.x * scrollSensitivity, -delta.y * scrollSensitivity });
    Vec2 wanted = contentPosition() + move;
    if (movementType != MovementType::Unrestricted)
        wanted = wanted + offsetFor(wanted - contentPosition());
    moveContentTo(wanted);
    velocity_ = {};
}

void ScrollList::onDisable()
{
    dragging_ = false;
    velocity_ = {};
    // Without this, the first dragged frame after enabling again could take a move made in between
    // for speed.
    hasPrevious_ = false;
}

void ScrollList::onFrame(double)
{
    if (!content_)
        return;
    // Unscaled time keeps the list moving when game time is slowed or stopped. A zero step is
    // refused because the speed below divides by it.
    float dt = static_cast<float>(scene().clock().unscaledDeltaTime());
    if (dt <= 0)
        return;
    Vec2 position = contentPosition();
    if (!dragging_) {
        Vec2 offset = offsetFor({});
        Vec2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? next.x : next.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // Spring back: close most of the gap each elasticity period.
                float keep = std::exp(-dt / std::max(elasticity * 0.5f, 0.001f));
                // With elasticity 0.1 and a 1/60 s frame, keep is about 0.72, so 28% of the gap
                // closes. The exponential makes the result independent of the frame rate.
                float step = off * (1 - keep);
                // The last half unit is taken at once; the decay alone would creep on and raise
                // onValueChanged long after the list looks still.
                if (std::abs(off - step) < 0.5f)
                    step = off;
                p += step;
                v = 0;
            } else if (inertia) {
                // Raising the rate to dt gives the same slowdown at any frame rate: half a second
                // at 0.135 keeps about 37% of the speed.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1)
                    v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Coasting stops dead at an end, and only on the axis that hit it.
            Vec2 clamp = offsetFor(next - position);
            next = next + clamp;
            if (clamp.x != 0)
                velocity_.x = 0;
            if (clamp.y != 0)
                velocity_.y = 0;
        }
        moveContentTo(next);
    } else if (inertia && hasPrevious_) {
        // While dragging, remember the speed so that a fling coasts on.
        Vec2 speed = (position - previousPosition_) * (1.0f / dt);
        // Blends over about a tenth of a second, so one jerky frame does not decide the fling, and
        // holding still before release lets the speed die away.
        velocity_ = lerp(velocity_, speed, std::min(dt * 10, 1.0f));
    }
    // Also updated when no drag is on, so the first frame of a drag has a fresh position to
    // measure from.
    previousPosition_ = contentPosition();
    hasPrevious_ = true;
}

} // namespace engine
