/*
 * Queues made-up SDL events, lets a FrameLoop deliver them to a scene and checks how the controls
 * and the loop respond. The fixture opens the window and gives the scene root an EventSystem; a
 * test then builds its nodes, pushes events and calls step or run, since queued events have no
 * effect on the scene until the loop takes them. The pacing test leaves the loop out and renders
 * through the window directly. Drawn output is checked by saving a screenshot, loading it back and
 * reading single pixels.
 */
#include "engine/render/FrameLoop.h"
#include "engine/platform/Picture.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>

using namespace engine;

namespace {

// A real SDL window on the offscreen video driver: the test goes through SDL's own event
// queue, the same way a player's mouse and keyboard do, with no display.
struct WindowedScreen : ::testing::Test {
    // Declared before the scene, so it is destroyed after it.
    std::unique_ptr<Window> window;
    Scene scene;
    EventSystem* events = nullptr;

    void SetUp() override
    {
        // Must come before the window opens, because SDL picks its video driver when video starts.
        // The last argument replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = Window::open(WindowOptions { "test", 1170, 540, WindowResize::Fixed, VSync::Off }, &error);
        // A fatal failure here makes the test framework skip the test body, so tests can use the
        // window without checking it.
        ASSERT_TRUE(window) << error;
        events = &scene.root().addComponent<EventSystem>();
    }

    // Where a canvas point is in the window's coordinates, as SDL reports the mouse.
    SDL_Point windowPoint(Vec2 canvas) const
    {
        // The viewport answers in output pixels, but SDL reports the mouse in window units, which
        // differ on a high-density display. With one pixel per unit, canvas (-400, 0) is at half
        // scale 585 - 200 = 385 across and 270 down.
        Vec2 p = window->viewport().toPixels(canvas) * (1.0f / window->pixelsPerWindowUnit());
        return { static_cast<int>(p.x), static_cast<int>(p.y) };
    }
    // The position travels in the button event itself; no motion event is sent first. A failed
    // assertion ends only this helper, and the calling test goes on.
    void pushMouse(Uint32 type, Vec2 canvas)
    {
        SDL_Event e {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_Point p = windowPoint(canvas);
        e.button.x = p.x;
        e.button.y = p.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void pushKey(SDL_Keycode key)
    {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void pushText(const char* text)
    {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed-size array, so longer text is cut. The event was zeroed above,
        // which keeps the last byte as the terminator.
        std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << "text is taken only while a field is being edited";
    }
};

} // namespace

TEST_F(WindowedScreen, MouseClicksAButtonAndTheKeyboardTypesIntoAField)
{
    Node& ok = scene.root().createChild("Ok");
    ok.setLocalPosition({ -400, 0, 0 });
    ok.setSize({ 300, 120 });
    ok.addComponent<Image>();
    int clicks = 0;
    ok.addComponent<Button>().onClick.subscribe([&] { ++clicks; });

    Node& name = scene.root().createChild("Name");
    name.setLocalPosition({ 300, 0, 0 });
    name.setSize({ 600, 100 });
    name.addComponent<Image>();
    Node& label = name.createChild("Text");
    label.setSize({ 560, 80 });
    auto& text = label.addComponent<Text>();
    text.setColor(Color::black());
    auto& field = name.addComponent<InputField>();
    field.setTextComponent(&text);

    FrameLoop loop(scene, *window);
    // Press and release are both queued before one step, so a click that begins and ends within a
    // single frame must still count.
    pushMouse(SDL_MOUSEBUTTONDOWN, { -400, 0 });
    pushMouse(SDL_MOUSEBUTTONUP, { -400, 0 });
    loop.step(1.0 / 60);
    EXPECT_EQ(clicks, 1);

    pushMouse(SDL_MOUSEBUTTONDOWN, { 300, 0 });
    pushMouse(SDL_MOUSEBUTTONUP, { 300, 0 });
    loop.step(1.0 / 60);
    // Fatal, because the typing below needs a focused field.
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the loop turns SDL's text input on for the field";
    pushText("punto");
    // The order within one step matters: "punto" loses its last letter, then the two bytes of one
    // accented letter are added. Handling all the text before the keys would delete the accented
    // letter instead.
    pushKey(SDLK_BACKSPACE);
    pushText("\xC3\xA9");
    loop.step(1.0 / 60);
    EXPECT_EQ(field.text(), "punt\xC3\xA9");

    pushKey(SDLK_RETURN);
    loop.step(1.0 / 60);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(loop.frames(), 4u);

    auto shot = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "render" / "window-screenshot.png";
    std::string error;
    ASSERT_TRUE(window->screenshot(scene.root(), shot, Color::black(), &error)) << error;
    auto picture = loadPictureFile(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1170);
    // Picture pixels are output pixels, so this uses the viewport directly and not windowPoint.
    Vec2 button = window->viewport().toPixels({ -400, 0 });
    EXPECT_GT(picture->pixel(static_cast<int>(button.x), static_cast<int>(button.y))[0], 200) << "the (fading back to) white button is in the picture";
    EXPECT_EQ(picture->pixel(5, 5)[0], 0);
}

TEST_F(WindowedScreen, EscapeIsTheBackKeyAndClosingTheWindowStopsTheLoop)
{
    struct Lobby : Component {
        int backPresses = 0;
        FrameLoop* loop = nullptr;
        int frames = 0;
        void onFrame(double) override
        {
            // Read on each frame, so a press that stayed set after its own frame would count more
            // than once.
            if (EventSystem::current()->backKeyPressed())
                ++backPresses;
            // The quit is queued from inside frame 3, and the loop has to act on it before it
            // calls onFrame again, or the count would reach 4.
            if (++frames == 3) {
                SDL_Event quit {};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            // A bound in case the quit never arrives: the test fails instead of hanging.
            if (frames > 600)
                loop->requestQuit();
        }
    };
    FrameLoop loop(scene, *window);
    auto& lobby = scene.root().createChild("Lobby").addComponent<Lobby>();
    // Set before run, since onFrame uses the pointer once its frame limit is passed.
    lobby.loop = &loop;
    int quitRequests = 0;
    loop.onQuitRequested.subscribe([&] { ++quitRequests; });
    pushKey(SDLK_ESCAPE);
    loop.run();
    EXPECT_EQ(lobby.backPresses, 1);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(lobby.frames, 3) << "the loop stops at the frame after the close";
}

TEST_F(WindowedScreen, AGlWindowWaitsForEachFrameBeforeTheNextAndShowsTheLast)
{
    SDL_RendererInfo info {};
    ASSERT_EQ(SDL_GetRendererInfo(window->sdlRenderer(), &info), 0);
    // Which renderer SDL picks depends on the machine, so the expected pacing follows the
    // renderer's name.
    if (std::strcmp(info.name, "opengl") == 0)
        EXPECT_TRUE(window->pacesFrames()) << "a desktop GL has fences";
    else
        EXPECT_FALSE(window->pacesFrames()) << info.name;

    // Even frames are blue and odd ones red, so the last before the green frame is red.
    for (int i = 0; i < 12; ++i)
        window->render(scene.root(), i % 2 ? Color { 1, 0, 0, 1 } : Color { 0, 0, 1, 1 });
    window->render(scene.root(), Color { 0, 1, 0, 1 });
    auto shot = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "render" / "window-paced.png";
    std::string error;
    ASSERT_TRUE(window->screenshot(scene.root(), shot, Color { 0, 1, 0, 1 }, &error)) << error;
    auto picture = loadPictureFile(shot);
    ASSERT_TRUE(picture);
    // Nothing in the scene draws, so a pixel near the middle shows the clear colour alone.
    EXPECT_EQ(picture->pixel(600, 300)[1], 255);
    EXPECT_EQ(picture->pixel(600, 300)[0], 0);
}
