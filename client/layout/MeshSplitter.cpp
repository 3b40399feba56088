/*
 * Cuts every triangle of a mesh into quarters until none is wider or taller than maxSize or the
 * depth limit is reached. The modifier reads the mesh as a triangle list, collects the pieces in a
 * new one and puts that back.
 */
#include "client/layout/MeshSplitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace punto {

namespace {

engine::Vertex midpoint(const engine::Vertex& a, const engine::Vertex& b)
{
    return { engine::lerp(a.position, b.position, 0.5f), engine::lerp(a.color, b.color, 0.5f), engine::lerp(a.uv, b.uv, 0.5f) };
}

// The longer side of the triangle's upright bounding box. Each split halves it: 1000 units against
// a limit of 256 go to 500, then 250, giving 16 pieces.
float extent(const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c)
{
    float w = std::max({ a.position.x, b.position.x, c.position.x }) - std::min({ a.position.x, b.position.x, c.position.x });
    float h = std::max({ a.position.y, b.position.y, c.position.y }) - std::min({ a.position.y, b.position.y, c.position.y });
    return std::max(w, h);
}

// Splits into four at the edges' midpoints until small enough (bounded depth: a triangle the
// size of the canvas needs four levels at 256 units).
void split(const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c, float maxSize, int depth,
    std::vector<engine::Vertex>& out)
{
    if (depth >= 8 || extent(a, b, c) <= maxSize) {
        out.insert(out.end(), { a, b, c });
        return;
    }
    engine::Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // Three corner pieces and the middle one, all turning the same way round as a, b, c.
    split(a, ab, ca, maxSize, depth + 1, out);
    split(ab, b, bc, maxSize, depth + 1, out);
    split(ca, bc, c, maxSize, depth + 1, out);
    split(ab, bc, ca, maxSize, depth + 1, out);
}

} // namespace

void MeshSplitter::modifyMesh(engine::Mesh& mesh)
{
    // Without this, a limit of zero would send each triangle with any extent down to depth 8,
    // 65,536 pieces.
    if (maxSize <= 0)
        return;
    auto triangles = mesh.triangleList();
    std::vector<engine::Vertex> pieces;
    pieces.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        split(triangles[t], triangles[t + 1], triangles[t + 2], maxSize, 0, pieces);
    mesh.setTriangleList(pieces);
}

} // namespace punto
