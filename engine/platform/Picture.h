#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: RGBA, 8 bits a channel, rows from the top, no padding between rows.
// Pictures are built once and then shared read-only (std::shared_ptr<const Picture>); the
// renderer keys its textures on the object.
class Picture {
public:
    using Pixel = std::array<std::uint8_t, 4>; // r, g, b, a

    // A transparent picture of the given size (negative sizes count as 0).
    Picture(int width, int height);
    // Takes the pixels as they are; `rgba` must hold width * height * 4 bytes, else the
    // picture is made transparent at that size and the mismatch is logged.
    Picture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    // Out-of-range coordinates read as transparent and are ignored when written.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel value);
    void fill(Pixel value);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

using PicturePtr = std::shared_ptr<const Picture>;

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
