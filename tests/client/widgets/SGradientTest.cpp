/*
 * Checks the vertical colour gradient at two levels. The fixture tests put it on a real image and
 * read the mesh that comes out, with the gradient on and off. The SGradientVertices tests call
 * ModifyVertices() on hand-made lists, where the heights can be chosen freely. In both, a vertex's
 * colour depends on its height between the lowest and highest vertex, and its former colour plays
 * no part.
 */
#include "client/widgets/SGradient.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;
using punto::Color32;
using punto::SGradient;

namespace {

constexpr Color32 Red { 200, 10, 10, 255 };
constexpr Color32 Gold { 250, 210, 60, 128 };

// One image of one quad (a plain rectangle), coloured blue, under a gradient from red at the
// bottom to a half-transparent gold at the top.
struct GradientFixture : ::testing::Test {
    // The order of these members matters: the element lives in the scene, and both components are
    // added to the element.
    Scene scene;
    Node& element = scene.root().createChild("Bar");
    Image& image = element.addComponent<Image>();
    SGradient& gradient = element.addComponent<SGradient>();

    GradientFixture()
    {
        element.setSize({ 400, 60 });
        // Neither gradient colour is close to this blue, so any trace of the image's own colour
        // fails the comparison.
        image.setColor(Color::rgba8(0, 0, 255));
        gradient.bottomColor = Red;
        gradient.topColor = Gold;
    }
};

void expectColour(const Vertex& v, Color32 expected)
{
    EXPECT_EQ(v.color, expected.toColor()) << "vertex at y = " << v.position.y;
}

} // namespace

TEST_F(GradientFixture, OneQuadShowsBottomColourBelowAndTopColourAboveWhateverItsOwnColour)
{
    const Mesh& mesh = image.mesh();
    ASSERT_FALSE(mesh.empty());
    for (const Vertex& v : mesh.vertices) {
        // A height of 60 puts the edges at -30 and 30, which floats hold exactly, so plain
        // equality is enough.
        if (v.position.y == -30)
            expectColour(v, Red);
        else if (v.position.y == 30)
            expectColour(v, Gold);
        else
            ADD_FAILURE() << "a quad's vertices lie on its edges, not at y = " << v.position.y;
    }
}

TEST_F(GradientFixture, LeavesPositionsAndPictureCoordinatesAlone)
{
    // Takes the same mesh without and then with the gradient, as plain triangle lists that can be
    // compared corner by corner.
    gradient.setEnabled(false);
    auto before = image.mesh().triangleList();
    gradient.setEnabled(true);
    auto after = image.mesh().triangleList();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(before[k].position, after[k].position);
        EXPECT_EQ(before[k].uv, after[k].uv);
    }
}

TEST_F(GradientFixture, AnInactiveGradientLeavesTheElementsColour)
{
    gradient.setEnabled(false);
    for (const Vertex& v : image.mesh().vertices)
        EXPECT_EQ(v.color, Color::rgba8(0, 0, 255));
}

TEST(SGradientVertices, BlendsByHeightBetweenTheLowestAndHighestVertex)
{
    SGradient gradient;
    gradient.bottomColor = { 0, 0, 0, 0 };
    gradient.topColor = { 200, 100, 50, 250 };
    // The lowest and highest vertices, y = 10 and y = 30, are neither first and last nor in order,
    // so both must be searched for. Height 20 gives (20 - 10) / 20 = 0.5, and height 15 gives
    // 0.25, where 50 * 0.25 = 12.5 becomes 12 and 250 * 0.25 = 62.5 becomes 62.
    std::vector<Vertex> vertices { { { 0, 10 } }, { { 5, 30 } }, { { 9, 20 } }, { { 1, 15 } } };
    gradient.ModifyVertices(vertices);
    EXPECT_EQ(vertices[0].color, Color32(0, 0, 0, 0).toColor());
    EXPECT_EQ(vertices[1].color, Color32(200, 100, 50, 250).toColor());
    EXPECT_EQ(vertices[2].color, Color32(100, 50, 25, 125).toColor());
    EXPECT_EQ(vertices[3].color, Color32(50, 25, 12, 62).toColor()) << "a quarter of the way, bytes truncated";
}

TEST(SGradientVertices, VerticesAllAtOneHeightTakeTheBottomColour)
{
    SGradient gradient;
    gradient.bottomColor = Red;
    gradient.topColor = Gold;
    // The height range is zero here, so the share of the way up cannot be found by dividing by it.
    std::vector<Vertex> vertices { { { 0, 7 } }, { { 5, 7 } }, { { 9, 7 } } };
    gradient.ModifyVertices(vertices);
    for (const Vertex& v : vertices)
        EXPECT_EQ(v.color, Red.toColor());
}

TEST(SGradientVertices, AnEmptyListStaysEmpty)
{
    SGradient gradient;
    // With no vertices there is no lowest or highest one to read.
    std::vector<Vertex> vertices;
    gradient.ModifyVertices(vertices);
    EXPECT_TRUE(vertices.empty());
}

TEST(SGradientVertices, StartsWhiteOnTopAndBlackBelow)
{
    SGradient gradient;
    EXPECT_EQ(gradient.topColor, Color32::white());
    EXPECT_EQ(gradient.bottomColor, Color32::black());
}
