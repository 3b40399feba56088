/*
 * Checks how the glyph atlas packs rectangles, reports what changed, and grows or starts again
 * when it is full. A glyph gets its place from allocate and its coverage from write; the picture
 * and copyPixels then show it as white pixels with the coverage as alpha. A reader remembers a
 * version and later asks changedSince which part to upload. A new generation means that packing
 * has begun again from an empty picture.
 */
#include "engine/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(GlyphAtlas, PacksGlyphsApartAndTellsWhatChanged)
{
    GlyphAtlas atlas(64);
    // One byte of coverage per pixel, 12 rows of 10, which is why write is given a row length of
    // 10.
    std::vector<std::uint8_t> coverage(10 * 12, 200);
    std::uint64_t start = atlas.version();
    auto a = atlas.allocate(10, 12);
    auto b = atlas.allocate(10, 12);
    ASSERT_TRUE(a && b);
    EXPECT_GE(b->x, a->x + a->width + 1) << "a transparent border keeps neighbours from bleeding";
    atlas.write(*a, coverage.data(), 10);
    EXPECT_FALSE(atlas.picture()->pixelsResident()) << "the atlas keeps the coverage alone, not RGBA pixels";
    EXPECT_EQ(atlas.picture()->pixel(a->x, a->y), (Picture::Pixel { 255, 255, 255, 200 }));
    EXPECT_EQ(atlas.picture()->pixel(a->x - 1, a->y)[3], 0);
    std::uint64_t afterA = atlas.version();
    // Pixels read before a write must show it afterwards.
    atlas.write(*b, coverage.data(), 10);
    EXPECT_EQ(atlas.picture()->pixel(b->x, b->y), (Picture::Pixel { 255, 255, 255, 200 }));
    // Column 9 and row 11 are the last of a glyph of 10 by 12; column 10 is already border.
    EXPECT_EQ(atlas.coverageAt(b->x + 9, b->y + 11), 200);
    EXPECT_EQ(atlas.coverageAt(b->x + 10, b->y), 0);

    // The renderer is given the part it uploads, as the picture shows it.
    std::vector<std::uint8_t> part(static_cast<std::size_t>(b->width + 1) * 2 * 4);
    ASSERT_TRUE(atlas.copyPixels(*atlas.picture(), { b->x, b->y, b->width + 1, 2 }, part.data(), (b->width + 1) * 4));
    EXPECT_EQ(part[3], 200);
    EXPECT_EQ(part[static_cast<std::size_t>(b->width) * 4 + 3], 0) << "the border beside the glyph";
    EXPECT_EQ(part[static_cast<std::size_t>(b->width) * 4], 255) << "transparent white";
    // 60 + 10 = 70 goes past the edge at 64, so the copy is refused.
    EXPECT_FALSE(atlas.copyPixels(*atlas.picture(), { 60, 60, 10, 10 }, part.data(), 40)) << "outside the picture";

    auto sinceA = atlas.changedSince(afterA);
    ASSERT_TRUE(sinceA);
    EXPECT_EQ(*sinceA, *b) << "only the second glyph changed after the first was written";
    auto sinceStart = atlas.changedSince(start);
    ASSERT_TRUE(sinceStart);
    EXPECT_EQ(sinceStart->x, a->x);
    // The changed area covers both glyphs, from the left edge of the first to the right edge of
    // the second.
    EXPECT_EQ(sinceStart->width, b->x + b->width - a->x);
    // An empty rectangle means that there is nothing to send. That differs from getting no
    // rectangle, which means that the whole atlas has to be sent.
    EXPECT_EQ(atlas.changedSince(atlas.version())->width, 0) << "nothing changed since now";
}

TEST(GlyphAtlas, AFullAtlasStartsAgain)
{
    GlyphAtlas atlas(64);
    std::uint64_t generation = atlas.generation();
    std::uint64_t before = atlas.version();
    int placed = 0;
    // The count includes the glyph that brought on the new generation. The limit of 100 ends the
    // loop if the generation never changes.
    while (atlas.generation() == generation && placed < 100) {
        ASSERT_TRUE(atlas.allocate(20, 20));
        ++placed;
    }
    EXPECT_EQ(placed, 5) << "two shelves of two 22-unit cells fit in 64, the fifth starts a new atlas";
    EXPECT_FALSE(atlas.changedSince(before)) << "a renderer that saw the old atlas must send all of it";
    EXPECT_FALSE(atlas.allocate(80, 10)) << "a glyph larger than the atlas has no room";
}

TEST(GlyphAtlas, AFullAtlasGrowsToItsLargestSizeBeforeItStartsAgain)
{
    // The largest size comes first, then the size to begin with.
    GlyphAtlas atlas(128, 64);
    EXPECT_EQ(atlas.size(), 64);
    EXPECT_EQ(atlas.picture()->width(), 64);
    // Held on to so that the old picture can still be asked for its size after the atlas has
    // replaced it.
    PicturePtr small = atlas.picture();
    std::uint64_t generation = atlas.generation();
    std::uint64_t before = atlas.version();
    int placed = 0;
    while (atlas.generation() == generation && placed < 100) {
        ASSERT_TRUE(atlas.allocate(20, 20));
        ++placed;
    }
    EXPECT_EQ(placed, 5) << "the fifth glyph did not fit in 64";
    EXPECT_EQ(atlas.size(), 128) << "grown, not cleared";
    EXPECT_EQ(atlas.picture()->width(), 128);
    EXPECT_NE(atlas.picture(), small) << "a new picture, so the renderer makes a new texture";
    std::uint8_t pixel[4];
    EXPECT_FALSE(atlas.copyPixels(*small, { 0, 0, 1, 1 }, pixel, 4)) << "the old picture is read from its own coverage";
    EXPECT_EQ(small->width(), 64);
    EXPECT_FALSE(atlas.changedSince(before)) << "a renderer that saw the small atlas must send all of the large one";
    EXPECT_EQ(atlas.picture()->pixel(100, 100), (Picture::Pixel { 255, 255, 255, 0 })) << "the new picture is transparent white";

    // The fifth glyph went to the top of the new picture; 25 of 22 units fit in 128.
    generation = atlas.generation();
    // Begins at 1 because the fifth glyph is already in the new picture. 128 / 22 gives 5 cells a
    // side, 25 in all, so the 26th glyph starts the atlas again.
    placed = 1;
    while (atlas.generation() == generation && placed < 100) {
        ASSERT_TRUE(atlas.allocate(20, 20));
        ++placed;
    }
    EXPECT_EQ(placed, 26);
    EXPECT_EQ(atlas.size(), 128) << "at its largest a full atlas starts again at the same size";
}

TEST(GlyphAtlas, AGlyphLargerThanThePictureGrowsIt)
{
    GlyphAtlas atlas(512, 64);
    std::uint64_t generation = atlas.generation();
    auto rect = atlas.allocate(200, 10);
    ASSERT_TRUE(rect);
    // 64 and 128 are too small for a width of 200; doubling once more gives 256.
    EXPECT_EQ(atlas.size(), 256) << "the first size that holds it";
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_LE(rect->x + rect->width, atlas.size());
    // A refused request must not make the picture grow.
    EXPECT_FALSE(atlas.allocate(600, 10)) << "larger than the largest picture: no room";
    EXPECT_EQ(atlas.size(), 256);
}

TEST(GlyphAtlas, ShortGlyphsFillTheRoomBesideTallOnes)
{
    // A capital and four small letters, over and over: on rows as tall as the capitals, 8 such
    // runs would fill 128 pixels.
    GlyphAtlas atlas(128);
    const std::uint64_t generation = atlas.generation();
    std::vector<PixelRect> placed;
    // With its border a capital takes 32 by 32 and a small letter 8 by 8, so a run covers 1024 + 4
    // * 64 = 1280 units. Eleven runs need 14080 of the 16384 there are, which works only if small
    // letters are stacked beside the capitals.
    for (int run = 0; run < 11; ++run) {
        auto capital = atlas.allocate(30, 30);
        ASSERT_TRUE(capital);
        placed.push_back(*capital);
        for (int i = 0; i < 4; ++i) {
            auto small = atlas.allocate(6, 6);
            ASSERT_TRUE(small);
            placed.push_back(*small);
        }
    }
    EXPECT_EQ(atlas.generation(), generation) << "11 runs fit without starting again";
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const PixelRect& a = placed[i];
            const PixelRect& b = placed[j];
            // The comparisons are strict, so at least one free pixel must lie between two glyphs:
            // after a glyph at x = 0 of width 30, the next may start at 31 but not at 30.
            const bool apart = a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y;
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap or touch";
        }
    for (const PixelRect& r : placed)
        EXPECT_LE(std::max(r.x + r.width, r.y + r.height), 128);
}
