#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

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
}

bool TextureCache::upload(Entry& entry, const Picture& picture, Variant variant, std::optional<PixelRect> part)
{
    if (!entry.texture || entry.width != picture.width() || entry.height != picture.height()) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.width(), picture.height());
        if (!entry.texture) {
            spdlog::error("render: cannot make a {}x{} texture: {}", picture.width(), picture.height(), SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = picture.width();
        entry.height = picture.height();
        part.reset(); // a new texture takes the whole picture
    }
    // Only the part that changed, kept inside the picture; the whole picture when unknown.
    int x0 = 0, y0 = 0, x1 = picture.width(), y1 = picture.height();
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
    // Textures are ARGB8888, the format SDL's software blitters are fastest at.
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t* first = picture.pixels().data() + (static_cast<std::size_t>(y0) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x0)) * 4;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, first, picture.width() * 4, SDL_PIXELFORMAT_ARGB8888,
        converted.data(), width * 4);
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
    return true;
}

SDL_Texture* TextureCache::texture(const MeshTexture& source, Variant variant)
{
    auto& cache = variant == Variant::Picture ? entries_ : silhouettes_;
    const Picture* picture = source.picture.get();
    if (!picture || picture->empty())
        return nullptr;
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
        if (!upload(entry, *picture, variant)) {
            if (entry.texture)
                SDL_DestroyTexture(entry.texture);
            return nullptr;
        }
        return cache.emplace(picture, entry).first->second.texture;
    }
    Entry& entry = it->second;
    if (entry.version != source.version) {
        // A picture rewritten in place (the glyph atlas) may say which part changed: only
        // that part is sent again, not the whole picture.
        std::optional<PixelRect> part;
        if (source.updates)
            part = source.updates->changedSince(entry.version);
        if (!upload(entry, *picture, variant, part))
            return nullptr;
        entry.version = source.version;
    }
    return entry.texture;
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
