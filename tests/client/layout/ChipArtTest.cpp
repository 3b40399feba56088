/*
 * Checks the drawn chips and piles against the tables they are used at. The chip values come from
 * the account service's league file, so a value added there without art of its own colour shows up
 * here. Colours are judged at one point of the rim and over the plain middle, and piles by their
 * first and last solid rows. Lookup by value is tested for odd amounts as well, and the last test
 * renders a sheet of chips and piles on a felt-coloured ground.
 */
#include "client/layout/ChipArt.h"

#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <vector>

using namespace engine;
using punto::ChipArt;

namespace {

std::filesystem::path outputDir()
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table-art";
    std::filesystem::create_directories(dir);
    return dir;
}

// The chip values of every table the account service seeds, table by table.
std::vector<std::vector<std::int64_t>> seededTableChips()
{
    std::ifstream in(std::filesystem::path(PUNTO_SOURCE_DIR) / "server" / "account" / "content" / "leagues.json");
    // Parsing without exceptions turns a missing or malformed file into a discarded value, which
    // is not an array, so the result is empty. The registration test asserts that it is not.
    auto leagues = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::vector<std::int64_t>> tables;
    if (!leagues.is_array())
        return tables;
    for (const auto& league : leagues)
        for (const auto& table : league.value("tables", nlohmann::json::array()))
            tables.push_back(table.value("chips", std::vector<std::int64_t> {}));
    return tables;
}

// A point of the chip's rim between two edge spots, where its body colour shows.
Picture::Pixel rimOf(const Picture& chip)
{
    // The point lies straight above the chip's centre, which is 2 pixels above the picture's
    // middle. For a size of 100 the radius would be 44 and the row 50 - 2 - 37.84, cut to 10.
    const float radius = ChipArt::ChipSize * 0.5f - 6;
    return chip.pixel(ChipArt::ChipSize / 2, static_cast<int>(ChipArt::ChipSize * 0.5f - 2 - radius * 0.86f));
}

int distance(Picture::Pixel a, Picture::Pixel b)
{
    // Sum of the differences in red, green and blue, alpha ignored: (200, 30, 30) and (30, 30,
    // 200) are 340 apart.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// How far the colours within the middle of a chip stray from its very centre.
int unevenMiddle(const Picture& chip)
{
    // The centre is raised by 2 pixels, as in rimOf, so the disc of radius 26 stays on the inlay.
    const int cx = ChipArt::ChipSize / 2, cy = ChipArt::ChipSize / 2 - 2;
    const Picture::Pixel centre = chip.pixel(cx, cy);
    int worst = 0;
    for (int y = cy - 26; y <= cy + 26; ++y)
        for (int x = cx - 26; x <= cx + 26; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 26 * 26)
                worst = std::max(worst, distance(chip.pixel(x, y), centre));
    return worst;
}

// The first and last rows with an opaque pixel.
std::pair<int, int> opaqueRows(const Picture& picture)
{
    int first = -1, last = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y)[3] == 255) {
                // The first row is set once, the last is overwritten by each later row that has a
                // solid pixel. One such pixel settles a row, hence the break. A picture without
                // any gives -1 for both.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { first, last };
}

} // namespace

TEST(ChipArt, EveryChipOfTheSeededTablesAndBothPilesAreRegistered)
{
    auto tables = seededTableChips();
    ASSERT_FALSE(tables.empty()) << "leagues.json is read";
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    ChipArt::registerWith(resources);
    for (const auto& chips : tables)
        for (std::int64_t value : chips) {
            // The path is worked out from the value alone; whether a picture stands behind it is
            // what the next line asks.
            auto path = ChipArt::pathOf(value);
            ASSERT_TRUE(resources.exists(path)) << path;
            auto chip = resources.picture(path);
            ASSERT_TRUE(chip) << path;
            EXPECT_EQ(chip->width(), ChipArt::ChipSize) << path;
            EXPECT_EQ(chip->height(), ChipArt::ChipSize) << path;
        }
    for (auto path : { ChipArt::StackSmall, ChipArt::StackBig }) {
        auto pile = resources.picture(path);
        ASSERT_TRUE(pile) << path;
        EXPECT_EQ(pile->width(), static_cast<int>(ChipArt::StackSize.x)) << path;
        EXPECT_EQ(pile->height(), static_cast<int>(ChipArt::StackSize.y)) << path;
    }
}

TEST(ChipArt, TheChipsOfferedAtOneTableEachHaveTheirOwnColourAndAPlainMiddle)
{
    for (const auto& chips : seededTableChips()) {
        std::vector<PicturePtr> drawn;
        for (std::int64_t value : chips)
            drawn.push_back(ChipArt::chip(value));
        for (std::size_t i = 0; i < chips.size(); ++i) {
            ASSERT_TRUE(drawn[i]);
            // Each pair is compared once. A value listed twice at the same table would be at
            // distance 0 and fail.
            for (std::size_t j = i + 1; j < chips.size(); ++j)
                EXPECT_GT(distance(rimOf(*drawn[i]), rimOf(*drawn[j])), 60) << chips[i] << " and " << chips[j] << " look alike";
            // The amount is the button's label: nothing is painted in the middle but the inlay.
            EXPECT_LT(unevenMiddle(*drawn[i]), 40) << chips[i];
        }
    }
}

TEST(ChipArt, EveryValueFallsInATier)
{
    struct Case {
        std::int64_t value;
        std::int64_t tierFrom;
    };
    const auto lowest = ChipArt::tiers().front().from;
    const auto highest = ChipArt::tiers().back().from;
    // A value belongs to the highest tier that starts at or below it: 999 stays in the 500 tier,
    // 1,000 opens its own, 25,000 falls back to 20,000. Below the lowest start, zero and negative
    // amounts included, the lowest tier applies.
    for (Case c : { Case { 0, lowest }, Case { -100, lowest }, Case { 99, lowest }, Case { 999, 500 }, Case { 1'000, 1'000 },
             Case { 25'000, 20'000 }, Case { 4'999'999, 2'000'000 }, Case { std::numeric_limits<std::int64_t>::max(), highest },
             Case { std::numeric_limits<std::int64_t>::min(), lowest } })
        EXPECT_EQ(ChipArt::tierOf(c.value).from, c.tierFrom) << c.value;
}

TEST(ChipArt, AnyValueIsRegisteredOnDemandOnce)
{
    Resources resources(std::filesystem::path(PUNTO_BINARY_DIR) / "no-such-assets");
    // Establishes that the picture is not there beforehand, so its presence afterwards is the work
    // of pathFor, which registers as well as names.
    ASSERT_FALSE(resources.exists("Chips/7777"));
    auto path = ChipArt::pathFor(resources, 7777);
    EXPECT_EQ(path, "Chips/7777");
    auto first = resources.picture(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(ChipArt::pathFor(resources, 7777), path);
    EXPECT_EQ(resources.picture(path), first) << "asking again keeps the picture already made";
    EXPECT_TRUE(resources.picture(ChipArt::pathFor(resources, -5))) << "a bad value still shows a chip";
}

TEST(ChipArt, TheBigPileStandsTallerOnTheSameGround)
{
    auto small = ChipArt::stack(ChipArt::Pile::Small);
    auto big = ChipArt::stack(ChipArt::Pile::Big);
    ASSERT_TRUE(small && big);
    auto [smallTop, smallBottom] = opaqueRows(*small);
    auto [bigTop, bigBottom] = opaqueRows(*big);
    // Rules out the -1 of a picture with no solid pixel before the rows are compared.
    ASSERT_GE(smallTop, 0);
    // Rows count downwards, so a smaller top row is a taller pile: more than 30 rows taller here,
    // with both standing on the same last row.
    EXPECT_LT(bigTop + 30, smallTop);
    EXPECT_EQ(bigBottom, smallBottom);
    EXPECT_GT(bigTop, 0) << "the pile fits in its picture";
}

TEST(ChipArt, SheetOfEveryTierAndBothPiles)
{
    // The shared instance is used, and filled first, because sprites and pictures below are asked
    // for by path.
    Resources& resources = Resources::instance();
    ChipArt::registerWith(resources);
    EXPECT_TRUE(savePicturePng(*resources.picture("Chips/500"), outputDir() / "chip-500.png"));
    EXPECT_TRUE(savePicturePng(*resources.picture(ChipArt::StackBig), outputDir() / "chips-stack-big.png"));
    Scene scene;
    Node& table = scene.root().createChild("Felt");
    table.setSize({ 2340, 1080 });
    table.addComponent<Image>().setColor(Color::rgba8(0x0B, 0x4A, 0x30));
    // Positions are centres relative to the felt, whose own middle is (0, 0), with y pointing up.
    auto place = [&](const std::string& path, Vec2 size, Vec2 at) {
        Node& node = table.createChild(path);
        node.setSize(size);
        node.setLocalPosition({ at.x, at.y, 0 });
        node.addComponent<Image>().setSprite(resources.sprite(path), path);
    };
    // The table values in two rows at their own size, the piles at their size and doubled.
    const float chip = ChipArt::ChipSize;
    const auto& values = ChipArt::TableValues;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Nine to a row, and i / 9 is divided as integers before the cast. Index 10 gives column
        // 1, row 1, so x is -3 * (chip + 60) and y is 330 - (chip + 50).
        float column = static_cast<float>(i % 9), row = static_cast<float>(i / 9);
        place(ChipArt::pathOf(values[i]), { chip, chip }, { (column - 4) * (chip + 60), 330 - row * (chip + 50) });
    }
    const Vec2 pile = ChipArt::StackSize;
    place(std::string(ChipArt::StackSmall), pile, { -700, -300 });
    place(std::string(ChipArt::StackBig), pile, { -500, -300 });
    place(std::string(ChipArt::StackSmall), pile * 2, { -100, -280 });
    place(std::string(ChipArt::StackBig), pile * 2, { 200, -280 });
    OffscreenTarget target;
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputDir() / "chips-sheet.png"));
    // The red 500 (third of the first row) shows its colour on the felt.
    auto red = target.pixelAt({ -2 * (chip + 60), 330 + chip * 0.5f - 16 });
    // Column 2 lies (2 - 4) steps from the centre, and 330 + chip / 2 is the top edge of the first
    // row, so the sample is 16 units inside the chip, clear of its middle.
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 60);
}
