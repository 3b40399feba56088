/*
 * Takes the mesh out as a triangle list, recolours each vertex by its height within the list, and
 * writes the list back.
 */
#include "client/widgets/SGradient.h"

#include <algorithm>

namespace punto {

void SGradient::ModifyMesh(engine::Mesh& vh)
{
    if (!isActiveAndEnabled())
        return;
    auto triangles = vh.triangleList();
    ModifyVertices(triangles);
    vh.setTriangleList(triangles);
}

void SGradient::ModifyVertices(std::vector<engine::Vertex>& vertexList) const
{
    if (vertexList.empty())
        return;
    // Both extremes must be known before the first vertex is coloured, hence two passes. Starting
    // from a real vertex also works when all heights are negative.
    float lowest = vertexList.front().position.y;
    float highest = lowest;
    for (const auto& vertex : vertexList) {
        lowest = std::min(lowest, vertex.position.y);
        highest = std::max(highest, vertex.position.y);
    }
    float height = highest - lowest;
    for (auto& vertex : vertexList) {
        // With no height to spread over, every vertex counts as the bottom one.
        float t = height > 0 ? (vertex.position.y - lowest) / height : 0.0f;
        vertex.color = Color32::lerp(bottomColor, topColor, t).toColor();
    }
}

} // namespace punto
