#include "engine/ui/GlyphAtlas.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int Border = 1;

// The part of a square coverage `size` pixels a side as RGBA rows `pitch` bytes apart: white,
// the coverage in alpha. Transparent white where there is no glyph, so that linear filtering at
// a glyph's edge blends towards white and not towards black.
void expand(const std::vector<std::uint8_t>& coverage, int size, const PixelRect& part, std::uint8_t* rgba, int pitch)
{
    for (int y = 0; y < part.height; ++y) {
        const std::uint8_t* from = coverage.data() + static_cast<std::size_t>(part.y + y) * static_cast<std::size_t>(size) + part.x;
        std::uint8_t* to = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < part.width; ++x) {
            to[x * 4 + 0] = 255;
            to[x * 4 + 1] = 255;
            to[x * 4 + 2] = 255;
            to[x * 4 + 3] = from[x];
        }
    }
}

} // namespace

GlyphAtlas::GlyphAtlas(int largestSize, int startSize)
    : largestSize_(std::max(largestSize, 64))
    , size_(std::clamp(startSize, 64, largestSize_))
    , skyline_ { Segment { 0, 0, size_ } }
{
    startPicture();
}

void GlyphAtlas::startPicture()
{
    coverage_ = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
    picture_ = Picture::madeBy(size_, size_, [coverage = coverage_, size = size_]() -> PicturePtr {
        auto picture = std::make_shared<Picture>(size, size);
        expand(*coverage, size, PixelRect { 0, 0, size, size }, picture->pixels().data(), size * 4);
        return picture;
    });
}

void GlyphAtlas::restart(int size)
{
    if (size != size_) {
        size_ = size;
        startPicture();
    } else {
        std::fill(coverage_->begin(), coverage_->end(), std::uint8_t { 0 });
        picture_->dropPixels();
    }
    skyline_.assign(1, Segment { 0, 0, size_ });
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

std::optional<int> GlyphAtlas::skylineFit(std::size_t index, int w, int h) const
{
    // The lowest the rectangle can sit with its left edge at this segment: on the highest of
    // the segments it spans.
    const int x = skyline_[index].x;
    if (x + w > size_)
        return std::nullopt;
    int y = 0;
    int left = w;
    for (std::size_t i = index; left > 0; ++i) {
        if (i == skyline_.size())
            return std::nullopt;
        y = std::max(y, skyline_[i].y);
        if (y + h > size_)
            return std::nullopt;
        left -= skyline_[i].width;
    }
    return y;
}

std::optional<PixelRect> GlyphAtlas::place(int w, int h)
{
    // Bottom-left on the skyline: the place whose top ends lowest, the narrower segment first.
    std::size_t best = skyline_.size();
    int bestY = 0, bestTop = size_ + 1, bestWidth = size_ + 1;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        auto y = skylineFit(i, w, h);
        if (!y)
            continue;
        const int top = *y + h;
        if (top < bestTop || (top == bestTop && skyline_[i].width < bestWidth)) {
            best = i;
            bestY = *y;
            bestTop = top;
            bestWidth = skyline_[i].width;
        }
    }
    if (best == skyline_.size())
        return std::nullopt;

    const int x = skyline_[best].x;
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(best), Segment { x, bestTop, w });
    // The segments under the new one shrink or go.
    for (std::size_t i = best + 1; i < skyline_.size();) {
        Segment& segment = skyline_[i];
        const int covered = x + w - segment.x;
        if (covered <= 0)
            break;
        if (covered < segment.width) {
            segment.x += covered;
            segment.width -= covered;
            break;
        }
        skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Neighbours at the same height are one segment.
    for (std::size_t i = 0; i + 1 < skyline_.size();) {
        if (skyline_[i].y == skyline_[i + 1].y) {
            skyline_[i].width += skyline_[i + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    return PixelRect { x, bestY, w, h };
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
    auto place = this->place(w, h);
    if (!place) {
        if (size_ < largestSize_) {
            int size = std::min(size_ * 2, largestSize_);
            spdlog::info("glyph atlas: {}x{} is full; growing to {}x{}", size_, size_, size, size);
            restart(size);
        } else {
            spdlog::info("glyph atlas: {}x{} is full; starting it again", size_, size_);
            clear();
        }
        place = this->place(w, h);
    }
    return PixelRect { place->x + Border, place->y + Border, width, height };
}

void GlyphAtlas::write(const PixelRect& rect, const std::uint8_t* coverage, int pitch)
{
    for (int y = 0; y < rect.height; ++y)
        std::memcpy(coverage_->data() + static_cast<std::size_t>(rect.y + y) * static_cast<std::size_t>(size_) + rect.x,
            coverage + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(rect.width));
    // Pixels made before this write no longer show it.
    picture_->dropPixels();
    ++version_;
    // A short memory is enough: a renderer that fell further behind sends the whole picture.
    constexpr std::size_t Remembered = 4096;
    if (writes_.size() >= Remembered) {
        oldestKnown_ = writes_[writes_.size() / 2].version;
        writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(writes_.size() / 2));
    }
    writes_.push_back({ version_, rect });
}

std::uint8_t GlyphAtlas::coverageAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= size_ || y >= size_)
        return 0;
    return (*coverage_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x)];
}

bool GlyphAtlas::copyPixels(const Picture& picture, const PixelRect& part, std::uint8_t* rgba, int pitch) const
{
    // An older picture (before the atlas grew) is made from its own coverage, not this one.
    if (&picture != picture_.get() || part.x < 0 || part.y < 0 || part.width < 0 || part.height < 0
        || part.x + part.width > size_ || part.y + part.height > size_)
        return false;
    expand(*coverage_, size_, part, rgba, pitch);
    return true;
}

} // namespace engine
