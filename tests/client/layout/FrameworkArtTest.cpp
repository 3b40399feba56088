/*
 * Checks pictures drawn in code by sampling a few telling pixels instead of comparing whole
 * images. The tests ask FrameworkArt for a picture, directly or through Resources after
 * registration, and hand it to keep, which leaves a PNG on disk. They then judge the colour with
 * greenish and goldish or compare alpha values. Pixel rows count downwards from the top, and index
 * 3 of a pixel is its alpha.
 */
#include "client/layout/FrameworkArt.h"

#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using punto::FrameworkArt;

namespace {

std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "framework-art";
    std::filesystem::create_directories(dir);
    return dir;
}

// Returns void because ASSERT_TRUE can stand only in a void function. The check comes first since
// the next line dereferences the picture.
void keep(const PicturePtr& picture, const char* name)
{
    ASSERT_TRUE(picture);
    EXPECT_TRUE(savePicturePng(*picture, outputDir() / name));
}

bool greenish(Picture::Pixel p) { return p[1] > p[0] && p[1] > p[2] && p[3] == 255; }
// Gold has to be warm and clearly short of blue: (200, 160, 60) passes, while (200, 160, 140)
// fails because 160 is not above 140 + 30.
bool goldish(Picture::Pixel p) { return p[0] > 120 && p[0] >= p[1] && p[1] > p[2] + 30 && p[3] == 255; }

} // namespace

TEST(FrameworkArt, APanelIsGreenFeltInAGoldFrameWithRoundedCornersAndAShadow)
{
    auto panel = FrameworkArt::panel(600, 400);
    keep(panel, "panel.png");
    const int m = FrameworkArt::ShadowMargin;
    EXPECT_TRUE(greenish(panel->pixel(300, 200))) << "felt in the middle";
    EXPECT_TRUE(goldish(panel->pixel(300, m + 3))) << "gold frame on the top edge";
    EXPECT_TRUE(goldish(panel->pixel(m + 3, 200))) << "gold frame on the left edge";
    // Below 255 rather than exactly 0, as some shadow may show where the corner is cut away.
    EXPECT_LT(panel->pixel(m + 2, m + 2)[3], 255) << "the corner is rounded off";
    // Halfway into the bottom margin, outside the frame but still within the shadow.
    auto shadow = panel->pixel(300, 400 - m / 2);
    EXPECT_GT(shadow[3], 0) << "a shadow under the panel";
    EXPECT_LT(shadow[3], 200);
    EXPECT_EQ(panel->pixel(0, 0)[3], 0) << "nothing at the picture's corner";
}

TEST(FrameworkArt, ButtonsArePillsInTheirStyle)
{
    auto gold = FrameworkArt::button(340, 110, FrameworkArt::ButtonStyle::Gold);
    auto burgundy = FrameworkArt::button(340, 110, FrameworkArt::ButtonStyle::Burgundy);
    keep(gold, "button-gold.png");
    keep(burgundy, "button-burgundy.png");
    EXPECT_TRUE(goldish(gold->pixel(170, 70)));
    auto red = burgundy->pixel(170, 70);
    EXPECT_GT(red[0], red[1] * 2);
    EXPECT_EQ(gold->pixel(2, 2)[3], 0) << "round ends";
}

TEST(FrameworkArt, ALoaderRingIsAnArcOfThreeQuartersWhoseTailFades)
{
    auto ring = FrameworkArt::ring(200, 14, punto::palette::Gold, FrameworkArt::Spin::Clockwise);
    keep(ring, "ring.png");
    // Measured along the ring's middle line: right (a quarter turn), bottom (half), left (three
    // quarters, the head) and just before twelve o'clock (the gap, only the faint track).
    float r = 100 - 7 - 2;
    // With r = 91 this samples (191, 100), and the next line (100, 191).
    auto right = ring->pixel(100 + static_cast<int>(r), 100);
    auto bottom = ring->pixel(100, 100 + static_cast<int>(r));
    // 0.38 and 0.92 are roughly the sine and cosine of 22 degrees, which puts the sample at (66,
    // 17), a little left of the top.
    auto gap = ring->pixel(100 - static_cast<int>(r * 0.38f), 100 - static_cast<int>(r * 0.92f));
    EXPECT_LT(right[3], bottom[3]) << "brighter towards the head";
    EXPECT_LT(gap[3], 64) << "the last quarter is only a faint track";
    EXPECT_GT(bottom[3], 150);

    // Turning the other way, the picture is mirrored: the head is now on the right.
    auto mirrored = FrameworkArt::ring(200, 14, punto::palette::Gold, FrameworkArt::Spin::CounterClockwise);
    keep(mirrored, "ring-counter-clockwise.png");
    auto mirroredRight = mirrored->pixel(100 + static_cast<int>(r), 100);
    auto mirroredLeft = mirrored->pixel(100 - static_cast<int>(r), 100);
    EXPECT_GT(mirroredRight[3], mirroredLeft[3]);
}

TEST(FrameworkArt, RegisteredPicturesComeFromTheResourcesAtTheirLaidOutSize)
{
    // The folder is not meant to exist, so the pictures have to come from the registration and not
    // from disk.
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    FrameworkArt::registerWith(resources);
    // The second call checks that registering again does no harm: the lookups below run after it.
    FrameworkArt::registerWith(resources);
    auto panel = resources.picture(FrameworkArt::ConfirmPanel);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), static_cast<int>(FrameworkArt::ConfirmPanelSize.x));
    EXPECT_EQ(panel->height(), static_cast<int>(FrameworkArt::ConfirmPanelSize.y));
    for (auto path : { FrameworkArt::MessagePanel, FrameworkArt::LoaderPanel, FrameworkArt::ToastPill,
             FrameworkArt::GoldButton, FrameworkArt::BurgundyButton, FrameworkArt::CloseButton,
             FrameworkArt::OuterRing, FrameworkArt::MiddleRing, FrameworkArt::InnerRing, FrameworkArt::Divider })
        EXPECT_TRUE(resources.picture(path)) << path;
    keep(resources.picture(FrameworkArt::CloseButton), "close.png");
    keep(resources.picture(FrameworkArt::ToastPill), "toast.png");
}
