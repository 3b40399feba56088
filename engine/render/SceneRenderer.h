#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class Node;

// Draws a node tree with an SDL renderer: every active graphic in hierarchy order (a node's
// graphics, then its children), each mesh vertex taken through the node's world transform and
// seen straight along z, so a turn about x or y shows as the foreshortening it causes. The
// canvas is scaled to the output and letterboxed; RectMasks clip by SDL clip rectangles.
//
// A frame first brings layouts up to date, then gathers the meshes (which may render new
// glyphs into the atlas), uploads changed pictures once, and draws, joining neighbouring
// meshes of the same picture, blending and clip into one SDL_RenderGeometry call. Textures are
// made at the size the draws show their pictures (see TextureCache), and pictures that can make
// their pixels again drop them at the end of the frame in which they were uploaded. Textured
// triangles too large for SDL's software rasteriser are cut first (see TriangleSplitter), so
// a caller may draw a picture of any size.
class SceneRenderer {
public:
    struct Stats {
        int graphics = 0;   // graphics drawn
        int triangles = 0;
        int drawCalls = 0;  // SDL_RenderGeometry calls
        std::size_t releasedPixelBytes = 0; // pictures' pixels given back once uploaded
    };

    explicit SceneRenderer(SDL_Renderer* renderer);

    // Clears the output to the letterbox colour, fills the canvas with the background, and
    // draws the tree.
    void render(Node& root, const CanvasViewport& viewport, Color background = Color::black(),
        Color letterbox = Color::black());

    // Makes ready what drawing the tree will take, without drawing it: its layouts, its texts'
    // glyphs and its pictures' textures. The tree need not be in a scene (its graphics are
    // taken as they are, live or not), so that a screen built ahead of time and thrown away
    // leaves its first real frame nothing to upload. Given the viewport the tree will be drawn
    // in, each texture is made at the size the tree shows its picture there (see TextureCache);
    // without one, at the picture's own size.
    void prepare(Node& tree, std::optional<CanvasViewport> viewport = std::nullopt);

    const Stats& stats() const { return stats_; }
    TextureCache& textures() { return textures_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct Item {
        const Mesh* mesh = nullptr;
        Mesh ownMesh; // for meshes made while gathering (shine bands)
        Mat4 world;
        MeshTexture texture;
        float outputPixelsPerTexel = 1; // how large the draw shows the picture (see TextureCache)
        Color tint;
        BlendMode blend = BlendMode::Normal;
        std::optional<SDL_Rect> clip;
    };

    void gather(Node& node, const Mat4& parentWorld, std::optional<SDL_Rect> clip, const CanvasViewport& viewport);
    void flush();

    SDL_Renderer* renderer_;
    TextureCache textures_;
    std::vector<Item> items_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Stats stats_;
    int frames_ = 0;
};

} // namespace engine
