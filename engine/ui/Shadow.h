#pragma once

#include "engine/ui/MeshModifier.h"

namespace engine {

// Draws a copy of the graphic behind it, moved and in one colour: a drop shadow for texts and
// pictures. The copy's alpha is the colour's alpha times the graphic's own.
class Shadow : public MeshModifier {
public:
    Color effectColor { 0, 0, 0, 0.5f };
    Vec2 effectDistance { 3, -3 };

    void modifyMesh(Mesh& mesh) override;

protected:
    // Adds one coloured copy of `original`, moved, in front of the mesh's current triangles.
    void addCopy(Mesh& mesh, const Mesh& original, Vec2 offset) const;
};

// Four shadows around the graphic: an outline.
class Outline : public Shadow {
public:
    Outline() { effectDistance = { 2, -2 }; }
    void modifyMesh(Mesh& mesh) override;
};

} // namespace engine
