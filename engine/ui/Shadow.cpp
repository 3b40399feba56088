/*
 * Builds shadows and outlines by putting tinted, shifted copies of a mesh into the same mesh.
 */
#include "engine/ui/Shadow.h"

namespace engine {

void Shadow::addCopy(Mesh& mesh, const Mesh& original, Vec2 offset) const
{
    Mesh copy = original;
    for (auto& v : copy.vertices) {
        v.position = v.position + offset;
        v.color = { effectColor.r, effectColor.g, effectColor.b, effectColor.a * v.color.a };
    }
    // The copy goes first, so in drawing order the existing triangles land over it.
    Mesh combined = copy;
    combined.append(mesh);
    mesh = std::move(combined);
}

void Shadow::modifyMesh(Mesh& mesh)
{
    Mesh original = mesh;
    addCopy(mesh, original, effectDistance);
}

void Outline::modifyMesh(Mesh& mesh)
{
    // Kept aside so that each corner copies the graphic alone and not the copies already added.
    Mesh original = mesh;
    Vec2 d = effectDistance;
    for (Vec2 offset : { Vec2 { d.x, d.y }, Vec2 { d.x, -d.y }, Vec2 { -d.x, d.y }, Vec2 { -d.x, -d.y } })
        addCopy(mesh, original, offset);
}

} // namespace engine
