/*
 * Checks the drawn avatar portraits: that they are registered under the names in avatars.json,
 * that they are round and easy to tell apart by background, and that numbers outside the list fall
 * back to the empty seat. Most checks read pixels straight from the pictures. The last one renders
 * the portraits in their seat rings and saves PNG files for viewing by eye. Number 0 stands for
 * the empty seat throughout, and the portraits count from 1.
 */
#include "client/layout/AvatarArt.h"

#include "client/layout/TableArt.h"
#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using punto::AvatarArt;

namespace {

// Creates the folder on demand, so a caller can save into it without preparing anything.
std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table";
    std::filesystem::create_directories(dir);
    return dir;
}

// The avatar names the account service accepts.
std::vector<std::string> acceptedAvatars()
{
    // Parsing is told not to throw. A missing or broken file therefore gives an empty list, which
    // the caller has to check for, and entries that are not text are skipped.
    std::ifstream in(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "avatars" / "avatars.json");
    auto file = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (file.is_object())
        for (const auto& name : file.value("avatars", nlohmann::json::array()))
            if (name.is_string())
                names.push_back(name.get<std::string>());
    return names;
}

// Adds up the differences in red, green and blue and ignores alpha. For example, (200, 100, 50)
// against (180, 120, 50) gives 40.
int distance(Picture::Pixel a, Picture::Pixel b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// A point of the background left of the face, clear of hair and shoulders.
Picture::Pixel backgroundOf(const Picture& picture)
{
    // The multiplication has to come first: in whole numbers 15 / 100 is 0, which would sample the
    // transparent left edge.
    return picture.pixel(AvatarArt::PictureSize * 15 / 100, AvatarArt::PictureSize / 2);
}

} // namespace

TEST(AvatarArt, EveryAcceptedAvatarAndTheEmptySeatAreRegisteredInTheAvatarFolder)
{
    auto accepted = acceptedAvatars();
    ASSERT_FALSE(accepted.empty()) << "avatars.json is read";
    // The folder does not exist, so any picture found must come from the registration and not from
    // a file on disk.
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    AvatarArt::registerWith(resources);
    // Registering a second time must neither add duplicates nor change the order, which the
    // comparison of the full list below would reveal.
    AvatarArt::registerWith(resources);

    // The empty seat comes first, then the accepted names in the order of the file.
    std::vector<std::string> expected { "0" };
    expected.insert(expected.end(), accepted.begin(), accepted.end());
    std::vector<std::string> listed;
    for (const auto& entry : resources.folder(AvatarArt::Folder)) {
        listed.push_back(entry.name);
        ASSERT_TRUE(entry.picture);
        EXPECT_EQ(entry.picture->width(), AvatarArt::PictureSize) << entry.name;
        EXPECT_EQ(entry.picture->height(), AvatarArt::PictureSize) << entry.name;
    }
    EXPECT_EQ(listed, expected) << "the picker lists these, in this order, and leaves out 0";
    // Ties the constant to the file: adding a name to avatars.json without drawing a portrait for
    // it fails here.
    EXPECT_EQ(static_cast<int>(accepted.size()), AvatarArt::AvatarCount);
}

TEST(AvatarArt, PortraitsAreRoundAndEachHasItsOwnColour)
{
    // With the empty seat at index 0, each index in the list equals its avatar number.
    std::vector<PicturePtr> drawn { AvatarArt::emptySeat() };
    for (int number = 1; number <= AvatarArt::AvatarCount; ++number)
        drawn.push_back(AvatarArt::portrait(number));
    const int size = AvatarArt::PictureSize;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("Avatar/" + std::to_string(i));
        ASSERT_TRUE(drawn[i]);
        const Picture& picture = *drawn[i];
        // The corners and the middle of the top edge must be fully transparent, while the points
        // just below, three pixels in from the top and left, must be opaque. So the disc nearly
        // fills the picture without touching its edge.
        for (auto [x, y] : { std::pair { 0, 0 }, std::pair { size - 1, 0 }, std::pair { 0, size - 1 }, std::pair { size - 1, size - 1 },
                 std::pair { size / 2, 0 } })
            EXPECT_EQ(picture.pixel(x, y)[3], 0) << "outside the disc at " << x << "," << y;
        for (auto [x, y] : { std::pair { size / 2, size / 2 }, std::pair { size / 2, 3 }, std::pair { 3, size / 2 }, std::pair { size / 2, size - 4 } })
            EXPECT_EQ(picture.pixel(x, y)[3], 255) << "inside the disc at " << x << "," << y;
        // Starting at i + 1 compares each pair once and never a picture with itself. A distance of
        // 45 or less counts as too similar.
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_GT(distance(backgroundOf(picture), backgroundOf(*drawn[j])), 45) << "Avatar/" << i << " and Avatar/" << j << " look alike";
    }
}

TEST(AvatarArt, NumbersBeyondTheListDrawTheEmptySeat)
{
    auto empty = AvatarArt::emptySeat();
    // One number on each side of the valid range, plus 0 itself.
    for (int number : { 0, -1, AvatarArt::AvatarCount + 1 }) {
        auto picture = AvatarArt::portrait(number);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixels(), empty->pixels()) << number;
    }
    // Shows that the comparison can fail at all: a real portrait has different pixels.
    EXPECT_NE(AvatarArt::portrait(1)->pixels(), empty->pixels());
}

TEST(AvatarArt, SheetOfEveryAvatarInItsSeatRing)
{
    Resources& resources = Resources::instance();
    AvatarArt::registerWith(resources);
    punto::TableArt::registerWith(resources);
    Scene scene;
    Node& felt = scene.root().createChild("Felt");
    felt.setSize({ 2340, 1080 });
    felt.addComponent<Image>().setColor(Color::rgba8(0x0B, 0x4A, 0x30));
    // Adds a square image with its centre at the given point, named after its resource path.
    auto place = [&](std::string_view path, float size, Vec2 at) {
        Node& node = felt.createChild(std::string(path));
        node.setSize({ size, size });
        node.setLocalPosition({ at.x, at.y, 0 });
        node.addComponent<Image>().setSprite(resources.sprite(path), std::string(path));
    };
    // Top row: every picture at its own size; below, the same at the seat's size in its ring.
    for (int number = 0; number <= AvatarArt::AvatarCount; ++number) {
        // Thirteen columns, 180 apart, run from -1080 to 1080. Number 1 lands at -900, which the
        // pixel check at the end relies on.
        const float x = -1080 + 180 * static_cast<float>(number % 13);
        const auto path = AvatarArt::pathOf(number);
        place(path, static_cast<float>(AvatarArt::PictureSize) * 0.85f, { x, 250 });
        // The portrait is 2 units wider than the seat's diameter, and the ring is then placed
        // around the same centre.
        place(path, 2 * punto::TableArt::AvatarRadius + 2, { x, -120 });
        place(punto::TableArt::AvatarRing, punto::TableArt::AvatarRingSize, { x, -120 });
    }
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputDir() / "avatars-sheet.png"));
    for (int number = 0; number <= AvatarArt::AvatarCount; ++number)
        EXPECT_TRUE(savePicturePng(*resources.picture(AvatarArt::pathOf(number)), outputDir() / ("avatar-" + std::to_string(number) + ".png")));
    // The first avatar's coral background shows left of its face.
    auto coral = target.pixelAt({ -900 - 55, 250 });
    EXPECT_GT(coral[0], 170);
    EXPECT_LT(coral[2], 140);
}
