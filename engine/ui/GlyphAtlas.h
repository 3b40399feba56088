#pragma once

#include "engine/platform/Picture.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One picture that holds rendered glyphs side by side, white with their coverage in alpha, so
// that every text samples the same texture and takes its colour from its vertices. The atlas
// keeps the coverage alone, a byte a pixel; the picture's RGBA pixels are made from it only
// when someone reads them, and the renderer is given the parts it uploads (copyPixels).
//
// Glyphs are packed bottom-left on a skyline (the top edge of what is placed so far, as
// segments from left to right): each goes where its top ends lowest, so a short letter fills
// the room beside a tall one instead of a row as tall as the tallest. The version changes with
// every glyph written, so the renderer knows when to upload the picture again. The picture
// starts small and, when it is full, is made again twice as large (up to its largest size);
// a full atlas at its largest size is cleared. Either way the generation changes: every text
// then lays itself out again and asks for its glyphs anew, and picture() is a new picture.
class GlyphAtlas : public PictureUpdates {
public:
    static constexpr int DefaultLargestSize = 2048;
    static constexpr int DefaultStartSize = 1024;

    // Square pictures, from `startSize` (at most `largestSize`) to `largestSize` pixels a side.
    explicit GlyphAtlas(int largestSize = DefaultLargestSize, int startSize = DefaultStartSize);

    // Room for a glyph of that many pixels (one pixel of transparent border is kept around
    // each), or none when it is larger than the largest picture. A full atlas grows or is
    // cleared first.
    std::optional<PixelRect> allocate(int width, int height);
    // Copies the coverage (0..255 per pixel, rows from the top) into the rectangle.
    void write(const PixelRect& rect, const std::uint8_t* coverage, int pitch);
    // The coverage at a pixel of the picture now; 0 outside it.
    std::uint8_t coverageAt(int x, int y) const;

    PicturePtr picture() const { return picture_; }
    // The picture's side now.
    int size() const { return size_; }
    int largestSize() const { return largestSize_; }
    std::uint64_t version() const { return version_; }
    std::uint64_t generation() const { return generation_; }

    // Clears every glyph (the generation changes); the picture keeps its size.
    void clear();

    std::optional<PixelRect> changedSince(std::uint64_t version) const override;
    bool copyPixels(const Picture& picture, const PixelRect& part, std::uint8_t* rgba, int pitch) const override;

private:
    // Starts again empty on a picture of `size` pixels a side.
    void restart(int size);
    // A new, empty coverage of `size_` pixels a side, and its picture.
    void startPicture();
    struct Segment {
        int x;
        int y; // the height taken below it
        int width;
    };
    // Where a rectangle `w` by `h` (a glyph and its border) goes, taken; none when it is full.
    std::optional<PixelRect> place(int w, int h);
    // The lowest top-left y for such a rectangle whose left edge is at segment `index`.
    std::optional<int> skylineFit(std::size_t index, int w, int h) const;

    int largestSize_;
    int size_;
    // Shared with the picture's source, which outlives the atlas as long as the picture does.
    std::shared_ptr<std::vector<std::uint8_t>> coverage_;
    PicturePtr picture_;
    std::vector<Segment> skyline_;
    std::uint64_t version_ = 1;
    std::uint64_t generation_ = 1;
    // The glyphs written lately, with the version each made; older ones are forgotten.
    struct Write {
        std::uint64_t version;
        PixelRect rect;
    };
    std::vector<Write> writes_;
    std::uint64_t oldestKnown_ = 1; // changes after this version are all in writes_
};

} // namespace engine
