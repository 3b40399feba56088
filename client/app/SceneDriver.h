#pragma once

#include "client/foundation/framework/DialogManager.h"
#include "engine/render/OffscreenTarget.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace punto {

// Plays the whole game's scene as a player would, with no display: the scene runs at the pace
// of the wall clock (the servers run on it), taps and typing go through the UI's input queue,
// and what it shows can be written as PNG files. Every wait is bounded; a wait that runs out
// is logged with what did not come, and answers false.
class SceneDriver {
public:
    static constexpr double Step = 1.0 / 60.0;

    SceneDriver(engine::Scene& scene, engine::Node& ui, std::filesystem::path folder);

    // Whether pictures can be drawn; the reason when not.
    bool canDraw() const { return target_.ok(); }
    const std::string& drawError() const { return target_.error(); }

    // Plays the scene for that long.
    void seconds(double duration);
    // Waits until an object of that name is under the UI root (a screen opens).
    bool until(const char* screen, double limitSeconds);
    bool waitFor(const char* what, double limitSeconds, const std::function<bool()>& done);

    // A tap on the middle of the object at that path under the UI root, or on that object.
    bool click(const std::string& path);
    bool press(engine::Node& node);
    // A tap on the input field at that path, then the text typed into it.
    bool type(const std::string& path, const std::string& text);
    void pushEscape();

    // Draws the scene into the folder under that file name; answers whether it was written.
    bool shoot(const std::string& file);
    const std::vector<std::filesystem::path>& written() const { return written_; }

    // The open dialog of that type on the dialog layer that is not closing, if any.
    template<typename Dialog>
    static Dialog* openDialog()
    {
        auto* dialogs = DialogManager::Instance.get();
        if (!dialogs)
            return nullptr;
        for (auto& child : dialogs->node().children())
            if (auto* dialog = child->getComponent<Dialog>(); dialog && !dialog->isClosing())
                return dialog;
        return nullptr;
    }

    engine::Node& ui() { return ui_; }

private:
    engine::Scene& scene_;
    engine::Node& ui_;
    std::filesystem::path folder_;
    engine::OffscreenTarget target_;
    std::vector<std::filesystem::path> written_;
};

} // namespace punto
