#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

// The table screen's template: the table's layout, the road scoreboards and the social corner,
// with the screen attached last, its scene fields and parts filled in from the layouts.
// UIManager::tableView holds it.
std::unique_ptr<engine::Node> tableScreen();

} // namespace punto
