/*
 * Feeds picture headers to readPictureSize and checks the width and height it finds, or the error
 * it gives when there is no size to find. PNG, JPEG and BMP input comes from real encoders through
 * a temporary folder; GIF and WebP input is put together byte by byte. pictureFitsToDecode is then
 * held to a pixel limit with small PNG files whose headers claim other sizes.
 */
#include "engine/platform/PictureSize.h"

#include "engine/platform/Picture.h"
#include "tests/engine/platform/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Stream buffer iterators take every byte, whitespace included. A file that cannot be opened gives
// an empty vector.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Takes ints so that hex values, character literals and computed bytes can stand in one list; each
// keeps its low 8 bits.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Stops before the terminating zero, so "GIF89a" adds six bytes and no seventh.
void append(std::vector<std::uint8_t>& out, const char* text)
{
    for (const char* c = text; *c; ++c)
        out.push_back(static_cast<std::uint8_t>(*c));
}

// Files written by the real encoders: the sizes read from their headers match.
TEST(PictureSize, ReadsTheSizeOfRealPngJpegAndBmpFiles)
{
    test::TempFolder dir;
    ASSERT_TRUE(savePicturePng(Picture(37, 11), dir / "p.png"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 23, 301, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    ASSERT_EQ(IMG_SaveJPG(surface, (dir / "p.jpg").c_str(), 90), 0) << IMG_GetError();
    ASSERT_EQ(SDL_SaveBMP(surface, (dir / "p.bmp").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);

    struct Case {
        const char* file;
        PictureSize size;
    };
    // Width and height differ in each case, so a reader that swaps them fails.
    for (const Case& c : { Case { "p.png", { 37, 11 } }, Case { "p.jpg", { 23, 301 } }, Case { "p.bmp", { 23, 301 } } }) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto size = readPictureSize(readBytes(dir / c.file), &error);
        // Must stop the test here on failure, because the next line dereferences the result.
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(*size, c.size);
    }
}

TEST(PictureSize, ReadsGifAndTheThreeWebpKinds)
{
    std::vector<std::uint8_t> gif;
    append(gif, "GIF89a");
    // The low byte comes first: 0x40 + 0x01 * 256 = 320. The data ends right after these four
    // bytes, so ten bytes must be enough for a GIF.
    for (int v : { 0x40, 0x01, 0xF0, 0x00 }) // 320 x 240, little-endian
        gif.push_back(static_cast<std::uint8_t>(v));

    // Tag, length, "WEBP", kind and chunk length take 4 bytes each, so the payload starts at byte
    // 20. The kind must have four characters, hence the space in "VP8 ". Both lengths stay zero,
    // so these cases pass only while the reader does not depend on them.
    auto webp = [](const char* kind, std::vector<std::uint8_t> payload) {
        std::vector<std::uint8_t> out;
        append(out, "RIFF");
        out.insert(out.end(), 4, 0);
        append(out, "WEBP");
        append(out, kind);
        out.insert(out.end(), 4, 0); // chunk length
        out.insert(out.end(), payload.begin(), payload.end());
        // Only ever grows the data: a 10-byte payload gives 30 bytes and is padded to 32, while a
        // longer one would not be cut.
        out.resize(std::max<std::size_t>(out.size(), 32), 0);
        return out;
    };
    // VP8X: flags and reserved (4 bytes), then width - 1 and height - 1 in 24 bits each.
    auto extended = webp("VP8X", bytesOf({ 0, 0, 0, 0, 0xFF, 0x0F, 0, 0x7F, 0x02, 0 })); // 4096 x 640
    // VP8L: signature 0x2F, then 14 bits of width - 1 and 14 of height - 1.
    std::uint32_t bits = (100 - 1) | ((50 - 1) << 14);
    // The bits go out low byte first: 99 | (49 << 14) is 0xC4063, which gives 63 40 0C 00 after
    // the signature.
    auto lossless = webp("VP8L", bytesOf({ 0x2F, int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF),
                                     int(bits >> 24) }));
    // VP8: frame tag (3 bytes), start code 9D 01 2A, 14-bit width and height.
    auto lossy = webp("VP8 ", bytesOf({ 0, 0, 0, 0x9D, 0x01, 0x2A, 0x80, 0x02, 0xE0, 0x01 })); // 640 x 480

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PictureSize size;
    };
    for (const Case& c : { Case { "gif", gif, { 320, 240 } }, Case { "webp extended", extended, { 4096, 640 } },
             Case { "webp lossless", lossless, { 100, 50 } }, Case { "webp lossy", lossy, { 640, 480 } } }) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto size = readPictureSize(c.bytes, &error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(*size, c.size);
    }
}

// Both functions must refuse every case and say why: a header without a readable size also counts
// as unfit to decode.
TEST(PictureSize, UnknownCutShortOrBrokenHeadersGiveNoSize)
{
    test::TempFolder dir;
    ASSERT_TRUE(savePicturePng(Picture(5, 5), dir / "p.png"));
    std::vector<std::uint8_t> png = readBytes(dir / "p.png");
    // The width fills bytes 16 to 19 of a PNG, so 20 bytes end just before the height.
    std::vector<std::uint8_t> shortPng(png.begin(), png.begin() + 20);
    std::vector<std::uint8_t> text;
    append(text, "<html>not a picture</html>");
    // A JPEG whose first segment claims a length that runs past the end.
    auto jpegNoFrame = bytesOf({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F' });
    // A JPEG segment length counts its own two bytes, so 1 is below the smallest possible value.
    auto jpegBadLength = bytesOf({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0, 0, 0, 0 });
    // Length 4 leads from byte 4 to byte 8, where 0x12 stands instead of the 0xFF that opens a
    // marker.
    auto jpegGarbage = bytesOf({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0x12, 0x34, 0, 0 });
    std::vector<std::uint8_t> gif;
    append(gif, "GIF87a");

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : { Case { "empty", {} }, Case { "text", text }, Case { "cut png", shortPng },
             Case { "jpeg without a frame", jpegNoFrame }, Case { "jpeg length 1", jpegBadLength },
             Case { "jpeg garbage", jpegGarbage }, Case { "cut gif", gif } }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(readPictureSize(c.bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(pictureFitsToDecode(c.bytes, DefaultMaxPicturePixels, &error));
        EXPECT_NE(error.find("not decoded"), std::string::npos) << error;
    }
}

// A small file that claims a huge picture: its IHDR patched, never decoded.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height)
{
    test::TempFolder dir;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(savePicturePng(Picture(2, 2), dir / "p.png"));
    std::vector<std::uint8_t> png = readBytes(dir / "p.png");
    for (int i = 0; i < 4; ++i) {
        // Both numbers are stored high byte first, the width from byte 16 and the height from byte
        // 20: 2049 becomes 00 00 08 01. The checksum of the chunk is left as it was, so the size
        // reader has to work without checking it.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

TEST(PictureSize, ThePixelLimitIsInclusiveAndRefusalsNameTheSize)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        bool fits;
    };
    // The limit is 4194304 pixels. 2048 x 2048 meets it exactly, 2049 x 2048 is 2048 over, and
    // 65535 x 64 is 64 under. 65536 x 1 has few pixels but is refused for its side alone. The
    // largest pair would multiply to 1 in 32 bits, so the product needs a wider type. An empty
    // picture passes, as the check is only an upper bound.
    for (const Case& c : { Case { 2048, 2048, true }, Case { 2049, 2048, false }, Case { 65535, 64, true },
             Case { 65536, 1, false }, Case { 0xFFFFFFFF, 0xFFFFFFFF, false }, Case { 0, 0, true } }) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string error;
        EXPECT_EQ(pictureFitsToDecode(pngClaiming(c.width, c.height), 2048 * 2048, &error), c.fits) << error;
        if (!c.fits) {
            // The size has to appear in the message exactly as claimed, even when it is far beyond
            // the limit.
            EXPECT_NE(error.find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos)
                << error;
        }
    }
}

} // namespace
} // namespace engine
