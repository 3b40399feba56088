#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Mesh.h"

namespace engine {

class Graphic;

// A component that rewrites the mesh of the graphic on its node each time that mesh is built
// (gradients, shadows, outlines). Only active and enabled modifiers run, in the order they were
// added to the node.
class MeshModifier : public Component {
public:
    virtual void modifyMesh(Mesh& mesh) = 0;

    // The graphic on the same node, if any.
    Graphic* graphic() const;

    void onEnable() override;
    void onDisable() override;

protected:
    // Asks the graphic to rebuild, after a setting of the modifier changed.
    void setGraphicDirty() const;
};

} // namespace engine
