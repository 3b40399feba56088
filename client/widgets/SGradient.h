#pragma once

#include "client/widgets/Color32.h"
#include "engine/ui/MeshModifier.h"

#include <vector>

namespace punto {

// A vertical colour gradient for any drawn UI element: every vertex's colour is replaced by
// the blend from bottomColor (at the lowest vertex) to topColor (at the highest), whatever
// colour the element had. Positions and picture coordinates are left alone.
//
// An element whose vertices all lie at one height has no "up": it is drawn in bottomColor.
class SGradient : public engine::MeshModifier {
public:
    Color32 topColor = Color32::white();
    Color32 bottomColor = Color32::black();

    // The UI toolkit's hook, run each time the element's mesh is rebuilt.
    void modifyMesh(engine::Mesh& mesh) override { ModifyMesh(mesh); }

    // Recolours the mesh's triangles; an inactive gradient leaves them as they are.
    void ModifyMesh(engine::Mesh& vh);
    // Recolours a list of vertices in place; an empty list stays empty.
    void ModifyVertices(std::vector<engine::Vertex>& vertexList) const;
};

} // namespace punto
