#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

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

bool TextureCache::upload(Entry& entry, const Picture& picture, Variant variant)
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
    }
    // Textures are ARGB8888, the format SDL's software blitters are fastest at.
    std::vector<std::uint8_t> converted(picture.pixels().size());
    SDL_ConvertPixels(picture.width(), picture.height(), SDL_PIXELFORMAT_RGBA32, picture.pixels().data(), picture.width() * 4,
        SDL_PIXELFORMAT_ARGB8888, converted.data(), picture.width() * 4);
    if (variant == Variant::Silhouette) {
        // ARGB8888 keeps blue, green and red in the low three bytes.
        for (std::size_t i = 0; i < converted.size(); i += 4)
            converted[i] = converted[i + 1] = converted[i + 2] = 255;
    }
    if (SDL_UpdateTexture(entry.texture, nullptr, converted.data(), picture.width() * 4) != 0) {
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
        if (!upload(entry, *picture, variant))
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
