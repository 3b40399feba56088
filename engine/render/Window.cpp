/*
 * Opens an SDL window with a renderer and runs frames through it: the scene is drawn into the back
 * buffer, then present() shows it between two calls to the frame fence. open() builds the members
 * in the order they depend on each other, and the destructor takes them down the other way round.
 * The drawing and measuring methods do not test these pointers, so they need a Window that open()
 * returned.
 */
#include "engine/render/Window.h"

#include "engine/render/FrameFence.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error)
{
    // Failures leave through here with the reason logged before it is moved out. The half-built
    // window is then destroyed on return, and its destructor skips the SDL objects that were not
    // made.
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        spdlog::error("window: {}", message);
        if (error)
            *error = std::move(message);
        return nullptr;
    };
    std::unique_ptr<Window> w(new Window());
    w->sdl_ = std::make_unique<SdlRuntime>(SdlRuntime::Video::Window);
    if (!w->sdl_->ok())
        return fail(w->sdl_->error());
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resize == WindowResize::Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, flags);
    if (!w->window_)
        return fail(std::string("cannot open a window: ") + SDL_GetError());
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync == VSync::On ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rendererFlags);
    if (!w->renderer_) {
        spdlog::warn("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
        // The software renderer is asked for without vsync, whatever options.vsync says.
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_)
        return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    w->scene_ = std::make_unique<SceneRenderer>(w->renderer_);
    w->fence_ = std::make_unique<FrameFence>(w->renderer_);
    return w;
}

// The fence and the scene were built on the renderer, so they go before it, and the renderer goes
// before its window. sdl_ is a member and so is released last, after this body has run.
Window::~Window()
{
    fence_.reset();
    scene_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

bool Window::pacesFrames() const
{
    return fence_->active();
}

CanvasViewport Window::viewport() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return CanvasViewport(w, h);
}

// Compares widths only: 2340 output pixels across a window 1170 units wide give 2. A window of
// zero width gives 1, which avoids the division.
float Window::pixelsPerWindowUnit() const
{
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

void Window::render(Node& root, Color background)
{
    scene_->render(root, viewport(), background);
    present();
}

// The wait must come before the present and the mark after it, so that the next call waits for the
// frame shown here.
void Window::present()
{
    fence_->waitForLastFrame();
    SDL_RenderPresent(renderer_);
    fence_->markShownFrame();
}

void Window::prepare(Node& tree)
{
    scene_->prepare(tree, viewport());
}

bool Window::screenshot(Node& root, const std::filesystem::path& path, Color background, std::string* error)
{
    // Read before presenting: after a present the back buffer's content is undefined.
    scene_->render(root, viewport(), background);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::error_code ec;
    // An error in making the folder stays in ec; it surfaces as a failed save below.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    bool ok = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0
        && IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) {
        std::string message = std::string("cannot save the window to ") + path.string() + ": " + SDL_GetError();
        spdlog::error("window: {}", message);
        if (error)
            *error = message;
    }
    if (surface)
        SDL_FreeSurface(surface);
    // The frame is shown even when saving failed, so a screenshot also counts as a frame.
    present();
    return ok;
}

} // namespace engine
