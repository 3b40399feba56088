#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// One corner of a drawn triangle: a position in the node's own space, a colour that multiplies
// the picture, and where it samples the picture (0..1, v = 0 at the picture's top row).
struct Vertex {
    Vec2 position;
    Color color = Color::white();
    Vec2 uv;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// The triangles a graphic draws: vertices and, three at a time, the indices of each triangle.
// Graphics build their mesh; mesh modifiers on the same node may then rewrite it (recolour,
// move, add or remove triangles) before it is drawn.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    void clear()
    {
        vertices.clear();
        indices.clear();
    }

    std::uint32_t addVertex(Vertex v)
    {
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        indices.insert(indices.end(), { a, b, c });
    }
    // A quad from four corners given counter-clockwise from the lower left.
    void addQuad(const Vertex& lowerLeft, const Vertex& lowerRight, const Vertex& upperRight, const Vertex& upperLeft);

    // The triangles as a plain list, three vertices each (how a modifier that works on
    // triangles reads them), and back.
    std::vector<Vertex> triangleList() const;
    void setTriangleList(const std::vector<Vertex>& triangles);
    // Appends another mesh's triangles.
    void append(const Mesh& other);
    // Every vertex position, moved.
    void translate(Vec2 offset);
};

} // namespace engine
