#include "engine/render/TriangleSplitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A vertex with its colour kept in floats while cutting, so that a colour halved several
// times is rounded once, when the piece is handed to SDL.
struct Corner {
    float x, y, r, g, b, a, u, v;
};

Corner corner(const SDL_Vertex& v)
{
    return { v.position.x, v.position.y, float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a), v.tex_coord.x,
        v.tex_coord.y };
}

Corner midpoint(const Corner& p, const Corner& q)
{
    // (p + q) / 2 gives the same bits whichever side of a shared edge asks for it.
    return { (p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.r + q.r) * 0.5f, (p.g + q.g) * 0.5f, (p.b + q.b) * 0.5f, (p.a + q.a) * 0.5f,
        (p.u + q.u) * 0.5f, (p.v + q.v) * 0.5f };
}

Uint8 byte(float c)
{
    return static_cast<Uint8>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
}

SDL_Vertex vertex(const Corner& c)
{
    return { { c.x, c.y }, { byte(c.r), byte(c.g), byte(c.b), byte(c.a) }, { c.u, c.v } };
}

void cut(const Corner& p, const Corner& q, const Corner& s, int depth, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices)
{
    if (depth <= 0) {
        auto base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), { vertex(p), vertex(q), vertex(s) });
        indices.insert(indices.end(), { base, base + 1, base + 2 });
        return;
    }
    Corner pq = midpoint(p, q), qs = midpoint(q, s), sp = midpoint(s, p);
    // The corner pieces keep the triangle's winding, and so does the middle one.
    cut(p, pq, sp, depth - 1, vertices, indices);
    cut(pq, q, qs, depth - 1, vertices, indices);
    cut(sp, qs, s, depth - 1, vertices, indices);
    cut(pq, qs, sp, depth - 1, vertices, indices);
}

} // namespace

TriangleSplitter::TriangleSplitter(int textureWidth, int textureHeight)
    : textureWidth_(std::max(1, textureWidth))
    , textureHeight_(std::max(1, textureHeight))
{
}

int TriangleSplitter::depthFor(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const
{
    double doubledArea = std::abs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y)
        - double(c.position.x - a.position.x) * double(b.position.y - a.position.y));
    double texel = 1;
    for (const SDL_Vertex* v : { &a, &b, &c })
        texel = std::max({ texel, std::abs(double(v->tex_coord.x)) * textureWidth_, std::abs(double(v->tex_coord.y)) * textureHeight_ });
    double work = doubledArea * texel;
    // Not a number (a degenerate transform) cannot be cut smaller; SDL skips such triangles.
    if (!(work > SafeWork))
        return 0;
    int depth = 0;
    while (work > SafeWork && depth < MaxDepth) {
        work *= 0.25;
        ++depth;
    }
    return depth;
}

void TriangleSplitter::append(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, std::vector<SDL_Vertex>& vertices,
    std::vector<int>& indices) const
{
    cut(corner(a), corner(b), corner(c), std::clamp(depth, 0, MaxDepth), vertices, indices);
}

} // namespace engine
