/*
 * Loads font faces through a font library and checks that a usable font yields metrics and drawn
 * glyphs, while a file that is no font yields no face. The bad files are written to a temporary
 * directory that lives as long as each test.
 */
#include "engine/ui/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace engine;

namespace {

// Fonts of a library of its own: the system's DejaVu family, and files that are no font.
class FontFiles : public ::testing::Test {
protected:
    // The random numbers in the name keep runs at the same time out of each other's directory. The
    // first stream creates a file of no bytes, the second one of 4096 equal bytes.
    FontFiles()
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("punto-font-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Empty.ttf");
        std::ofstream(dir / "Garbage.ttf") << std::string(4096, '\x7f');
    }
    ~FontFiles() override
    {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
};

TEST_F(FontFiles, AMappedFontMeasuresAndDrawsItsGlyphs)
{
    FontLibrary fonts;
    FontFace* face = fonts.face(FontLibrary::DefaultFamily, FontStyle::Normal, 40);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->ascent(), 20);
    EXPECT_GT(face->advance(U'W'), 10);
    const GlyphBitmap* glyph = face->bitmap(U'W');
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->atlasRect.width, 10);
    // Counts the pixels that are more than half opaque; index 3 of a pixel is its alpha.
    int covered = 0;
    for (int y = 0; y < glyph->atlasRect.height; ++y)
        for (int x = 0; x < glyph->atlasRect.width; ++x)
            covered += fonts.atlas().picture()->pixel(glyph->atlasRect.x + x, glyph->atlasRect.y + y)[3] > 128 ? 1 : 0;
    EXPECT_GT(covered, 50) << "the glyph's coverage is in the atlas";
}

TEST_F(FontFiles, AFontFileThatCannotBeReadGivesNoFace)
{
    FontLibrary fonts(dir, {});
    fonts.registerFont("Empty", FontStyle::Normal, dir / "Empty.ttf");
    fonts.registerFont("Garbage", FontStyle::Normal, dir / "Garbage.ttf");
    // This file is never created, so here it is the opening that fails and not the reading.
    fonts.registerFont("Missing", FontStyle::Normal, dir / "Missing.ttf");
    for (const char* family : { "Empty", "Garbage", "Missing" }) {
        EXPECT_EQ(fonts.face(family, FontStyle::Normal, 30), nullptr) << family;
        // A second request after a failure must give the same answer, and not a face left over
        // from the first attempt.
        EXPECT_EQ(fonts.face(family, FontStyle::Bold, 30), nullptr) << family << ", asked again in another style";
    }
}

} // namespace
