#include "engine/ui/GlyphAtlas.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int Border = 1;
}

GlyphAtlas::GlyphAtlas(int largestSize, int startSize)
    : largestSize_(std::max(largestSize, 64))
    , size_(std::clamp(startSize, 64, largestSize_))
    , picture_(std::make_shared<Picture>(size_, size_))
{
    // Transparent white, so that linear filtering at a glyph's edge blends towards white and
    // not towards black.
    picture_->fill({ 255, 255, 255, 0 });
}

void GlyphAtlas::restart(int size)
{
    if (size != size_) {
        size_ = size;
        picture_ = std::make_shared<Picture>(size_, size_);
    }
    picture_->fill({ 255, 255, 255, 0 });
    shelves_.clear();
    nextShelfY_ = 0;
    ++version_;
    ++generation_;
    writes_.clear();
    oldestKnown_ = version_;
}

void GlyphAtlas::clear()
{
    restart(size_);
}

std::optional<PixelRect> GlyphAtlas::changedSince(std::uint64_t version) const
{
    if (version < oldestKnown_)
        return std::nullopt;
    int x0 = size_, y0 = size_, x1 = 0, y1 = 0;
    for (const Write& w : writes_) {
        if (w.version <= version)
            continue;
        x0 = std::min(x0, w.rect.x);
        y0 = std::min(y0, w.rect.y);
        x1 = std::max(x1, w.rect.x + w.rect.width);
        y1 = std::max(y1, w.rect.y + w.rect.height);
    }
    if (x1 <= x0 || y1 <= y0)
        return PixelRect { 0, 0, 0, 0 };
    return PixelRect { x0, y0, x1 - x0, y1 - y0 };
}

GlyphAtlas::Shelf* GlyphAtlas::shelfFor(int w, int h)
{
    // The shelf that wastes the least height, among those not much taller than the glyph: a
    // shelf of capitals takes no commas. A new shelf is opened at the glyph's height.
    const int tallest = h + std::max(2, h / 4);
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.height >= h && shelf.height <= tallest && shelf.used + w <= size_ && (!best || shelf.height < best->height))
            best = &shelf;
    if (best)
        return best;
    if (nextShelfY_ + h <= size_) {
        shelves_.push_back(Shelf { nextShelfY_, h, 0 });
        nextShelfY_ += h;
        return &shelves_.back();
    }
    // No room for a new shelf: any shelf tall enough will do.
    for (Shelf& shelf : shelves_)
        if (shelf.height >= h && shelf.used + w <= size_ && (!best || shelf.height < best->height))
            best = &shelf;
    return best;
}

std::optional<PixelRect> GlyphAtlas::allocate(int width, int height)
{
    int w = width + 2 * Border;
    int h = height + 2 * Border;
    if (width <= 0 || height <= 0 || w > largestSize_ || h > largestSize_)
        return std::nullopt;
    if (w > size_ || h > size_) {
        // A glyph larger than the picture now: a picture large enough for it.
        int size = size_;
        while (size < w || size < h)
            size = std::min(size * 2, largestSize_);
        spdlog::info("glyph atlas: a {}x{} glyph needs more than {}x{}; growing to {}x{}", width, height, size_, size_, size, size);
        restart(size);
    }
    Shelf* shelf = shelfFor(w, h);
    if (!shelf) {
        if (size_ < largestSize_) {
            int size = std::min(size_ * 2, largestSize_);
            spdlog::info("glyph atlas: {}x{} is full; growing to {}x{}", size_, size_, size, size);
            restart(size);
        } else {
            spdlog::info("glyph atlas: {}x{} is full; starting it again", size_, size_);
            clear();
        }
        shelf = shelfFor(w, h);
    }
    PixelRect rect { shelf->used + Border, shelf->y + Border, width, height };
    shelf->used += w;
    return rect;
}

void GlyphAtlas::write(const PixelRect& rect, const std::uint8_t* coverage, int pitch)
{
    auto& pixels = picture_->pixels();
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* dst = &pixels[(static_cast<std::size_t>(rect.y + y) * size_ + rect.x) * 4];
        for (int x = 0; x < rect.width; ++x) {
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    ++version_;
    // A short memory is enough: a renderer that fell further behind sends the whole picture.
    constexpr std::size_t Remembered = 4096;
    if (writes_.size() >= Remembered) {
        oldestKnown_ = writes_[writes_.size() / 2].version;
        writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(writes_.size() / 2));
    }
    writes_.push_back({ version_, rect });
}

} // namespace engine
