/*
 * Draws a scene with SDL's software renderer into a surface in memory and reads the pixels back
 * from there. The constructor builds surface, renderer and SceneRenderer in that order and stops
 * at the first failure, leaving the reason in error_ and the later pointers null. Each method
 * checks the pointer it depends on: drawing needs scene_, reading only surface_.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(std::max(width, 1))
    , height_(std::max(height, 1))
{
    if (!sdl_.ok()) {
        error_ = sdl_.error();
        spdlog::error("offscreen: {}", error_);
        return;
    }
    // ARGB8888 is the format SDL's software blitters are fastest at.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a surface: ") + SDL_GetError();
        spdlog::error("offscreen: {}", error_);
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        spdlog::error("offscreen: {}", error_);
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

OffscreenTarget::~OffscreenTarget()
{
    // Torn down in reverse order: the software renderer draws into the surface without owning it,
    // so the surface must go last.
    scene_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

void OffscreenTarget::render(Node& root, Color background)
{
    if (!scene_)
        return;
    scene_->render(root, viewport(), background);
    // SDL may queue draw commands; presenting carries them out, so the surface holds the whole
    // frame before anyone reads it.
    SDL_RenderPresent(renderer_);
}

Picture OffscreenTarget::snapshot() const
{
    Picture picture(width_, height_);
    if (!surface_)
        return picture;
    SDL_LockSurface(surface_);
    // RGBA32 means the bytes R, G, B, A in memory on any machine. The source rows step by pitch,
    // which may include padding; the picture's rows are packed at four bytes a pixel.
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGBA32,
        picture.pixels().data(), width_ * 4);
    SDL_UnlockSurface(surface_);
    return picture;
}

Picture::Pixel OffscreenTarget::pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return { 0, 0, 0, 0 };
    SDL_LockSurface(surface_);
    Uint32 value = 0;
    // With a pitch of 3200, pixel (2, 1) starts at byte 3200 + 8 = 3208. The row offset is widened
    // before multiplying so that it cannot overflow an int.
    std::memcpy(&value, static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch + x * 4, 4);
    SDL_UnlockSurface(surface_);
    Picture::Pixel out {};
    SDL_GetRGBA(value, surface_->format, &out[0], &out[1], &out[2], &out[3]);
    return out;
}

Picture::Pixel OffscreenTarget::pixelAt(Vec2 canvasPoint) const
{
    Vec2 p = viewport().toPixels(canvasPoint);
    // Floor sends -0.5 to -1, which pixel() answers with transparent black; a bare cast would give
    // 0 and read the edge pixel.
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenTarget::savePng(const std::filesystem::path& path, std::string* error) const
{
    // Not logged here, because the constructor already logged why there is no surface.
    if (!surface_) {
        if (error)
            *error = "no surface";
        return false;
    }
    std::error_code ec;
    // A bare file name has no folder to make. A failure in ec is not checked, as the write below
    // then fails and reports it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
        std::string message = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        spdlog::error("offscreen: {}", message);
        if (error)
            *error = message;
        return false;
    }
    return true;
}

} // namespace engine
