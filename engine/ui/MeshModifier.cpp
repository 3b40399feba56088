/*
 * Marks the graphic beside a modifier dirty when the modifier is switched on or off; without a
 * graphic, nothing happens.
 */
#include "engine/ui/MeshModifier.h"

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* MeshModifier::graphic() const
{
    return node().getComponent<Graphic>();
}

void MeshModifier::setGraphicDirty() const
{
    if (auto* g = graphic())
        g->setMeshDirty();
}

void MeshModifier::onEnable()
{
    setGraphicDirty();
}

void MeshModifier::onDisable()
{
    setGraphicDirty();
}

} // namespace engine
