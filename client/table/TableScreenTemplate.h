#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

// The table screen's template: the table's layout with the screen attached last, its scene
// fields filled in from the layout. UIManager::tableView holds it.
std::unique_ptr<engine::Node> tableScreen();

} // namespace punto
