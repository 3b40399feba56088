#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: RGBA, 8 bits a channel, rows from the top, no padding between rows.
// Pictures are built once and then shared read-only (std::shared_ptr<const Picture>); the
// renderer keys its textures on the object.
//
// A picture whose pixels can be made again (from its file, by its generator) may be given that
// way as its source. Its pixels are then a cache: the renderer drops them once it holds the
// picture as a texture (dropPixels), and the first read after that (pixels(), pixel(), a new
// texture) makes them again from the source, here and nowhere else. The picture's size and what
// it shows never change, so dropping and restoring are invisible to readers, and both are
// allowed on a const picture. A picture without a source (the glyph atlas, a decoded download,
// a picture built in a test) always keeps its pixels. Pictures with a source are used from the
// main thread only: restoring is not guarded against a second thread. Writing to a picture
// (pixels() of a non-const picture, setPixel, fill) makes its pixels its own: the source is
// forgotten, so what was written is never dropped.
//
// A picture may also start without pixels (madeBy): its source then makes them on first read.
// Such a picture may show data that changes (the glyph atlas's coverage) as long as its owner
// drops its pixels whenever the data changes, so that the next read makes them anew.
class Picture {
public:
    using Pixel = std::array<std::uint8_t, 4>; // r, g, b, a
    // Makes the same picture again (its size and pixels); null when it cannot.
    using Source = std::function<std::shared_ptr<const Picture>()>;

    // A transparent picture of the given size (negative sizes count as 0).
    Picture(int width, int height);
    // Takes the pixels as they are; `rgba` must hold width * height * 4 bytes, else the
    // picture is made transparent at that size and the mismatch is logged.
    Picture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // The pixels, made again first when they were dropped.
    const std::vector<std::uint8_t>& pixels() const;
    // For writing: the picture keeps them from then on (see above).
    std::vector<std::uint8_t>& pixels();

    // Out-of-range coordinates read as transparent and are ignored when written.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel value);
    void fill(Pixel value);

    // A picture of that size whose pixels `source` makes on first read; none are made before.
    static std::shared_ptr<const Picture> madeBy(int width, int height, Source source);

    // Gives the picture the way to make its pixels again, when `picture` is its only holder
    // (a picture just made or loaded); a picture that someone else holds too is left as it is,
    // since they may rely on its pixels staying. Returns whether the source was given.
    static bool adoptSource(const std::shared_ptr<const Picture>& picture, Source source);
    bool hasSource() const { return static_cast<bool>(source_); }
    // Frees the pixels when the picture has a source; otherwise does nothing. Returns the
    // bytes freed.
    std::size_t dropPixels() const;
    // Whether the pixels are in memory now (a picture without a source always has them).
    bool pixelsResident() const { return !dropped_; }

private:
    // Restores dropped pixels and forgets the source, before a write.
    void ownPixels();
    // Makes dropped pixels again from the source. A source that fails or gives another size
    // leaves the picture transparent (logged), never a picture of the wrong size.
    void restorePixels() const;

    int width_;
    int height_;
    // A cache of what the source makes when the picture has one (see above).
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool dropped_ = false;
    // Set once by adoptSource while the picture has a single holder; part of the cache.
    mutable Source source_;
};

using PicturePtr = std::shared_ptr<const Picture>;

// Drops the pixels of every picture of the list that still lives and has a source (see
// Picture::dropPixels), then empties the list. Returns the bytes freed.
std::size_t dropPixelsOf(std::vector<std::weak_ptr<const Picture>>& pictures);

// Decodes a PNG or JPEG (or another format SDL_image reads) held in memory, as it comes from
// an HTTP body. Returns null and sets `error` when the bytes are not a picture.
PicturePtr decodePicture(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
PicturePtr loadPictureFile(const std::filesystem::path& path, std::string* error = nullptr);
// Frees what the decoder keeps for the calling thread (SDL's per-thread error text). A
// background thread that decoded pictures calls it before it ends.
void endPictureDecodingOnThisThread();
// Writes the picture as PNG (screenshots, generated assets, test fixtures).
bool savePicturePng(const Picture& picture, const std::filesystem::path& path, std::string* error = nullptr);

} // namespace engine
