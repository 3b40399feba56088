#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Cuts textured triangles that SDL's software renderer cannot draw into pieces it can.
//
// SDL 2.26's software rasteriser keeps a textured triangle in 32-bit fixed point, where its
// doubled area (at half-pixel precision) times a texel coordinate must fit: a triangle that is
// large both on the output and in its picture (a 1100 x 600 picture drawn 1:1, a full-canvas
// felt) overflows there, samples far outside the picture and crashes. Each halving of the
// edges quarters the area, so a few levels bring any picture the renderer meets well inside
// the range. Positions, colours and texture coordinates are interpolated linearly, as the
// rasteriser itself does across a triangle, so the pieces draw the same picture.
//
// A mesh is cut to one depth for all its triangles, so neighbouring triangles are cut at the
// same points along their shared edges and no seam opens between them.
class TriangleSplitter {
public:
    // The product of a triangle's doubled area in output pixels and its largest texel
    // coordinate that is still drawn whole. SDL overflows from 2^29 on; this keeps a margin of
    // four for rounding and for output sizes or pictures larger than the ones measured.
    static constexpr double SafeWork = 1 << 27;
    // Each level makes four triangles of one; eight levels cover a triangle 256 times as large
    // on each side as the safe one, far beyond any output and picture SDL accepts.
    static constexpr int MaxDepth = 8;

    TriangleSplitter(int textureWidth, int textureHeight);

    // How many times the triangle's edges must be halved before SDL can draw it (0: as it is).
    int depthFor(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;

    // Appends the triangle, cut `depth` times, to a triangle list: new vertices at the end of
    // vertices, three indices per piece.
    void append(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, std::vector<SDL_Vertex>& vertices,
        std::vector<int>& indices) const;

private:
    int textureWidth_;
    int textureHeight_;
};

} // namespace engine
