/*
 * Checks how a picture holds its RGBA bytes, how they pass through PNG and JPEG files, and how
 * they can be dropped and made again. The codec cases write to a temporary folder and decode what
 * they find there. The later cases give a picture a source with adoptSource, call dropPixels, and
 * then read, which runs the source. The order matters: without an adopted source dropPixels
 * changes nothing, and a write after adoption takes the source away.
 */
#include "engine/platform/Picture.h"

#include "tests/engine/platform/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

// A missing file gives no bytes, which decodePicture reports as an error, so a failed save cannot
// pass unnoticed.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Holds opaque red, half-transparent blue and a green pixel with alpha 0. The green one shows
// whether a codec clears or premultiplies colour under zero alpha, which would change its bytes.
Picture quadrants()
{
    Picture p(4, 2);
    p.fill({ 255, 0, 0, 255 });
    p.setPixel(3, 1, { 0, 0, 255, 128 });
    p.setPixel(0, 1, { 0, 255, 0, 0 });
    return p;
}

TEST(Picture, OutOfRangePixelsReadTransparentAndIgnoreWrites)
{
    Picture p(2, 2);
    p.fill({ 1, 2, 3, 4 });
    p.setPixel(-1, 0, { 9, 9, 9, 9 });
    p.setPixel(2, 0, { 9, 9, 9, 9 });
    EXPECT_EQ(p.pixel(5, 5), (Picture::Pixel { 0, 0, 0, 0 }));
    EXPECT_EQ(p.pixel(1, 1), (Picture::Pixel { 1, 2, 3, 4 }));
}

TEST(Picture, WrongPixelCountGivesATransparentPicture)
{
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes. The 7 given are not used in part: the picture
    // keeps its size and every byte becomes 0, so even the first pixel does not read 255.
    Picture p(2, 2, std::vector<std::uint8_t>(7, 255));
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.pixels().size(), 16u);
    EXPECT_EQ(p.pixel(0, 0), (Picture::Pixel { 0, 0, 0, 0 }));
}

TEST(Picture, PngRoundTripKeepsEveryPixelAndAlpha)
{
    test::TempFolder dir;
    Picture original = quadrants();
    std::string error;
    ASSERT_TRUE(savePicturePng(original, dir / "q.png", &error)) << error;

    PicturePtr decoded = decodePicture(readBytes(dir / "q.png"), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 4);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->pixels(), original.pixels());

    // Loading by path must give the same bytes as decoding the file's content.
    PicturePtr fromFile = loadPictureFile(dir / "q.png", &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->pixels(), original.pixels());
}

TEST(Picture, DecodesJpeg)
{
    test::TempFolder dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    ASSERT_EQ(IMG_SaveJPG(surface, (dir / "red.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    std::string error;
    PicturePtr decoded = decodePicture(readBytes(dir / "red.jpg"), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 16);
    EXPECT_EQ(decoded->height(), 8);
    auto px = decoded->pixel(8, 4);
    // JPEG is lossy, so the colour may drift by a few steps even in a flat area. It stores no
    // alpha, so that channel must come back fully opaque.
    EXPECT_NEAR(px[0], 200, 8);
    EXPECT_NEAR(px[1], 40, 8);
    EXPECT_EQ(px[3], 255);
}

TEST(Picture, BytesThatAreNoPictureGiveAnError)
{
    // The length is given because a plain C string would end at the first zero: 8 signature bytes
    // and 3 zeros make 11, a PNG that stops inside its first chunk length.
    const std::string samples[] = { "", "<html>404 Not Found</html>", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11) };
    for (const auto& text : samples) {
        std::string error;
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_FALSE(decodePicture(bytes, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(loadPictureFile("/nonexistent/picture.png", &error));
    EXPECT_FALSE(error.empty());
}

// A picture drawn in code, as a generator draws it: the same pixels each time.
PicturePtr gradient(int width, int height)
{
    // The caller gets the only holder, which adoptSource needs. Colours wrap from x = 26 and y =
    // 13 on, as 26 * 10 = 260 no longer fits a byte.
    auto p = std::make_shared<Picture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p->setPixel(x, y, { static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 20), 7, 255 });
    return p;
}

TEST(Picture, DroppedPixelsAreMadeAgainFromTheSourceWhenRead)
{
    // The source keeps a copy of this pointer, so it and the test count in the same int.
    auto runs = std::make_shared<int>(0);
    PicturePtr picture = gradient(5, 3);
    // A copy, since the picture's own bytes are about to go.
    const std::vector<std::uint8_t> drawn = picture->pixels();
    ASSERT_TRUE(Picture::adoptSource(picture, [runs] {
        ++*runs;
        return gradient(5, 3);
    }));
    picture->dropPixels();
    // Has to be asked before any pixel is read, because a read brings the pixels back.
    EXPECT_FALSE(picture->pixelsResident());
    EXPECT_EQ(picture->width(), 5) << "the size stays while the pixels are away";
    // Column 4 gives 4 * 10 = 40 and row 2 gives 2 * 20 = 40.
    EXPECT_EQ(picture->pixel(4, 2), (Picture::Pixel { 40, 40, 7, 255 }));
    EXPECT_TRUE(picture->pixelsResident());
    EXPECT_EQ(picture->pixels(), drawn);
    EXPECT_EQ(*runs, 1) << "made again once, then read from memory";

    // The source stays after use, so pixels can be dropped more than once, at the price of one run
    // each time.
    picture->dropPixels();
    EXPECT_EQ(picture->pixels(), drawn) << "a whole read restores them as well";
    EXPECT_EQ(*runs, 2);
}

TEST(Picture, OnlyAPictureWithASourceAndOneHolderDropsItsPixels)
{
    PicturePtr plain = gradient(2, 2);
    plain->dropPixels();
    EXPECT_TRUE(plain->pixelsResident()) << "nothing could make them again";

    PicturePtr shared = gradient(2, 2);
    PicturePtr other = shared;
    // Adoption fails while two pointers hold the picture, so it stays without a source and the
    // dropPixels below has no effect.
    EXPECT_FALSE(Picture::adoptSource(shared, [] { return gradient(2, 2); })) << "another holder may rely on the pixels";
    shared->dropPixels();
    EXPECT_TRUE(shared->pixelsResident());

    auto written = std::make_shared<Picture>(2, 2);
    PicturePtr view = written;
    // Leaves view as the only holder; otherwise the adoption on the next line would be refused.
    written.reset();
    ASSERT_TRUE(Picture::adoptSource(view, [] { return gradient(2, 2); }));
    written = std::const_pointer_cast<Picture>(view); // the maker of a picture may still write to it
    // The source knows nothing of this write. If it stayed, a drop and a new read would bring back
    // the gradient and lose the 9s.
    written->setPixel(1, 1, { 9, 9, 9, 9 });
    EXPECT_FALSE(written->hasSource()) << "a write makes the pixels the picture's own";
    written->dropPixels();
    EXPECT_EQ(written->pixel(1, 1), (Picture::Pixel { 9, 9, 9, 9 }));
}

TEST(Picture, ASourceThatFailsLeavesATransparentPictureOfItsSize)
{
    struct Case {
        const char* name;
        Picture::Source source;
    };
    // One source gives nothing and the other gives 3 x 3 for a 4 x 2 picture. In both cases the
    // reader still gets 32 bytes, all zero, so code that indexes by width and height stays in
    // range.
    for (const Case& c : { Case { "no picture", [] { return PicturePtr {}; } }, Case { "another size", [] { return gradient(3, 3); } } }) {
        PicturePtr picture = gradient(4, 2);
        ASSERT_TRUE(Picture::adoptSource(picture, c.source)) << c.name;
        picture->dropPixels();
        EXPECT_EQ(picture->pixels().size(), 4u * 2u * 4u) << c.name;
        EXPECT_EQ(picture->pixel(3, 1), (Picture::Pixel { 0, 0, 0, 0 })) << c.name;
    }
}

} // namespace
} // namespace engine
