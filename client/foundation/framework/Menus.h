#pragma once

#include "engine/scene/Component.h"

namespace punto {

// Marks the menus layer of the UI root: the first of the layers kept above every screen.
// It has no behaviour; screens find the layer by it.
class Menus : public engine::Component { };

} // namespace punto
