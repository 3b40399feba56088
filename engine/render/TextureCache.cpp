#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

namespace {

int reducedSize(int size, int reduction)
{
    return (size + reduction - 1) / reduction;
}

// The picture box-filtered: each texel the mean of its `reduction` x `reduction` block (fewer
// at the right and bottom edges). Colours are weighted by their alpha, so the colour of
// transparent pixels does not darken or lighten the edges of a shape.
std::vector<std::uint8_t> boxFiltered(const Picture& picture, int reduction, int width, int height)
{
    const std::vector<std::uint8_t>& source = picture.pixels();
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    std::vector<std::uint8_t> reduced(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * reduction, y1 = std::min(y0 + reduction, sourceHeight);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * reduction, x1 = std::min(x0 + reduction, sourceWidth);
            std::uint32_t weighted[3] = { 0, 0, 0 }, plain[3] = { 0, 0, 0 }, alpha = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = &source[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(x0)) * 4];
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    for (int c = 0; c < 3; ++c) {
                        weighted[c] += static_cast<std::uint32_t>(p[c]) * p[3];
                        plain[c] += p[c];
                    }
                    alpha += p[3];
                    ++count;
                }
            }
            std::uint8_t* out = &reduced[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + count / 2) / count);
            out[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
        }
    }
    return reduced;
}

} // namespace

TextureCache::~TextureCache()
{
    clear();
}

void TextureCache::clear()
{
    for (auto* map : { &entries_, &silhouettes_ }) {
        for (auto& [key, entry] : *map)
            if (entry.texture)
                SDL_DestroyTexture(entry.texture);
        map->clear();
    }
    uploaded_.clear();
}

bool TextureCache::mayReduce(const MeshTexture& source)
{
    // A picture rewritten in place is sent again piece by piece, which a reduced texture
    // cannot take; a small picture costs little at its full size.
    const Picture* picture = source.picture.get();
    return picture && !source.updates
        && static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height()) >= SmallestReducedPixels;
}

int TextureCache::reductionFor(float outputPixelsPerTexel)
{
    // A draw up to 6 % larger than a step still takes it. The reference canvas in a window of
    // half its size gives exactly one half, give or take rounding; and a dialog popping open
    // overshoots its size by 5 % for a moment: made at the full size then, its panel's texture
    // would hold four times the pixels for good (a texture never shrinks).
    if (outputPixelsPerTexel <= 0.25f * StepTolerance)
        return 4;
    if (outputPixelsPerTexel <= 0.5f * StepTolerance)
        return 2;
    return 1;
}

TextureCache::Totals TextureCache::totals() const
{
    Totals totals;
    for (const auto* map : { &entries_, &silhouettes_ })
        for (const auto& [key, entry] : *map)
            if (entry.texture) {
                ++totals.textures;
                totals.bytes += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
            }
    return totals;
}

bool TextureCache::upload(Entry& entry, const MeshTexture& source, Variant variant, std::optional<PixelRect> part)
{
    const Picture& picture = *source.picture;
    const int reduction = std::max(entry.reduction, 1);
    const int textureWidth = reducedSize(picture.width(), reduction);
    const int textureHeight = reducedSize(picture.height(), reduction);
    if (!entry.texture || entry.width != textureWidth || entry.height != textureHeight) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, textureWidth, textureHeight);
        if (!entry.texture) {
            spdlog::error("render: cannot make a {}x{} texture: {}", textureWidth, textureHeight, SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = textureWidth;
        entry.height = textureHeight;
        part.reset(); // a new texture takes the whole picture
    }
    if (reduction > 1)
        part.reset(); // a reduced texture is made whole
    // Only the part that changed, kept inside the picture; the whole picture when unknown.
    int x0 = 0, y0 = 0, x1 = textureWidth, y1 = textureHeight;
    if (part) {
        x0 = std::clamp(part->x, 0, picture.width());
        y0 = std::clamp(part->y, 0, picture.height());
        x1 = std::clamp(part->x + part->width, x0, picture.width());
        y1 = std::clamp(part->y + part->height, y0, picture.height());
    }
    const int width = x1 - x0;
    const int height = y1 - y0;
    if (width == 0 || height == 0)
        return true;
    // Pixels made for this upload: the picture reduced, or the part as its owner gives it.
    std::vector<std::uint8_t> made;
    const std::uint8_t* first = nullptr;
    int pitch = 0;
    if (reduction > 1) {
        made = boxFiltered(picture, reduction, textureWidth, textureHeight);
        first = made.data();
        pitch = textureWidth * 4;
    } else if (source.updates) {
        made.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        if (source.updates->copyPixels(picture, PixelRect { x0, y0, width, height }, made.data(), width * 4)) {
            first = made.data();
            pitch = width * 4;
        }
    }
    if (!first) {
        first = picture.pixels().data() + (static_cast<std::size_t>(y0) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x0)) * 4;
        pitch = picture.width() * 4;
    }
    // Textures are ARGB8888, the format SDL's software blitters are fastest at.
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, first, pitch, SDL_PIXELFORMAT_ARGB8888, converted.data(), width * 4);
    if (variant == Variant::Silhouette) {
        // ARGB8888 keeps blue, green and red in the low three bytes.
        for (std::size_t i = 0; i < converted.size(); i += 4)
            converted[i] = converted[i + 1] = converted[i + 2] = 255;
    }
    SDL_Rect area { x0, y0, width, height };
    if (SDL_UpdateTexture(entry.texture, &area, converted.data(), width * 4) != 0) {
        spdlog::error("render: cannot upload a picture: {}", SDL_GetError());
        return false;
    }
    if (picture.hasSource())
        uploaded_.push_back(entry.picture);
    return true;
}

SDL_Texture* TextureCache::texture(const MeshTexture& source, Variant variant, float outputPixelsPerTexel)
{
    auto& cache = variant == Variant::Picture ? entries_ : silhouettes_;
    const Picture* picture = source.picture.get();
    if (!picture || picture->empty())
        return nullptr;
    const int wanted = mayReduce(source) ? reductionFor(outputPixelsPerTexel) : 1;
    auto it = cache.find(picture);
    if (it != cache.end() && it->second.picture.expired()) {
        // Another picture now lives at the address of one that is gone.
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        cache.erase(it);
        it = cache.end();
    }
    if (it == cache.end()) {
        Entry entry;
        entry.picture = source.picture;
        entry.version = source.version;
        entry.reduction = wanted;
        if (!upload(entry, source, variant)) {
            if (entry.texture)
                SDL_DestroyTexture(entry.texture);
            return nullptr;
        }
        return cache.emplace(picture, entry).first->second.texture;
    }
    Entry& entry = it->second;
    if (wanted < entry.reduction && sharperForLongEnough(entry)) {
        // Drawn larger than any draw before, for long enough: made again from the whole
        // picture, sharper. It never shrinks again, so a picture drawn at two sizes is not
        // made over and over.
        entry.reduction = wanted;
        entry.wantsSharper = false;
        if (!upload(entry, source, variant))
            return nullptr;
        entry.version = source.version;
    } else if (entry.version != source.version) {
        // A picture rewritten in place (the glyph atlas) may say which part changed: only
        // that part is sent again, not the whole picture.
        std::optional<PixelRect> part;
        if (source.updates)
            part = source.updates->changedSince(entry.version);
        if (!upload(entry, source, variant, part))
            return nullptr;
        entry.version = source.version;
    }
    return entry.texture;
}

bool TextureCache::sharperForLongEnough(Entry& entry)
{
    // A frame in between without such a draw starts the count again; a smaller draw of the
    // same picture in a frame that has a larger one does not.
    if (!entry.wantsSharper || entry.sharperLast + 1 < frame_)
        entry.sharperSince = frame_;
    entry.wantsSharper = true;
    entry.sharperLast = frame_;
    return frame_ - entry.sharperSince + 1 >= SharpenAfterFrames;
}

std::size_t TextureCache::releaseUploadedPixels()
{
    return dropPixelsOf(uploaded_);
}

void TextureCache::purge()
{
    for (auto* map : { &entries_, &silhouettes_ }) {
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.picture.expired()) {
                if (it->second.texture)
                    SDL_DestroyTexture(it->second.texture);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace engine
