#include "engine/platform/Picture.h"

#include "tests/engine/platform/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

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
    EXPECT_NEAR(px[0], 200, 8);
    EXPECT_NEAR(px[1], 40, 8);
    EXPECT_EQ(px[3], 255);
}

TEST(Picture, BytesThatAreNoPictureGiveAnError)
{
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

} // namespace
} // namespace engine
