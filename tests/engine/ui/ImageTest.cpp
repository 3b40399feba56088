/*
 * Checks the geometry an Image produces: tests change the image or its node, ask for mesh() and
 * measure the positions, colours and texture coordinates of its vertices. The mesh has to reflect
 * the settings at the time of the call, including the node's size and pivot, the tint as a tween
 * left it, and active mesh modifiers on the same node. Filled images are judged mainly by covered
 * area, so those checks do not depend on how the shape is cut into triangles.
 */
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifier.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The area a mesh covers (its triangles' areas added up).
float area(const Mesh& mesh)
{
    float total = 0;
    // Comparing t + 2 with the size, rather than subtracting from it, keeps an empty mesh from
    // wrapping the unsigned count around.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec2 a = mesh.vertices[mesh.indices[t]].position;
        Vec2 b = mesh.vertices[mesh.indices[t + 1]].position;
        Vec2 c = mesh.vertices[mesh.indices[t + 2]].position;
        // Half the cross product of two edges is the triangle's area. The absolute value makes
        // winding irrelevant, but overlapping triangles would count twice.
        total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

// Recolours every vertex by its height, the way a vertical gradient does.
struct HeightShade : MeshModifier {
    // Heights are relative to the pivot. With a centred pivot the plain quad has two vertices
    // above zero and two below, which gives the two white and two black ones counted later.
    void modifyMesh(Mesh& mesh) override
    {
        for (auto& v : mesh.vertices)
            v.color = v.position.y > 0 ? Color::white() : Color::black();
    }
};

struct Images : ::testing::Test {
    // Members are initialised in this order, and each of the next two needs the one before it.
    Scene scene;
    Node& node = scene.root().createChild("Image");
    Image& image = node.addComponent<Image>();
    void SetUp() override { node.setSize({ 200, 100 }); }
};

} // namespace

TEST_F(Images, PlainImageIsOneQuadOverItsRectangleInItsColour)
{
    image.setColor(Color::rgba8(255, 0, 0));
    const Mesh& mesh = image.mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(area(mesh), 200 * 100);
    for (auto& v : mesh.vertices)
        EXPECT_EQ(v.color, Color::rgba8(255, 0, 0));
    EXPECT_EQ(image.texture().picture, nullptr);
    node.setPivot({ 0, 0 });
    EXPECT_FLOAT_EQ(image.mesh().vertices[0].position.x, 0) << "the mesh follows the node's pivot";
}

TEST_F(Images, SpriteUvPicksItsRectangleOutOfThePicture)
{
    auto picture = std::make_shared<Picture>(100, 50);
    // The sprite is the right half of the picture's upper half. Across, 50 / 100 to 100 / 100
    // gives u 0.5 to 1; down, 0 / 50 to 25 / 50 gives v 0 to 0.5.
    image.setSprite(Sprite { picture, PixelRect { 50, 0, 50, 25 } }, "Cards/S12");
    EXPECT_EQ(image.spriteName(), "Cards/S12");
    EXPECT_EQ(image.preferredSize(), (Vec2 { 50, 25 }));
    const Mesh& mesh = image.mesh();
    // The lower-left corner samples the sprite's bottom-left texel: u 0.5, v 0.5 (rows go down).
    EXPECT_EQ(mesh.vertices[0].uv, (Vec2 { 0.5f, 0.5f }));
    EXPECT_EQ(mesh.vertices[2].uv, (Vec2 { 1.0f, 0.0f }));
    image.setNativeSize();
    EXPECT_EQ(node.size(), (Vec2 { 50, 25 }));
}

TEST_F(Images, PreserveAspectFitsThePictureInsideByThePivot)
{
    image.setPicture(std::make_shared<Picture>(50, 50));
    image.setPreserveAspect(PreserveAspect::Yes);
    // A square fits into 200 x 100 as 100 x 100. The pivot shares out the spare 100 of width: half
    // on each side when centred, all on the right when it is at the left edge.
    EXPECT_EQ(image.drawnRect(), (Rect { -50, -50, 100, 100 }));
    node.setPivot({ 0, 0.5f });
    EXPECT_EQ(image.drawnRect(), (Rect { 0, -50, 100, 100 }));
}

TEST_F(Images, FillsShowTheirShareOfTheImage)
{
    image.setType(ImageType::Filled);
    image.setFillMethod(FillMethod::Horizontal);
    image.setFillAmount(0.25f);
    EXPECT_FLOAT_EQ(area(image.mesh()), 200 * 100 * 0.25f);
    image.setFillOrigin(FillOrigin::Right);
    float leftmost = 1e9f;
    for (auto& v : image.mesh().vertices)
        leftmost = std::min(leftmost, v.position.x);
    EXPECT_FLOAT_EQ(leftmost, 50) << "filled from the right edge";

    // Made square because there an eighth of a turn covers an eighth of the area. In 200 x 100 the
    // first 45 degrees from the top would cover 1250 of 20000, a sixteenth.
    node.setSize({ 100, 100 });
    image.setFillMethod(FillMethod::Radial360);
    image.setFillOrigin(FillOrigin::Top);
    for (float amount : { 0.125f, 0.5f, 0.75f, 1.0f }) {
        image.setFillAmount(amount);
        EXPECT_NEAR(area(image.mesh()), 100 * 100 * amount, 1.0f) << "a radial fill of " << amount;
    }
    image.setFillAmount(0.25f);
    // Clockwise from twelve o'clock, a quarter covers the upper-right quarter.
    for (auto& v : image.mesh().vertices) {
        // The small tolerance allows for rounding in vertices that should lie exactly on an axis.
        EXPECT_GE(v.position.x, -0.001f);
        EXPECT_GE(v.position.y, -0.001f);
    }
    image.setFillAmount(0);
    EXPECT_TRUE(image.mesh().empty());
}

TEST_F(Images, ModifiersRewriteTheMeshWhileTheyAreActive)
{
    auto& shade = node.addComponent<HeightShade>();
    image.setColor(Color::rgba8(0, 0, 255));
    int white = 0, black = 0;
    for (auto& v : image.mesh().vertices) {
        if (v.color == Color::white())
            ++white;
        else if (v.color == Color::black())
            ++black;
    }
    EXPECT_EQ(white, 2);
    EXPECT_EQ(black, 2);
    shade.setEnabled(false);
    for (auto& v : image.mesh().vertices)
        EXPECT_EQ(v.color, Color::rgba8(0, 0, 255)) << "a disabled modifier leaves the mesh alone";
}

TEST_F(Images, FadeTweensWorkOnImagesThroughTheirTint)
{
    image.setColor(Color::rgba8(255, 0, 0));
    tween::fade(image, 0, 0.5);
    // Running for twice the fade's length makes sure the tween has finished.
    scene.advanceTime(1.0);
    EXPECT_FLOAT_EQ(image.color().a, 0);
    EXPECT_FLOAT_EQ(image.color().r, 1) << "a fade leaves the colour";
    EXPECT_FLOAT_EQ(image.mesh().vertices[0].color.a, 0) << "and the mesh shows it";
}
