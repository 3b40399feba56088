#pragma once

namespace engine {
class Node;
}

namespace punto {

// Extensions on UI elements used by the road views.
struct Extension {
    // Destroys every child of the element (at the end of the frame inside a running scene) and
    // returns the element; a missing element gives none.
    static engine::Node* Clear(engine::Node* transform);
};

} // namespace punto
