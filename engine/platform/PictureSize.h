#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// A picture's size as its file's header gives it, read without decoding a single pixel.
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t pixels() const { return width * height; }
    bool operator==(const PictureSize&) const = default;
};

// Reads the width and height from the header of a PNG, JPEG, GIF, BMP or WebP file held in
// memory. Returns none and sets `error` for any other format or a header that is cut short or
// inconsistent. Only the first bytes are looked at (a JPEG's segments up to its frame header).
std::optional<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The largest picture a download is decoded into by default: 4096 x 4096 pixels, 64 MB of RGBA.
inline constexpr std::int64_t DefaultMaxPicturePixels = 4096LL * 4096LL;

// Whether a downloaded picture of these bytes may be decoded: its header must give its size
// and that size must be at most `maxPixels` (and neither side above 65535). On refusal `error`
// says why, naming the size.
bool pictureFitsToDecode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, std::string* error = nullptr);

} // namespace engine
