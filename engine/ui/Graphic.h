#pragma once

#include "engine/platform/Picture.h"
#include "engine/platform/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tintable.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <optional>

namespace engine {

// A picture rewritten in place tells which part of it changed since an earlier version, so
// that a renderer uploads only that part.
class PictureUpdates {
public:
    // The rectangle covering every change after `version`; none when it cannot tell (the
    // whole picture must be sent again).
    virtual std::optional<PixelRect> changedSince(std::uint64_t version) const = 0;
    // Writes the part of `picture` as RGBA rows `pitch` bytes apart and returns true, or
    // returns false when it must be read from the picture itself. An owner that keeps the
    // picture's data in another form (the glyph atlas's coverage) gives a part this way without
    // making all the picture's pixels.
    virtual bool copyPixels(const Picture& picture, const PixelRect& part, std::uint8_t* rgba, int pitch) const
    {
        (void)picture, (void)part, (void)rgba, (void)pitch;
        return false;
    }

protected:
    ~PictureUpdates() = default;
};

// What a graphic's mesh samples: a picture (none draws the vertex colours alone) and the
// version of its pixels, which changes when a picture is rewritten in place (the glyph atlas)
// so that the renderer uploads it again.
struct MeshTexture {
    PicturePtr picture;
    std::uint64_t version = 0;
    const PictureUpdates* updates = nullptr;
};

enum class BlendMode { Normal, Additive };

// Base of everything the renderer draws on a node (images, texts): a colour, a mesh built in
// the node's space over its rectangle, and whether it catches pointer presses.
//
// The mesh is rebuilt when something changes (the graphic's own properties, the node's size or
// pivot) and then passed through the node's MeshModifier components, in their order. A graphic
// whose node carries modifiers rebuilds at most once a frame, so a modifier may change its
// settings at any time without telling anyone.
class Graphic : public Component, public Tintable {
public:
    Color color() const { return color_; }
    void setColor(Color color);
    // The colour as colour and fade animations see it (the same as color()).
    Color tint() const override { return color_; }
    void setTint(Color color) override { setColor(color); }

    // A second colour multiplied in when drawing, after the modifiers: buttons show their
    // pressed and disabled states with it, leaving color() to the game and its animations.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color tint) { stateTint_ = tint; }

    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    // The node's rectangle in its own space.
    Rect rect() const { return nodeRect(node()); }

    // The mesh to draw, rebuilt first when needed.
    const Mesh& mesh();
    virtual MeshTexture texture() const { return {}; }
    // Marks the mesh as stale; it is rebuilt the next time it is asked for.
    void setMeshDirty() { dirty_ = true; }

protected:
    // Fills the (cleared) mesh with this graphic's own triangles.
    virtual void populateMesh(Mesh& mesh) = 0;
    // A graphic may report that its inputs changed behind its back (a text's glyph atlas).
    virtual bool meshOutdated() const { return false; }

private:
    bool hasActiveModifiers() const;

    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
    Mesh mesh_;
    bool dirty_ = true;
    Vec2 builtSize_ {};
    Vec2 builtPivot_ {};
    std::uint64_t builtFrame_ = ~std::uint64_t { 0 };
};

} // namespace engine
