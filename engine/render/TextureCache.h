#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The renderer's textures, one per picture, made on first use and kept while the picture
// lives. A picture rewritten in place (the glyph atlas) is uploaded again when its version
// moves on: only the part that changed, when the picture can tell it. Textures of pictures
// that are gone are freed by purge().
//
// A texture is only as large as its draws need: when every draw so far showed a picture at
// half its pixels or less (the reference canvas drawn in a smaller window), the texture is the
// picture box-filtered down by 2, or by 4, and it is made again larger once draws have needed
// more for SharpenAfterFrames frames in a row (a window grown, a node scaled up for good); a
// draw a few per cent larger than a step still takes it. A moment's growth (a dialog's pop, its
// closing shake, a punch) shows the texture a little magnified instead of keeping it four
// times larger for as long as the picture lives.
// Pictures rewritten in place always keep their full size, and so do small ones (icons, rings,
// marks): they cost little, and their thin strokes stay crisp where the renderer samples the
// nearest texel (SDL's software renderer).
//
// Pictures that can make their pixels again (see Picture) give them back once they are
// uploaded: releaseUploadedPixels(), at the end of a frame, drops the pixels of every picture
// uploaded since the last call. A texture made later (a silhouette, a larger size) reads them
// again, which makes them again.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) { }
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    enum class Variant { Picture, Silhouette };

    // The texture for the picture, or null for none (or when it cannot be made; logged). The
    // silhouette is the picture in white with its own alpha: light added through it lights
    // only the picture's shape (the shine). `outputPixelsPerTexel` is how many output pixels
    // one picture pixel covers in the draw at hand, at most (1 or more: the picture's own size).
    SDL_Texture* texture(const MeshTexture& source, Variant variant = Variant::Picture, float outputPixelsPerTexel = 1.0f);
    // Drops the pixels of the pictures uploaded since the last call, those that can make them
    // again. Returns the bytes freed.
    std::size_t releaseUploadedPixels();
    // Frees the textures of pictures nobody holds any more.
    void purge();
    // Ends a frame: draws from now on belong to the next one.
    void endFrame() { ++frame_; }
    void clear();
    std::size_t size() const { return entries_.size(); }

    // The textures held now: how many, and their pixels' bytes.
    struct Totals {
        std::size_t textures = 0;
        std::size_t bytes = 0;
    };
    Totals totals() const;

    // Whether the picture's texture may be smaller than the picture: drawing it need only be
    // measured then.
    static bool mayReduce(const MeshTexture& source);
    // How many picture pixels make one texel for a draw showing `outputPixelsPerTexel` output
    // pixels for each picture pixel: 4 or 2 when that is a quarter or a half or less (or at
    // most StepTolerance times that), else 1.
    static int reductionFor(float outputPixelsPerTexel);
    static constexpr float StepTolerance = 1.06f;
    // How many frames in a row draws must need a sharper texture before it is made again:
    // half a second at 60 frames a second, longer than a dialog's pop or closing shake.
    static constexpr std::uint64_t SharpenAfterFrames = 30;
    // Pictures of fewer pixels than this are always sent whole (88 KB of texture): the loader's
    // rings (132x132) among them, whose thin strokes would fade when filtered down. A card's
    // face (180x252) is not: the faces of a shoe's cards add up.
    static constexpr std::size_t SmallestReducedPixels = 150 * 150;

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0; // the texture's size
        int reduction = 1;         // picture pixels a texel, along each side
        // The frames in a row, up to the last one, in which a draw needed a sharper texture.
        std::uint64_t sharperSince = 0, sharperLast = 0;
        bool wantsSharper = false;
    };
    // Whether draws have needed the entry sharper for long enough to make it again.
    bool sharperForLongEnough(Entry& entry);
    // Sends the picture's pixels to the texture (made or remade first when its size differs):
    // only `part` of them when it is given and the texture is not new. A picture rewritten in
    // place may give the pixels itself (`updates`).
    bool upload(Entry& entry, const MeshTexture& source, Variant variant, std::optional<PixelRect> part = std::nullopt);

    SDL_Renderer* renderer_;
    std::unordered_map<const Picture*, Entry> entries_;
    std::unordered_map<const Picture*, Entry> silhouettes_;
    std::vector<std::weak_ptr<const Picture>> uploaded_;
    std::uint64_t frame_ = 0;
};

} // namespace engine
