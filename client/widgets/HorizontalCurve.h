#pragma once

#include "engine/scene/Component.h"

namespace punto {

// A marker the scene puts on elements laid out along a horizontal curve; it has no behaviour
// of its own, code finds the marked elements by it.
class HorizontalCurve : public engine::Component { };

} // namespace punto
