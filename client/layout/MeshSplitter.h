#pragma once

#include "engine/ui/MeshModifier.h"

namespace punto {

// Cuts the triangles of a large picture into pieces no larger than maxSize canvas units.
//
// SDL 2.26's software renderer (used offscreen and where a window has no accelerated renderer)
// overflows when it draws a textured triangle that is large both on screen and in its picture:
// it reads outside the picture and crashes. A full-canvas felt or a dialog panel drawn at full
// resolution is enough. Small triangles draw exactly the same picture and stay far from that
// limit at any window size. The framework's large pictures carry this modifier until the
// renderer splits such triangles itself.
class MeshSplitter : public engine::MeshModifier {
public:
    float maxSize = 256;

    void modifyMesh(engine::Mesh& mesh) override;
};

} // namespace punto
