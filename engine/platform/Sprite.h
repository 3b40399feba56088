#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

namespace engine {

// A rectangle of a picture in its pixels, measured from the picture's top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(PixelRect, PixelRect) = default;
};

// What an image element shows: part of a picture, with the point it is placed and rotated
// about (pivot, 0..1 from the rectangle's bottom-left, y upward like the scene) and the
// number of picture pixels that make one scene unit.
struct Sprite {
    static constexpr float DefaultPixelsPerUnit = 100.0f;

    PicturePtr picture;
    PixelRect rect;
    Vec2 pivot { 0.5f, 0.5f };
    float pixelsPerUnit = DefaultPixelsPerUnit;

    // The whole picture.
    static Sprite whole(PicturePtr picture, Vec2 pivot = { 0.5f, 0.5f }, float pixelsPerUnit = DefaultPixelsPerUnit)
    {
        PixelRect rect { 0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0 };
        return Sprite { std::move(picture), rect, pivot, pixelsPerUnit };
    }

    bool empty() const { return !picture || rect.width <= 0 || rect.height <= 0; }
    // Size in scene units.
    Vec2 size() const
    {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : DefaultPixelsPerUnit;
        return { rect.width / ppu, rect.height / ppu };
    }
};

} // namespace engine
