#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRuntime.h"
#include "engine/ui/Canvas.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Node;

// Draws a scene into a picture in memory, with no display at all (a software renderer on an
// SDL surface): tests, screenshots, and the game run without a screen. Output is the same
// byte for byte from run to run.
class OffscreenTarget {
public:
    explicit OffscreenTarget(int width = static_cast<int>(Canvas::ReferenceWidth),
        int height = static_cast<int>(Canvas::ReferenceHeight));
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    CanvasViewport viewport() const { return CanvasViewport(width_, height_); }

    void render(Node& root, Color background = Color::black());
    SceneRenderer* sceneRenderer() { return scene_.get(); }

    // The drawn pixels.
    Picture snapshot() const;
    Picture::Pixel pixel(int x, int y) const;
    // The pixel under a point of the canvas.
    Picture::Pixel pixelAt(Vec2 canvasPoint) const;
    bool savePng(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    SdlRuntime sdl_ { SdlRuntime::Video::None };
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::string error_;
};

} // namespace engine
