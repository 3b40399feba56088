/*
 * Feeds hand-made SDL events through SdlInput and compares what lands in the InputQueue, so no
 * window or input device is needed. Positions go from window units to output pixels by the scale
 * argument, then through the viewport to canvas points with the origin in the centre and y upward.
 * Keys and modifiers are translated without a queue.
 */
#include "engine/render/SdlInput.h"
#include "engine/ui/InputQueue.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SdlInput, MousePositionsBecomeCanvasPointsInALetterboxedWindow)
{
    // 1600 x 540: the canvas is 1170 wide, centred, with bars of 215 on each side.
    CanvasViewport viewport(1600, 540);
    InputQueue queue;
    SDL_Event down {};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 215;
    down.button.y = 0;
    EXPECT_TRUE(SdlInput::feed(down, viewport, 1.0f, queue));
    // A copy with just the button changed, so nothing else can explain the false result. The
    // refused event must also leave nothing in the queue, which the count of two below checks.
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(SdlInput::feed(right, viewport, 1.0f, queue)) << "only the primary button presses";
    SDL_Event move {};
    move.type = SDL_MOUSEMOTION;
    // 400 units at scale 2 are output pixel 800; the left bar is (3200 - 2340) / 2 = 430, so the
    // pointer is 370 pixels into the canvas, at -800.
    move.motion.x = 400; // window units on a screen with two pixels per unit
    move.motion.y = 135;
    SdlInput::feed(move, CanvasViewport(3200, 1080), 2.0f, queue);

    auto events = queue.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_NEAR(events[0].position.x, -1170, 0.01) << "the left edge of the canvas";
    EXPECT_NEAR(events[0].position.y, 540, 0.01) << "the top edge, y upward";
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
    EXPECT_NEAR(events[1].position.x, (800 - 430) * 1.0f - 1170, 0.01);
    EXPECT_NEAR(events[1].position.y, 540 - 270, 0.01);
}

TEST(SdlInput, KeysAndModifiers)
{
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    for (Case c : { Case { SDLK_ESCAPE, Key::Escape }, Case { SDLK_AC_BACK, Key::Escape }, Case { SDLK_RETURN, Key::Enter },
             Case { SDLK_KP_ENTER, Key::Enter }, Case { SDLK_BACKSPACE, Key::Backspace }, Case { SDLK_a, Key::A },
             Case { SDLK_z, Key::Z }, Case { SDLK_7, Key::Digit7 }, Case { SDLK_F12, Key::F12 }, Case { SDLK_CAPSLOCK, Key::Unknown } })
        EXPECT_EQ(SdlInput::key(c.code), c.key) << SDL_GetKeyName(c.code);
    // One key of a left and right pair is enough to set its modifier.
    KeyModifiers m = SdlInput::modifiers(KMOD_LSHIFT | KMOD_RCTRL);
    EXPECT_TRUE(m.has(KeyModifier::Shift));
    EXPECT_TRUE(m.has(KeyModifier::Control));
    EXPECT_FALSE(m.has(KeyModifier::Alt));
}

TEST(SdlInput, TextAndWheel)
{
    CanvasViewport viewport(2340, 1080);
    InputQueue queue;
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "\xEB\xB1\x85");
    SdlInput::feed(text, viewport, 1.0f, queue);
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-number wheel.y stays 0, so the expected 1.5 comes from the precise value, its sign
    // turned for the flipped direction.
    wheel.wheel.preciseY = -1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SdlInput::feed(wheel, viewport, 1.0f, queue);
    auto events = queue.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, "\xEB\xB1\x85");
    EXPECT_EQ(events[1].type, InputEvent::Type::Scroll);
    EXPECT_FLOAT_EQ(events[1].scroll.y, 1.5f) << "a flipped wheel is turned back";
}
