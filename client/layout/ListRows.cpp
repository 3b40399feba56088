/*
 * Both functions walk a container's children and pass over those being destroyed, so an index
 * found for a row is also its place in the collected list.
 */
#include "client/layout/ListRows.h"

#include "engine/scene/Node.h"

namespace punto::layout {

std::vector<engine::Node*> liveRows(const engine::Node* container)
{
    std::vector<engine::Node*> found;
    if (!container)
        return found;
    for (auto& child : container->children())
        if (!child->isDestroying())
            found.push_back(child.get());
    return found;
}

std::optional<std::size_t> liveRowIndex(const engine::Node* container, const engine::Node& row)
{
    if (!container || row.parent() != container || row.isDestroying())
        return std::nullopt;
    std::size_t index = 0;
    for (auto& child : container->children()) {
        if (child.get() == &row)
            return index;
        // With a dying A before B and C, C gets index 1.
        if (!child->isDestroying())
            ++index;
    }
    return std::nullopt;
}

} // namespace punto::layout
