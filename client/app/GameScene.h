#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace punto {

struct ServerAddresses;

// The store pages that the update question opens, per store: settings of the run, empty when
// none is known (the question then only quits).
struct StorePages {
    std::string android;
    std::string iphone;
};

// The whole client in a scene: the UI root with its layers and long-lived singletons, every
// screen's template set on the screen layer, the connection pointed at the servers, and the
// splash opened. Answers the UI root. `prepareDrawing`, when given, readies what drawing a tree
// takes (the window's renderer): the lobby's art is then uploaded during the splash's idle
// second, so that its first shown frame is quick.
engine::Node& buildGame(engine::Scene& scene, const ServerAddresses& servers, const StorePages& stores = {},
    std::function<void(engine::Node&)> prepareDrawing = {});

} // namespace punto
