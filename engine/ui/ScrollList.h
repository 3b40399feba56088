#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class Node;

// How far content may be dragged past its ends: Elastic lets it go and springs it back,
// Clamped stops it at the ends, Unrestricted lets it go anywhere.
enum class MovementType { Elastic, Clamped, Unrestricted };

// A scroll rect: drags (and the mouse wheel) move `content` inside `viewport` (by default this
// node), with inertia after a fling. Put a RectMask on the viewport so that rows outside it are
// not drawn and cannot be pressed. The content is a direct child of the viewport, usually with
// a layout group and a ContentSizeFitter so that it grows with its rows.
class ScrollList : public Component, public DragHandler, public ScrollHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring-back of an elastic list takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 60;

    // Raised with the normalized position whenever the content moves.
    Event<Vec2> onValueChanged;

    Node* content() const { return content_.get(); }
    void setContent(Node* content) { content_ = content; }
    Node* viewport() const;
    void setViewport(Node* viewport) { viewport_ = viewport; }

    // 0..1 along each axis: x 0 shows the left end, y 1 shows the top.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);

    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void onScroll(const PointerEvent& event) override;
    void onFrame(double deltaTime) override;
    void onDisable() override;

private:
    // The content's and the viewport's rectangles in the viewport's space.
    Rect contentBounds() const;
    Rect viewBounds() const;
    // How far the content must move to come back within its limits.
    Vec2 offsetFor(Vec2 delta) const;
    // A pointer movement on the canvas, as a movement in the content's parent space.
    Vec2 toContentSpace(Vec2 canvasDelta) const;
    void moveContentTo(Vec2 localPosition);
    Vec2 contentPosition() const;

    Ref<Node> content_;
    Ref<Node> viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 previousPosition_;
    bool hasPrevious_ = false;
};

} // namespace engine
