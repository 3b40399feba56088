#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The renderer's textures, one per picture, made on first use and kept while the picture
// lives. A picture rewritten in place (the glyph atlas) is uploaded again when its version
// moves on: only the part that changed, when the picture can tell it. Textures of pictures
// that are gone are freed by purge().
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) { }
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    enum class Variant { Picture, Silhouette };

    // The texture for the picture, or null for none (or when it cannot be made; logged). The
    // silhouette is the picture in white with its own alpha: light added through it lights
    // only the picture's shape (the shine).
    SDL_Texture* texture(const MeshTexture& source, Variant variant = Variant::Picture);
    // Frees the textures of pictures nobody holds any more.
    void purge();
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    // Sends the picture's pixels to the texture (made or remade first when its size differs):
    // only `part` of them when it is given and the texture is not new.
    bool upload(Entry& entry, const Picture& picture, Variant variant, std::optional<PixelRect> part = std::nullopt);

    SDL_Renderer* renderer_;
    std::unordered_map<const Picture*, Entry> entries_;
    std::unordered_map<const Picture*, Entry> silhouettes_;
};

} // namespace engine
