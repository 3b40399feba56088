#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Calls its action when a pointer goes down on its node (or on a child that does not take the
// press itself), without waiting for a release: seats and tiles that react at the touch.
class PointerDownTrigger : public Component, public PointerDownHandler {
public:
    Event<const PointerEvent&> onPress;

    void onPointerDown(const PointerEvent& event) override { onPress(event); }
};

} // namespace engine
