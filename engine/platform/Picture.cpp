/*
 * Holds RGBA pixels that can be dropped and remade on demand, and moves pictures between that form
 * and image files through SDL_image. Reads go through a check of the dropped flag that calls the
 * source when needed, while writes first restore the pixels and then cut the source off. Both
 * decoders end in one conversion step that yields tightly packed rows, and saving lends those rows
 * back to SDL. The flag, the pixel buffer and the source change together, so a dropped picture
 * always still has its source.
 */
#include "engine/platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace engine {

// The buffer is sized from the clamped members, not the arguments, which works because width_ and
// height_ are declared before pixels_.
Picture::Picture(int width, int height)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
    , pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0)
{
}

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba)
    : Picture(width, height)
{
    if (rgba.size() == pixels_.size())
        pixels_ = std::move(rgba);
    else
        spdlog::error("picture: {} bytes given for {}x{} RGBA ({} expected); left transparent", rgba.size(), width_,
            height_, pixels_.size());
}

const std::vector<std::uint8_t>& Picture::pixels() const
{
    if (dropped_)
        restorePixels();
    return pixels_;
}

std::vector<std::uint8_t>& Picture::pixels()
{
    ownPixels();
    return pixels_;
}

void Picture::ownPixels()
{
    // Restoring must come before the source is cleared, since the source is what makes the pixels.
    if (dropped_)
        restorePixels();
    source_ = nullptr;
}

std::shared_ptr<const Picture> Picture::madeBy(int width, int height, Source source)
{
    // Built at 0 x 0 so that no buffer is allocated; the real size is filled in afterwards. An
    // empty picture has no pixels to make, so it is not marked dropped.
    auto picture = std::make_shared<Picture>(0, 0);
    picture->width_ = std::max(width, 0);
    picture->height_ = std::max(height, 0);
    picture->source_ = std::move(source);
    picture->dropped_ = !picture->empty();
    return picture;
}

bool Picture::adoptSource(const std::shared_ptr<const Picture>& picture, Source source)
{
    // A count of 1 means the caller's own pointer is the only one; a second shared_ptr anywhere
    // refuses the source.
    if (!picture || !source || picture.use_count() != 1)
        return false;
    picture->source_ = std::move(source);
    return true;
}

std::size_t Picture::dropPixels() const
{
    if (!source_ || dropped_ || empty())
        return 0;
    // Measured before clearing, because clear() alone keeps the allocation and shrink_to_fit()
    // then asks for its release.
    const std::size_t bytes = pixels_.capacity();
    pixels_.clear();
    pixels_.shrink_to_fit();
    dropped_ = true;
    return bytes;
}

std::size_t dropPixelsOf(std::vector<std::weak_ptr<const Picture>>& pictures)
{
    std::size_t bytes = 0;
    // Pictures already destroyed fail to lock and are skipped; one listed twice counts once, as
    // its second drop returns 0.
    for (auto& weak : pictures)
        if (PicturePtr picture = weak.lock())
            bytes += picture->dropPixels();
    pictures.clear();
    return bytes;
}

void Picture::restorePixels() const
{
    // Cleared before the source runs, so a source that reads this picture's pixels() gets the
    // empty buffer instead of calling back into here endlessly. It also stays cleared after a
    // failure: the transparent pixels are kept until the next drop, not retried on each read.
    dropped_ = false;
    const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    std::shared_ptr<const Picture> again = source_ ? source_() : nullptr;
    // The result is copied only if it is another object of the same size; a source handing back
    // this very picture would offer just its own emptied buffer.
    if (again && again.get() != this && again->width() == width_ && again->height() == height_) {
        pixels_ = again->pixels();
        if (pixels_.size() == expected)
            return;
    }
    if (!again)
        spdlog::error("picture: the {}x{} picture's pixels cannot be made again; left transparent", width_, height_);
    else
        spdlog::error("picture: the {}x{} picture was made again at {}x{}; left transparent", width_, height_,
            again->width(), again->height());
    pixels_.assign(expected, 0);
}

Picture::Pixel Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return { 0, 0, 0, 0 };
    if (dropped_)
        restorePixels();
    // Rows are packed, so in a picture 10 wide the pixel (3, 2) starts at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

void Picture::setPixel(int x, int y, Pixel value)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Comes after the range check, so an ignored write leaves the source in place.
    ownPixels();
    std::memcpy(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], value.data(), 4);
}

void Picture::fill(Pixel value)
{
    // The loop runs over the buffer's length, which is zero while the pixels are dropped;
    // restoring first gives it its full size.
    ownPixels();
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        std::memcpy(&pixels_[i], value.data(), 4);
}

namespace {

void initImageCodecs()
{
    // The first caller on any thread does the setup and others wait for it. A missing codec only
    // warns, so the formats that did load keep working.
    static std::once_flag once;
    std::call_once(once, [] {
        int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(wanted) & wanted) != wanted)
            spdlog::warn("picture: SDL_image could not load every codec: {}", IMG_GetError());
    });
}

// Copies any SDL surface into an RGBA picture; frees the surface.
PicturePtr fromSurface(SDL_Surface* surface, std::string* error)
{
    // RGBA32 names the byte order r, g, b, a in memory on any endianness, which is the layout
    // Picture keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        if (error)
            *error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because a surface's pitch may be larger than width * 4, while the picture
    // has no gap between rows.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->pixels().data() + y * rowBytes, src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

} // namespace

PicturePtr decodePicture(std::span<const std::uint8_t> bytes, std::string* error)
{
    if (bytes.empty()) {
        if (error)
            *error = "no bytes to decode";
        return nullptr;
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error)
            *error = "the picture is too large to decode";
        return nullptr;
    }
    initImageCodecs();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    // With freesrc set, SDL_image closes the reader on failure as well, so neither path below
    // frees it.
    SDL_Surface* surface = IMG_Load_RW(rw, /*freesrc=*/1);
    if (!surface) {
        if (error)
            *error = std::string("not a picture: ") + IMG_GetError();
        return nullptr;
    }
    return fromSurface(surface, error);
}

PicturePtr loadPictureFile(const std::filesystem::path& path, std::string* error)
{
    initImageCodecs();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        if (error)
            *error = std::string("cannot load ") + path.string() + ": " + IMG_GetError();
        return nullptr;
    }
    return fromSurface(surface, error);
}

void endPictureDecodingOnThisThread()
{
    SDL_TLSCleanup();
}

bool savePicturePng(const Picture& picture, const std::filesystem::path& path, std::string* error)
{
    if (picture.empty()) {
        if (error)
            *error = "an empty picture cannot be saved";
        return false;
    }
    initImageCodecs();
    // The surface borrows the picture's buffer and freeing it leaves that buffer alone. The
    // const_cast is there because SDL asks for a mutable pointer; saving only reads. Calling
    // pixels() also brings dropped pixels back first.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels().data()),
        picture.width(), picture.height(), 32, picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error)
            *error = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine
