/*
 * Checks that a MeshSplitter on the same node as an Image cuts the image's mesh into pieces no
 * larger than maxSize without changing what is drawn. Each test builds a node in a fresh scene,
 * sizes it, adds the Image and then the splitter, and reads the result back through the image's
 * mesh.
 */
#include "client/layout/MeshSplitter.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Sums half the cross product of two edges per triangle. Taking the absolute value makes winding
// irrelevant: (0,0), (4,0), (0,3) gives 6 in either order. An empty list gives 0.
float area(const std::vector<Vertex>& triangles)
{
    float total = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vec2 a = triangles[t].position, b = triangles[t + 1].position, c = triangles[t + 2].position;
        total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

} // namespace

TEST(MeshSplitter, CutsALargePictureIntoSmallTrianglesCoveringTheSameArea)
{
    Scene scene;
    Node& felt = scene.root().createChild("Felt");
    felt.setSize({ 2340, 1080 });
    auto& image = felt.addComponent<Image>();
    auto& splitter = felt.addComponent<punto::MeshSplitter>();

    auto pieces = image.mesh().triangleList();

    // An uncut quad is two triangles, six vertices in the list, so more than six proves a cut.
    EXPECT_GT(pieces.size(), 6u);
    // The tolerance is about 25 square units out of 2,527,200.
    EXPECT_NEAR(area(pieces), 2340.0f * 1080.0f, 2340.0f * 1080.0f * 1e-5f) << "the same area, up to rounding";
    for (std::size_t t = 0; t + 2 < pieces.size(); t += 3) {
        auto [minX, maxX] = std::minmax({ pieces[t].position.x, pieces[t + 1].position.x, pieces[t + 2].position.x });
        auto [minY, maxY] = std::minmax({ pieces[t].position.y, pieces[t + 1].position.y, pieces[t + 2].position.y });
        ASSERT_LE(maxX - minX, splitter.maxSize);
        ASSERT_LE(maxY - minY, splitter.maxSize);
    }
}

TEST(MeshSplitter, KeepsThePictureWhereItWasOnEveryPiece)
{
    Scene scene;
    Node& panel = scene.root().createChild("Panel");
    panel.setSize({ 1000, 600 });
    auto& image = panel.addComponent<Image>();
    image.setColor(Color::rgba8(10, 200, 30));
    panel.addComponent<punto::MeshSplitter>();

    // On the unsplit quad uv runs linearly from the lower-left to the upper-right corner.
    Rect r = image.rect();
    for (const Vertex& v : image.mesh().vertices) {
        float fx = (v.position.x - r.x) / r.width;
        float fy = (v.position.y - r.y) / r.height;
        EXPECT_NEAR(v.uv.x, fx, 1e-4f);
        // The v axis runs downwards while y runs upwards: a vertex 250 from the left and 450 up
        // has fx 0.25 and fy 0.75, hence uv (0.25, 0.25).
        EXPECT_NEAR(v.uv.y, 1 - fy, 1e-4f);
        EXPECT_EQ(v.color, Color::rgba8(10, 200, 30));
    }
}

TEST(MeshSplitter, LeavesSmallTrianglesAsTheyAre)
{
    Scene scene;
    Node& chip = scene.root().createChild("Chip");
    chip.setSize({ 120, 120 });
    auto& image = chip.addComponent<Image>();
    chip.addComponent<punto::MeshSplitter>();
    EXPECT_EQ(image.mesh().triangleCount(), 2u);
}
