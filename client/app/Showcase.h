#pragma once

namespace engine {
class Scene;
}

namespace punto {

class ShowcaseView;

// Puts the framework's showcase into a scene: the UI root with its layers, and the showcase
// screen opened on it by UIManager. Returns the screen.
ShowcaseView& buildShowcase(engine::Scene& scene);

} // namespace punto
