#pragma once

#include "client/foundation/framework/DialogManager.h"
#include "engine/render/OffscreenTarget.h"

#include <filesystem>
#include <functional>
#include <memory>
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
    // Plays one frame of about Step seconds; by default the scene is advanced by Step and the
    // driver sleeps for as long (a window's frame loop can be given instead).
    using FramePlayer = std::function<void()>;

    SceneDriver(engine::Scene& scene, engine::Node& ui, std::filesystem::path folder, FramePlayer playFrame = {});

    // Whether pictures can be drawn; the reason when not. The drawing target is made on the
    // first ask (a driver that never draws holds no pixels).
    bool canDraw() { return target().ok(); }
    const std::string& drawError() { return target().error(); }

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

    // A newcomer's account made through the login and registration screens, as far as the
    // lobby: the splash must open the login screen. The first step that does not come is
    // logged and answers false.
    // `filledIn` runs once the form is typed, before it is sent (a screenshot of it, say).
    bool registerNewcomer(const std::string& name, const std::string& password, const std::function<void()>& filledIn = {});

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
    engine::OffscreenTarget& target();

    engine::Scene& scene_;
    engine::Node& ui_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::OffscreenTarget> target_;
    std::vector<std::filesystem::path> written_;
    FramePlayer playFrame_;
};

} // namespace punto
