#pragma once

#include "engine/ui/LayoutGroup.h"

#include <unordered_map>

namespace engine {

class Node;

// What the nodes of one layout pass measure, asked once each.
class LayoutContext {
public:
    // The size a node asks for along the axis: a LayoutElement's preferred size, else its
    // layout group's, else its text's, else its current size; never below its minimum.
    float preferred(Node& node, Axis axis);
    float minimum(Node& node, Axis axis);
    // The share of spare room the node takes (0 when it takes none).
    float flexible(Node& node, Axis axis);

private:
    std::unordered_map<const Node*, float> preferred_[2];
};

// Brings every anchor, size fitter and layout group of a tree up to date. Widths are settled
// first for the whole tree, then heights, so that a wrapped text knows its width before it
// tells its height. The renderer runs this before it draws and the event system before it hit
// tests; code that reads positions a layout group gives may run it too.
class Layout {
public:
    static void rebuild(Node& root);
};

} // namespace engine
