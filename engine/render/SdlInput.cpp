/*
 * Translates one SDL event at a time into a push onto the caller's InputQueue, keeping no state
 * between calls. Mouse positions go from window units to output pixels and then through the
 * viewport to canvas coordinates, while key events go through the key and modifier mappings. The
 * result tells the caller whether the event was taken as input.
 */
#include "engine/render/SdlInput.h"

#include "engine/ui/InputQueue.h"

namespace engine {

Key SdlInput::key(SDL_Keycode code)
{
    // SDL's codes for a to z have no gaps, so the offset carries over: SDLK_c is 2 past SDLK_a and
    // becomes Key::A + 2. The letters, digits and F1 to F12 must therefore stay consecutive in
    // Key.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    default: return Key::Unknown;
    }
}

KeyModifiers SdlInput::modifiers(Uint16 mod)
{
    KeyModifiers m;
    // Each KMOD mask covers the left and the right key, so either one sets the modifier.
    if (mod & KMOD_SHIFT)
        m = m.with(KeyModifier::Shift);
    if (mod & KMOD_CTRL)
        m = m.with(KeyModifier::Control);
    if (mod & KMOD_ALT)
        m = m.with(KeyModifier::Alt);
    return m;
}

bool SdlInput::feed(const SDL_Event& event, const CanvasViewport& viewport, float pixelsPerWindowUnit, InputQueue& queue)
{
    auto canvas = [&](int x, int y) {
        // With 2 pixels per window unit, a click at (100, 50) reaches toCanvas as (200, 100).
        return viewport.toCanvas({ static_cast<float>(x) * pixelsPerWindowUnit, static_cast<float>(y) * pixelsPerWindowUnit });
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        {
            Vec2 p = canvas(event.button.x, event.button.y);
            queue.pushPointerDown(p.x, p.y);
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        {
            Vec2 p = canvas(event.button.x, event.button.y);
            queue.pushPointerUp(p.x, p.y);
        }
        return true;
    case SDL_MOUSEMOTION: {
        Vec2 p = canvas(event.motion.x, event.motion.y);
        queue.pushPointerMove(p.x, p.y);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Vec2 p = canvas(x, y);
        // A flipped wheel reports both axes negated; the sign turns them back, so a preciseY of
        // -1.5 is pushed as 1.5.
        float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        queue.pushScroll(p.x, p.y, event.wheel.preciseX * sign, event.wheel.preciseY * sign);
        return true;
    }
    case SDL_KEYDOWN: {
        Key k = key(event.key.keysym.sym);
        // A held key's repeats are pushed like first presses, since event.key.repeat is not looked
        // at.
        if (k == Key::Unknown)
            return false;
        queue.pushKey(k, modifiers(event.key.keysym.mod));
        return true;
    }
    case SDL_KEYUP: {
        Key k = key(event.key.keysym.sym);
        if (k == Key::Unknown)
            return false;
        queue.pushKeyUp(k, modifiers(event.key.keysym.mod));
        return true;
    }
    case SDL_TEXTINPUT:
        queue.pushText(event.text.text);
        return true;
    default: return false;
    }
}

} // namespace engine
