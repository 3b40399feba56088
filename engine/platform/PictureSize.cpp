/*
 * Finds a picture's dimensions by recognising its format from the leading bytes and reading the
 * fixed header fields of that format, then uses them to decide whether decoding is affordable.
 * JPEG is the exception to fixed offsets: its segments are walked until a frame header turns up.
 * The byte-order helpers do no bounds checks, so each reader tests the length before using them.
 * Failures travel as an empty optional with a reason, which the final check wraps into its own
 * message.
 */
#include "engine/platform/PictureSize.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) { return (std::uint32_t(b[at]) << 8) | b[at + 1]; }
// Most significant byte first: 00 00 03 20 gives 3 * 256 + 32 = 800. The caller guarantees that
// the bytes exist.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (std::uint32_t(b[at + 1]) << 8); }
std::uint32_t le24(std::span<const std::uint8_t> b, std::size_t at) { return le16(b, at) | (std::uint32_t(b[at + 2]) << 16); }
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// False, not an error, when the data ends before the magic would, so it can be asked of input of
// any length.
bool startsWith(std::span<const std::uint8_t> b, std::size_t at, const char* magic)
{
    std::size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

std::optional<PictureSize> fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

std::optional<PictureSize> readPng(std::span<const std::uint8_t> b, std::string* error)
{
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    if (b.size() < 24 || !startsWith(b, 12, "IHDR"))
        return fail(error, "a PNG whose header chunk is missing or cut short");
    return PictureSize { be32(b, 16), be32(b, 20) };
}

std::optional<PictureSize> readJpeg(std::span<const std::uint8_t> b, std::string* error)
{
    // Walk the segments after SOI to the first start-of-frame (SOF0..SOF15 but DHT, JPG, DAC).
    std::size_t at = 2;
    // Four bytes cover the marker and its length field; the frame header needs more and is checked
    // separately.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return fail(error, "a JPEG whose segments are broken before its frame header");
        std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // segments without a length
            at += 2;
            continue;
        }
        std::uint32_t length = be16(b, at + 2);
        if (length < 2)
            return fail(error, "a JPEG segment with an impossible length");
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return fail(error, "a JPEG whose frame header is cut short");
            // After the marker and length (4 bytes) comes one precision byte, then the height at 5
            // and the width at 7, so the height is stored first.
            return PictureSize { be16(b, at + 7), be16(b, at + 5) };
        }
        // End of image or start of scan: compressed data follows the latter, so walking on by
        // segment lengths would make no sense.
        if (marker == 0xD9 || marker == 0xDA)
            break;
        // The length counts its own two bytes but not the marker's two. A segment at offset 2 with
        // length 16 therefore leads to 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return fail(error, "a JPEG without a frame header");
}

std::optional<PictureSize> readWebp(std::span<const std::uint8_t> b, std::string* error)
{
    // The furthest field read below, the 24-bit height of the extended form, ends at byte 29, so
    // this one check serves all three kinds.
    if (b.size() < 30)
        return fail(error, "a WebP whose header is cut short");
    if (startsWith(b, 12, "VP8X"))
        return PictureSize { le24(b, 24) + 1LL, le24(b, 27) + 1LL };
    if (startsWith(b, 12, "VP8L")) {
        if (b[20] != 0x2F)
            return fail(error, "a lossless WebP without its signature byte");
        std::uint32_t bits = le32(b, 21);
        // Two 14-bit fields, each less one, packed from the low bit up: 639 | (479 << 14) reads as
        // 640 x 480.
        return PictureSize { (bits & 0x3FFF) + 1LL, ((bits >> 14) & 0x3FFF) + 1LL };
    }
    if (startsWith(b, 12, "VP8 ")) {
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A)
            return fail(error, "a lossy WebP without its frame start code");
        // The low 14 bits are the size; the top two hold a scaling hint and are masked off.
        return PictureSize { le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF };
    }
    return fail(error, "a WebP of an unknown kind");
}

} // namespace

std::optional<PictureSize> readPictureSize(std::span<const std::uint8_t> b, std::string* error)
{
    static const std::uint8_t png[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (b.size() >= 8 && std::equal(std::begin(png), std::end(png), b.begin()))
        return readPng(b, error);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return readJpeg(b, error);
    if (startsWith(b, 0, "GIF87a") || startsWith(b, 0, "GIF89a")) {
        if (b.size() < 10)
            return fail(error, "a GIF whose header is cut short");
        return PictureSize { le16(b, 6), le16(b, 8) };
    }
    if (startsWith(b, 0, "BM")) {
        if (b.size() < 26)
            return fail(error, "a BMP whose header is cut short");
        std::uint32_t infoSize = le32(b, 14);
        // The old 12-byte info header has 16-bit sides, so its height sits at 20 instead of 22.
        if (infoSize == 12)
            return PictureSize { le16(b, 18), le16(b, 20) };
        // Newer headers hold signed sizes; a negative height means rows from the top.
        auto width = static_cast<std::int32_t>(le32(b, 18));
        auto height = static_cast<std::int32_t>(le32(b, 22));
        if (width < 0 || height == std::numeric_limits<std::int32_t>::min())
            return fail(error, "a BMP with an impossible size");
        // Widened before negating, so a stored -600 becomes 600 in 64 bits.
        return PictureSize { width, height < 0 ? -std::int64_t(height) : height };
    }
    if (startsWith(b, 0, "RIFF") && startsWith(b, 8, "WEBP"))
        return readWebp(b, error);
    return fail(error, "not a PNG, JPEG, GIF, BMP or WebP picture");
}

bool pictureFitsToDecode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, std::string* error)
{
    std::string why;
    std::optional<PictureSize> size = readPictureSize(bytes, &why);
    if (!size) {
        if (error)
            *error = "the picture's size cannot be read from its header (" + why + "); not decoded";
        return false;
    }
    constexpr std::int64_t MaxSide = 65535;
    // The sides are tested first to keep the product in range: 65535 * 65535 fits easily in 64
    // bits, while two 32-bit sides from a PNG header could overflow it.
    if (size->width > MaxSide || size->height > MaxSide || size->pixels() > maxPixels) {
        if (error)
            *error = "the picture is " + std::to_string(size->width) + " x " + std::to_string(size->height)
                + " pixels, more than the " + std::to_string(maxPixels) + " allowed; not decoded";
        return false;
    }
    return true;
}

} // namespace engine
