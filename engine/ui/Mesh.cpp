#include "engine/ui/Mesh.h"

namespace engine {

void Mesh::addQuad(const Vertex& lowerLeft, const Vertex& lowerRight, const Vertex& upperRight, const Vertex& upperLeft)
{
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), { lowerLeft, lowerRight, upperRight, upperLeft });
    // Both triangles start from the upper-left corner and share the diagonal to the lower
    // right: SDL's software renderer takes such a pair for an upright rectangle and copies it
    // ten times faster than it fills two triangles.
    indices.insert(indices.end(), { first + 3, first + 2, first + 1, first + 1, first, first + 3 });
}

std::vector<Vertex> Mesh::triangleList() const
{
    std::vector<Vertex> list;
    list.reserve(indices.size());
    for (std::uint32_t i : indices)
        if (i < vertices.size())
            list.push_back(vertices[i]);
    // A dangling index drops its whole triangle rather than shifting the ones after it.
    if (list.size() != indices.size()) {
        list.clear();
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            if (indices[t] < vertices.size() && indices[t + 1] < vertices.size() && indices[t + 2] < vertices.size())
                list.insert(list.end(), { vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]] });
        }
    }
    return list;
}

void Mesh::setTriangleList(const std::vector<Vertex>& triangles)
{
    clear();
    std::size_t whole = triangles.size() - triangles.size() % 3;
    vertices.assign(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(whole));
    indices.resize(whole);
    for (std::size_t i = 0; i < whole; ++i)
        indices[i] = static_cast<std::uint32_t>(i);
}

void Mesh::append(const Mesh& other)
{
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
}

void Mesh::translate(Vec2 offset)
{
    for (auto& v : vertices)
        v.position = v.position + offset;
}

} // namespace engine
