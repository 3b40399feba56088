#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {
class Node;
}

namespace punto::layout {

// The rows of a list are the children of its container. Rows on their way out stay children
// until the end of their frame: they do not count.

// The container's rows in order; none without a container.
std::vector<engine::Node*> liveRows(const engine::Node* container);
// The place of the row among the container's rows; none when it is not one of them.
std::optional<std::size_t> liveRowIndex(const engine::Node* container, const engine::Node& row);

} // namespace punto::layout
