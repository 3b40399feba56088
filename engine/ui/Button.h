#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that raises onClick when clicked while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    void onPointerClick(const PointerEvent& event) override;
};

} // namespace engine
