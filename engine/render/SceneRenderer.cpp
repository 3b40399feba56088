#include "engine/render/SceneRenderer.h"

#include "engine/render/TriangleSplitter.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t channel(float v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Rect toSdl(const Rect& pixels)
{
    int x0 = static_cast<int>(std::floor(pixels.x + 0.5f));
    int y0 = static_cast<int>(std::floor(pixels.y + 0.5f));
    int x1 = static_cast<int>(std::floor(pixels.xMax() + 0.5f));
    int y1 = static_cast<int>(std::floor(pixels.yMax() + 0.5f));
    return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r))
        return { a.x, a.y, 0, 0 };
    return r;
}

// The node's rectangle on the output, as the upright pixel box around it.
Rect pixelBounds(const Node& node, const Mat4& world, const CanvasViewport& viewport)
{
    Rect r = nodeRect(node);
    Vec2 lo { 1e30f, 1e30f }, hi { -1e30f, -1e30f };
    for (Vec2 c : { r.min(), Vec2 { r.xMax(), r.y }, r.max(), Vec2 { r.x, r.yMax() } }) {
        Vec3 w = world.transformPoint({ c.x, c.y, 0 });
        Vec2 p = viewport.toPixels({ w.x, w.y });
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y) };
    }
    return Rect::fromCorners(lo, hi);
}

// Light is added through the picture's silhouette, so it whitens the picture's own shape.
TextureCache::Variant variantOf(const auto& item)
{
    return item.blend == BlendMode::Additive ? TextureCache::Variant::Silhouette : TextureCache::Variant::Picture;
}

struct Fill {
    SDL_FRect rect;
    SDL_Color color;
};

// The output rectangle a mesh covers when it is one upright quad of one opaque colour.
std::optional<Fill> opaqueRectangle(const Mesh& mesh, const Mat4& world, Color tint, const CanvasViewport& viewport)
{
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6)
        return std::nullopt;
    const float* m = world.m;
    // Only a transform without turns keeps a rectangle upright.
    if (m[1] != 0 || m[4] != 0)
        return std::nullopt;
    Color c = mesh.vertices[0].color;
    for (const Vertex& v : mesh.vertices)
        if (!(v.color == c))
            return std::nullopt;
    c = c * tint;
    if (c.a < 1)
        return std::nullopt;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    for (const Vertex& v : mesh.vertices)
        if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1))
            return std::nullopt;
    // Two triangles over one rectangle cover it once only when they share a diagonal.
    std::uint32_t a = mesh.indices[0], b = mesh.indices[1], cc = mesh.indices[2];
    int shared = 0;
    for (int k = 3; k < 6; ++k) {
        std::uint32_t i = mesh.indices[static_cast<std::size_t>(k)];
        if (i == a || i == b || i == cc)
            ++shared;
    }
    if (shared != 2)
        return std::nullopt;
    Vec2 p0 = viewport.toPixels({ m[0] * x0 + m[12], m[5] * y1 + m[13] });
    Vec2 p1 = viewport.toPixels({ m[0] * x1 + m[12], m[5] * y0 + m[13] });
    SDL_FRect rect { std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y) };
    return Fill { rect, { channel(c.r), channel(c.g), channel(c.b), 255 } };
}

// The most output pixels that one pixel of the picture covers anywhere in the mesh: for each
// triangle, the largest stretch of the map from the picture's pixels to the output's. Triangles
// that show no area of the picture tell nothing and count as 0.
float outputPixelsPerTexel(const Mesh& mesh, const Mat4& world, const CanvasViewport& viewport, const Picture& picture)
{
    const float* m = world.m;
    const float width = static_cast<float>(picture.width());
    const float height = static_cast<float>(picture.height());
    auto output = [&](const Vertex& v) {
        return viewport.toPixels({ m[0] * v.position.x + m[4] * v.position.y + m[12], m[1] * v.position.x + m[5] * v.position.y + m[13] });
    };
    const auto count = mesh.vertices.size();
    float most = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= count || ib >= count || ic >= count)
            continue;
        const Vertex& a = mesh.vertices[ia];
        const Vertex& b = mesh.vertices[ib];
        const Vertex& c = mesh.vertices[ic];
        // Edges in the picture's pixels (e) and on the output (f): the map J takes e to f.
        const float e1x = (b.uv.x - a.uv.x) * width, e1y = (b.uv.y - a.uv.y) * height;
        const float e2x = (c.uv.x - a.uv.x) * width, e2y = (c.uv.y - a.uv.y) * height;
        const float det = e1x * e2y - e1y * e2x;
        if (std::abs(det) < 1e-6f)
            continue;
        const Vec2 pa = output(a), pb = output(b), pc = output(c);
        const float f1x = pb.x - pa.x, f1y = pb.y - pa.y, f2x = pc.x - pa.x, f2y = pc.y - pa.y;
        // J = F * inverse(E), by columns.
        const float j00 = (f1x * e2y - f2x * e1y) / det, j10 = (f1y * e2y - f2y * e1y) / det;
        const float j01 = (f2x * e1x - f1x * e2x) / det, j11 = (f2y * e1x - f1y * e2x) / det;
        // The largest singular value of J.
        const float p = j00 * j00 + j10 * j10, q = j01 * j01 + j11 * j11, r = j00 * j01 + j10 * j11;
        const float half = (p - q) * 0.5f;
        const float stretch = std::sqrt(std::max(0.0f, (p + q) * 0.5f + std::sqrt(half * half + r * r)));
        most = std::max(most, stretch);
    }
    return most;
}

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer)
    , textures_(renderer)
{
}

void SceneRenderer::gather(Node& node, const Mat4& parentWorld, std::optional<SDL_Rect> clip, const CanvasViewport& viewport)
{
    if (!node.activeSelf())
        return;
    Mat4 world = parentWorld * node.localMatrix();
    bool clippedAway = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clippedAway) {
        for (auto& c : node.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->isActiveAndEnabled())
                continue;
            const Mesh& mesh = graphic->mesh();
            if (mesh.empty())
                continue;
            Item item;
            item.mesh = &mesh;
            item.world = world;
            item.texture = graphic->texture();
            item.tint = graphic->stateTint();
            item.clip = clip;
            items_.push_back(std::move(item));

            if (auto* image = dynamic_cast<Image*>(graphic)) {
                if (auto* shine = node.getComponent<Shine>(); shine && shine->isActiveAndEnabled() && shine->isSweeping()) {
                    Item band;
                    shine->buildOverlay(mesh, image->drawnRect(), band.ownMesh);
                    if (!band.ownMesh.empty()) {
                        band.world = world;
                        band.texture = graphic->texture();
                        band.tint = graphic->stateTint();
                        band.blend = BlendMode::Additive;
                        band.clip = clip;
                        items_.push_back(std::move(band));
                    }
                }
            }
        }
    }
    if (auto* mask = node.getComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        SDL_Rect own = toSdl(pixelBounds(node, world, viewport));
        clip = clip ? intersect(*clip, own) : own;
    }
    for (auto& child : node.children())
        gather(*child, world, clip, viewport);
}

namespace {

// The graphics of a tree, live or not: those a screen shows once its components are enabled.
void collectGraphics(Node& node, std::vector<Graphic*>& out)
{
    if (!node.activeSelf())
        return;
    for (auto& c : node.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled())
            out.push_back(graphic);
    for (auto& child : node.children())
        collectGraphics(*child, out);
}

} // namespace

void SceneRenderer::prepare(Node& tree, std::optional<CanvasViewport> viewport)
{
    Layout::rebuild(tree);
    std::vector<Graphic*> graphics;
    collectGraphics(tree, graphics);
    // Every mesh first: building a text's mesh writes its glyphs into the atlas, which is
    // then uploaded once with all of them.
    for (Graphic* graphic : graphics)
        graphic->mesh();
    for (Graphic* graphic : graphics) {
        MeshTexture texture = graphic->texture();
        float shown = 1;
        if (viewport && TextureCache::mayReduce(texture))
            shown = outputPixelsPerTexel(graphic->mesh(), graphic->node().localToWorld(), *viewport, *texture.picture);
        textures_.texture(texture, TextureCache::Variant::Picture, shown);
    }
}

void SceneRenderer::render(Node& root, const CanvasViewport& viewport, Color background, Color letterbox)
{
    stats_ = {};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect area = toSdl(viewport.pixelArea());
    bool bars = area.x > 0 || area.y > 0 || area.w < viewport.outputWidth() || area.h < viewport.outputHeight();
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, channel(letterbox.r), channel(letterbox.g), channel(letterbox.b), 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g), channel(background.b), 255);
        SDL_RenderFillRect(renderer_, &area);
    } else {
        SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g), channel(background.b), 255);
        SDL_RenderClear(renderer_);
    }

    Layout::rebuild(root);
    items_.clear();
    Mat4 start = root.parent() ? root.parent()->localToWorld() : Mat4 {};
    gather(root, start, area, viewport);

    // Upload every changed picture once, before drawing: gathering may have added glyphs. A
    // texture is made as large as the draws of its picture show it (pictures that always keep
    // their size are not measured).
    for (auto& item : items_) {
        if (TextureCache::mayReduce(item.texture))
            item.outputPixelsPerTexel = outputPixelsPerTexel(item.mesh ? *item.mesh : item.ownMesh, item.world, viewport, *item.texture.picture);
        textures_.texture(item.texture, variantOf(item), item.outputPixelsPerTexel);
    }

    vertices_.clear();
    indices_.clear();
    SDL_Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Normal;

    std::optional<SDL_Rect> batchClip;
    bool open = false;

    auto draw = [&] {
        if (!open || indices_.empty()) {
            vertices_.clear();
            indices_.clear();
            return;
        }
        if (batchClip)
            SDL_RenderSetClipRect(renderer_, &*batchClip);
        else
            SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_BlendMode mode = batchBlend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (batchTexture)
            SDL_SetTextureBlendMode(batchTexture, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        if (SDL_RenderGeometry(renderer_, batchTexture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                static_cast<int>(indices_.size()))
            != 0)
            spdlog::error("render: SDL_RenderGeometry failed: {}", SDL_GetError());
        if (batchTexture && mode != SDL_BLENDMODE_BLEND)
            SDL_SetTextureBlendMode(batchTexture, SDL_BLENDMODE_BLEND);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(indices_.size() / 3);
        vertices_.clear();
        indices_.clear();
    };

    for (auto& item : items_) {
        const Mesh& mesh = item.mesh ? *item.mesh : item.ownMesh;
        SDL_Texture* texture = textures_.texture(item.texture, variantOf(item), item.outputPixelsPerTexel);
        if (item.texture.picture && !texture)
            continue;
        // An upright rectangle of one opaque colour (a backdrop, a panel) is filled without
        // blending: SDL's software renderer blends every pixel of geometry it is given, even
        // opaque, at many times the cost of a plain fill.
        if (!texture && item.blend == BlendMode::Normal) {
            if (auto fill = opaqueRectangle(mesh, item.world, item.tint, viewport)) {
                draw();
                open = false;
                SDL_RenderSetClipRect(renderer_, item.clip ? &*item.clip : nullptr);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, fill->color.r, fill->color.g, fill->color.b, 255);
                SDL_RenderFillRectF(renderer_, &fill->rect);
                ++stats_.drawCalls;
                stats_.triangles += 2;
                ++stats_.graphics;
                continue;
            }
        }
        if (!open || texture != batchTexture || item.blend != batchBlend || !sameClip(item.clip, batchClip)) {
            draw();
            batchTexture = texture;
            batchBlend = item.blend;
            batchClip = item.clip;
            open = true;
        }
        // Seen straight along z: x and y of the world point, mapped to the output's pixels.
        const float* m = item.world.m;
        auto base = static_cast<int>(vertices_.size());
        for (const Vertex& v : mesh.vertices) {
            float wx = m[0] * v.position.x + m[4] * v.position.y + m[12];
            float wy = m[1] * v.position.x + m[5] * v.position.y + m[13];
            Vec2 p = viewport.toPixels({ wx, wy });
            Color c = v.color * item.tint;
            vertices_.push_back(SDL_Vertex { { p.x, p.y }, { channel(c.r), channel(c.g), channel(c.b), channel(c.a) }, { v.uv.x, v.uv.y } });
        }
        auto count = static_cast<std::uint32_t>(mesh.vertices.size());
        const auto& idx = mesh.indices;
        auto valid = [&](std::size_t t) { return idx[t] < count && idx[t + 1] < count && idx[t + 2] < count; };
        // A picture large both on the output and in its texels is cut into pieces that SDL's
        // software rasteriser can hold; nearly every mesh passes this check untouched.
        int depth = 0;
        std::optional<TriangleSplitter> splitter;
        if (texture) {
            int textureWidth = 0, textureHeight = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
            splitter.emplace(textureWidth, textureHeight);
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
                if (valid(t))
                    depth = std::max(depth,
                        splitter->depthFor(vertices_[static_cast<std::size_t>(base) + idx[t]], vertices_[static_cast<std::size_t>(base) + idx[t + 1]],
                            vertices_[static_cast<std::size_t>(base) + idx[t + 2]]));
        }
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (!valid(t))
                continue;
            if (depth > 0) {
                // Copies: appending the pieces may move the vertices.
                SDL_Vertex a = vertices_[static_cast<std::size_t>(base) + idx[t]];
                SDL_Vertex b = vertices_[static_cast<std::size_t>(base) + idx[t + 1]];
                SDL_Vertex c = vertices_[static_cast<std::size_t>(base) + idx[t + 2]];
                splitter->append(a, b, c, depth, vertices_, indices_);
                continue;
            }
            indices_.insert(indices_.end(), { base + static_cast<int>(idx[t]), base + static_cast<int>(idx[t + 1]), base + static_cast<int>(idx[t + 2]) });
        }
        ++stats_.graphics;
    }
    draw();
    SDL_RenderSetClipRect(renderer_, nullptr);

    // Pictures that can make their pixels again free them now that they are textures.
    stats_.releasedPixelBytes = textures_.releaseUploadedPixels();
    textures_.endFrame();
    // Pictures that nobody holds any more give their textures back now and then.
    if (++frames_ % 120 == 0)
        textures_.purge();
}

} // namespace engine
