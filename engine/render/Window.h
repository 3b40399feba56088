#pragma once

#include "engine/core/Math.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRuntime.h"
#include "engine/ui/Canvas.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class FrameFence;
class Node;

enum class WindowResize { Resizable, Fixed };
enum class VSync { On, Off };

struct WindowOptions {
    std::string title = "Punto";
    // Half the reference canvas: a phone-sized window on a desktop screen.
    int width = 1170;
    int height = 540;
    WindowResize resize = WindowResize::Resizable;
    VSync vsync = VSync::On;
};

// A desktop window with an accelerated renderer (software when there is none), showing the
// reference canvas scaled to fit and letterboxed.
class Window {
public:
    // A window, or null with the reason when none can be opened (no display). Under
    // SDL_VIDEODRIVER=offscreen the window exists but shows nowhere, which lets tests run the
    // whole frame loop, SDL's event queue included, with no display.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    // Whether frames are paced by a GL fence (see FrameFence).
    bool pacesFrames() const;

    // The canvas placed in the renderer's current output size.
    CanvasViewport viewport() const;
    // Output pixels per window coordinate (above 1 on high-density screens).
    float pixelsPerWindowUnit() const;

    // Uploads what drawing the tree will take (see SceneRenderer::prepare), so that its first
    // shown frame is quick.
    void prepare(Node& tree);
    // Draws the tree and shows it, once the frame shown before has been drawn (see FrameFence).
    void render(Node& root, Color background = Color::black());
    // Draws the tree, writes the picture to a PNG file, and shows it.
    bool screenshot(Node& root, const std::filesystem::path& path, Color background = Color::black(),
        std::string* error = nullptr);

private:
    Window() = default;
    void present();

    std::unique_ptr<SdlRuntime> sdl_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<FrameFence> fence_;
};

} // namespace engine
