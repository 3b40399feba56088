#include "client/layout/RoadLayouts.h"
#include "client/layout/TableLayout.h"
#include "client/scoreboard/views/TableRoads.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/client/scoreboard/views/DealtShoe.h"
#include "tests/client/scoreboard/views/RoadsTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace punto {
namespace {

using engine::Picture;
using engine::Rect;
using engine::Vec2;

std::filesystem::path outputPath(const char* name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "scoreboard";
    std::filesystem::create_directories(dir);
    return dir / name;
}

bool isRed(Picture::Pixel p) { return p[0] > 170 && p[1] < 90 && p[2] < 80; }
bool isBlue(Picture::Pixel p) { return p[2] > 170 && p[0] < 90 && p[1] < 140; }
bool isFelt(Picture::Pixel p) { return p[1] > p[0] + 15 && p[1] > p[2]; }
bool isBoard(Picture::Pixel p) { return p[0] > 235 && p[1] > 230 && p[2] > 210; }

template<typename Test>
int countIn(const engine::OffscreenTarget& target, Rect area, Test test)
{
    int n = 0;
    for (float y = area.y; y < area.yMax(); y += 2)
        for (float x = area.x; x < area.xMax(); x += 2)
            n += test(target.pixelAt({ x, y })) ? 1 : 0;
    return n;
}

// The visible part of a road: its masked viewport, the grid container's parent.
Rect viewportOf(const engine::Node& container)
{
    const engine::Node& viewport = *container.parent();
    engine::Vec3 p = viewport.worldPosition();
    Vec2 s = viewport.size();
    return { p.x - s.x / 2, p.y - s.y / 2, s.x, s.y };
}

// A 70-hand shoe dealt by the table server's dealer, drawn from its BEAD_RESPONSE bodies on
// the whole table, with the statistics panel opened by the betting window, then closed.
TEST(StatisticsPanelScreenshot, SeventyHandsOnTheOpenPanelAndOnTheTopPlate)
{
    testing::ScratchSettings store("screenshot");
    engine::Scene scene;
    engine::Node& root = scene.root().createChild("TableView");
    layout::TableLayoutRefs table = layout::buildTable(root);
    layout::RoadLayoutRefs refs = layout::buildRoads(root);
    TableRoads roads(refs, table.roundText, &store.settings);
    roads.onStart();

    dealt_shoe::Shoe shoe = dealt_shoe::deal(70, 70);
    ASSERT_EQ(shoe.beadResponses.size(), 70u);
    for (std::size_t hand = 0; hand < shoe.beadResponses.size(); ++hand) {
        table.roundText->setText(std::to_string(hand + 1));
        roads.BeadPlat(dealt_shoe::decoded(shoe.beadResponses[hand]));
        scene.advance(0.05);
    }
    table.roundText->setText("71");
    table.minMaxText->setText("1K / 100K");
    roads.bettingWindowOpened();
    scene.advanceTime(0.6, 0.05);

    engine::OffscreenTarget target { 2340, 1080 };
    ASSERT_TRUE(target.ok()) << target.error();
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputPath("statistics-open.png")));

    // Red and blue marks on every road, on the ivory board.
    for (const engine::Node* container : { refs.beadContainer.get(), refs.bigRoadContainer.get(), refs.bigEye.container.get(),
             refs.smallRoad.container.get(), refs.cockroachPig.container.get(), refs.containerBleatTop.get() }) {
        SCOPED_TRACE(container->name());
        Rect area = viewportOf(*container);
        EXPECT_GT(countIn(target, area, isRed), 20);
        EXPECT_GT(countIn(target, area, isBlue), 20);
        EXPECT_GT(countIn(target, area, isBoard), 100);
    }
    // Seventy beads fill the twelve columns shown: the plate keeps a blank column after the
    // newest, so the first has scrolled out and the seventieth bead is in view.
    Rect beads = viewportOf(*refs.beadContainer);
    EXPECT_LT(refs.beadContainer->localPosition().x, -beads.width / 2);
    const float newest = refs.beadContainer->child(69)->worldPosition().x;
    EXPECT_GT(newest, beads.x);
    EXPECT_LT(newest, beads.xMax());

    roads.closeStatiscal();
    scene.advanceTime(0.6, 0.05);
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputPath("statistics-closed.png")));
    EXPECT_EQ(countIn(target, beads, isBoard), 0) << "the closed panel is out of sight";
    EXPECT_GT(countIn(target, beads, isFelt), 1000);
    Rect strip = viewportOf(*refs.containerBleatTop);
    EXPECT_GT(countIn(target, strip, isRed) + countIn(target, strip, isBlue), 40) << "the top strip stays";
}

} // namespace
} // namespace punto
