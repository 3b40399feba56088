#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace punto {

// A newcomer's first visit played with no display, in real time against the servers: the
// splash, the login screen, a registration with a fresh name, and what opens after it. The
// moments worth seeing are written as PNG files; the taps and the typing go through the UI's
// input queue like a player's.
class OffscreenVisit {
public:
    // Returns the files written. Every step waits a bounded time; a step that does not come
    // is logged and the visit ends there.
    static std::vector<std::filesystem::path> run(engine::Scene& scene, engine::Node& ui, const std::filesystem::path& folder);
};

} // namespace punto
