#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Key.h"

#include <SDL.h>

namespace engine {

class InputQueue;

// Turns SDL's events into UI input: mouse (and the touches SDL reports as the mouse) as
// pointer 0 in canvas coordinates, the wheel as scrolls, keys (Android's back key as Escape)
// and typed text.
class SdlInput {
public:
    // `pixelsPerWindowUnit` converts window coordinates (mouse events) to the renderer's output
    // pixels, which differ on high-density screens. Returns true when the event was input.
    static bool feed(const SDL_Event& event, const CanvasViewport& viewport, float pixelsPerWindowUnit, InputQueue& queue);

    static Key key(SDL_Keycode code);
    static KeyModifiers modifiers(Uint16 mod);
};

} // namespace engine
