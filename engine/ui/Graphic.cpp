/*
 * Builds a graphic's triangles lazily: changes only mark the mesh as stale, and mesh() refills it
 * and runs the node's active modifiers over it when it is next asked for.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MeshModifier.h"

namespace engine {

void Graphic::setColor(Color color)
{
    if (color == color_)
        return;
    color_ = color;
    dirty_ = true;
}

bool Graphic::hasActiveModifiers() const
{
    for (auto& c : node().components())
        if (auto* modifier = dynamic_cast<MeshModifier*>(c.get()); modifier && modifier->isActiveAndEnabled())
            return true;
    return false;
}

const Mesh& Graphic::mesh()
{
    bool modified = hasActiveModifiers();
    // Outside a scene the frame is 0 on every call, so active modifiers alone do not cause
    // repeated rebuilds there.
    std::uint64_t frame = inScene() ? scene().clock().frame() : 0;
    bool stale = dirty_ || meshOutdated() || node().size() != builtSize_ || node().pivot() != builtPivot_
        || (modified && frame != builtFrame_);
    if (!stale)
        return mesh_;
    // Cleared before populateMesh(), so a setMeshDirty() made while the mesh is being built
    // survives and causes another rebuild.
    dirty_ = false;
    builtSize_ = node().size();
    builtPivot_ = node().pivot();
    builtFrame_ = frame;
    mesh_.clear();
    populateMesh(mesh_);
    if (modified) {
        for (auto& c : node().components())
            if (auto* modifier = dynamic_cast<MeshModifier*>(c.get()); modifier && modifier->isActiveAndEnabled())
                modifier->modifyMesh(mesh_);
    }
    return mesh_;
}

} // namespace engine
