#include "engine/render/TriangleSplitter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

double doubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    return double(b.position.x - a.position.x) * double(c.position.y - a.position.y)
        - double(c.position.x - a.position.x) * double(b.position.y - a.position.y);
}

// A triangle over a picture's upper-right half, with a colour that changes along both edges.
struct Triangle {
    SDL_Vertex a, b, c;
};

Triangle upperHalf(float width, float height)
{
    return { { { 10, 20 }, { 255, 0, 40, 255 }, { 0, 0 } }, { { 10 + width, 20 }, { 0, 255, 40, 128 }, { 1, 0 } },
        { { 10 + width, 20 + height }, { 0, 0, 240, 0 }, { 1, 1 } } };
}

// Where a point lies in the triangle, as the weights of its three corners.
std::array<double, 3> weights(const Triangle& t, float x, float y)
{
    SDL_Vertex p { { x, y }, {}, {} };
    double whole = doubledArea(t.a, t.b, t.c);
    return { doubledArea(p, t.b, t.c) / whole, doubledArea(t.a, p, t.c) / whole, doubledArea(t.a, t.b, p) / whole };
}

} // namespace

TEST(TriangleSplitter, DepthFollowsTheAreaTimesTheTexelsCovered)
{
    struct Case {
        float width, height;
        int textureSize;
        int depth;
    };
    // Doubled area times the largest texel: 256*256*256 = 2^24 fits; 1100 x 600 pixels of a
    // 1100-texel picture is 5.4 times over 2^27 (two levels: a sixteenth); a full reference canvas
    // of a 2048-texel atlas page needs three.
    for (Case c : { Case { 256, 256, 256, 0 }, Case { 1100, 600, 1100, 2 }, Case { 2340, 1080, 2048, 3 }, Case { 2340, 1080, 16, 0 } }) {
        TriangleSplitter splitter(c.textureSize, c.textureSize);
        Triangle t = upperHalf(c.width, c.height);
        EXPECT_EQ(splitter.depthFor(t.a, t.b, t.c), c.depth) << c.width << " x " << c.height << " of " << c.textureSize;
    }
}

TEST(TriangleSplitter, DepthIsBoundedForAbsurdTriangles)
{
    TriangleSplitter splitter(4096, 4096);
    Triangle t = upperHalf(1e9f, 1e9f);
    EXPECT_EQ(splitter.depthFor(t.a, t.b, t.c), TriangleSplitter::MaxDepth);
    t.b.position.x = NAN;
    EXPECT_EQ(splitter.depthFor(t.a, t.b, t.c), 0) << "nothing to cut in a triangle with no size";
}

// Every piece keeps the winding and lies inside the triangle, the pieces cover it exactly once
// (their areas add up), and at every piece's corner position, colour and texture coordinate are
// what the whole triangle has there.
TEST(TriangleSplitter, PiecesTileTheTriangleAndInterpolateItExactly)
{
    TriangleSplitter splitter(1100, 600);
    Triangle t = upperHalf(1100, 600);
    std::vector<SDL_Vertex> vertices { t.a }; // something already in the list stays untouched
    std::vector<int> indices;
    splitter.append(t.a, t.b, t.c, 2, vertices, indices);

    ASSERT_EQ(indices.size(), 16u * 3);
    double whole = doubledArea(t.a, t.b, t.c), sum = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const SDL_Vertex& p = vertices.at(static_cast<std::size_t>(indices[i]));
        const SDL_Vertex& q = vertices.at(static_cast<std::size_t>(indices[i + 1]));
        const SDL_Vertex& s = vertices.at(static_cast<std::size_t>(indices[i + 2]));
        double area = doubledArea(p, q, s);
        EXPECT_GT(area * whole, 0) << "piece " << i / 3 << " keeps the winding";
        sum += area;
        EXPECT_EQ(splitter.depthFor(p, q, s), 0);
    }
    EXPECT_NEAR(sum, whole, std::abs(whole) * 1e-6);
    EXPECT_EQ(indices.front(), 1);

    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const SDL_Vertex& v = vertices[i];
        auto w = weights(t, v.position.x, v.position.y);
        for (double k : w)
            EXPECT_GE(k, -1e-6) << "inside the triangle";
        auto mix = [&](double x, double y, double z) { return w[0] * x + w[1] * y + w[2] * z; };
        EXPECT_NEAR(v.tex_coord.x, mix(t.a.tex_coord.x, t.b.tex_coord.x, t.c.tex_coord.x), 1e-5);
        EXPECT_NEAR(v.tex_coord.y, mix(t.a.tex_coord.y, t.b.tex_coord.y, t.c.tex_coord.y), 1e-5);
        // Colours are rounded once, to the nearest byte.
        EXPECT_NEAR(v.color.r, mix(t.a.color.r, t.b.color.r, t.c.color.r), 0.5 + 1e-3);
        EXPECT_NEAR(v.color.g, mix(t.a.color.g, t.b.color.g, t.c.color.g), 0.5 + 1e-3);
        EXPECT_NEAR(v.color.b, mix(t.a.color.b, t.b.color.b, t.c.color.b), 0.5 + 1e-3);
        EXPECT_NEAR(v.color.a, mix(t.a.color.a, t.b.color.a, t.c.color.a), 0.5 + 1e-3);
    }
}

TEST(TriangleSplitter, DepthZeroAppendsTheTriangleAsItIs)
{
    TriangleSplitter splitter(64, 64);
    Triangle t = upperHalf(30, 20);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    splitter.append(t.a, t.b, t.c, 0, vertices, indices);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(vertices[1].position.x, t.b.position.x);
    EXPECT_EQ(vertices[2].color.b, t.c.color.b);
    EXPECT_EQ(vertices[2].tex_coord.y, t.c.tex_coord.y);
}
