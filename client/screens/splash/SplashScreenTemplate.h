#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

// The splash screen's template: its layout with the screen attached and its version line set.
// UIManager::splashView holds it.
std::unique_ptr<engine::Node> splashScreen();

} // namespace punto
