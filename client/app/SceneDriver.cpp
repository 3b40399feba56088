/*
 * Drives a scene frame by frame from outside, as a player with a pointer and keyboard would.
 * Waiting, tapping and typing all come down to playing frames through one replaceable function, so
 * input pushed into the queue is handled while those frames run. Steps answer false once something
 * is absent, which lets a longer script chain them with && and stop at the first failure. Drawing
 * is separate: it renders the scene as it stands and plays no frame.
 */
#include "client/app/SceneDriver.h"

#include "client/foundation/framework/MessagePopDialog.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <system_error>
#include <thread>

namespace punto {

SceneDriver::SceneDriver(engine::Scene& scene, engine::Node& ui, std::filesystem::path folder, FramePlayer playFrame)
    : scene_(scene)
    , ui_(ui)
    , folder_(std::move(folder))
    , playFrame_(std::move(playFrame))
{
    // The default player captures this, so a driver using it has to stay at the address where it
    // was built.
    if (!playFrame_)
        playFrame_ = [this] {
            scene_.advance(Step);
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(Step * 1e6)));
        };
}

void SceneDriver::seconds(double duration)
{
    // Durations round up to whole frames: 0.02 s plays two, since 0.0167 is still below it, and
    // zero plays none.
    for (double played = 0; played < duration; played += Step)
        playFrame_();
}

bool SceneDriver::until(const char* screen, double limitSeconds)
{
    return waitFor(screen, limitSeconds, [&] { return ui_.findChild(screen) != nullptr; });
}

bool SceneDriver::waitFor(const char* what, double limitSeconds, const std::function<bool()>& done)
{
    // Counts played time, not clock time. The condition is asked before each frame, so one that
    // already holds costs no frame.
    for (double waited = 0; waited < limitSeconds; waited += Step) {
        if (done())
            return true;
        seconds(Step);
    }
    spdlog::error("scene driver: {} did not come within {} s", what, limitSeconds);
    return false;
}

bool SceneDriver::click(const std::string& path)
{
    engine::Node* node = ui_.findPath(path);
    if (!node) {
        spdlog::error("scene driver: nothing to press at {}", path);
        return false;
    }
    return press(*node);
}

bool SceneDriver::press(engine::Node& node)
{
    auto* events = engine::EventSystem::current();
    if (!events) {
        spdlog::error("scene driver: no event system to press {} with", node.name());
        return false;
    }
    // The position is copied before any frame plays, because the tap may move or destroy the node;
    // it is not touched afterwards.
    engine::Vec3 at = node.worldPosition();
    events->input().pushPointerDown(at.x, at.y);
    // A frame between down and up lets the UI see the press before the release.
    seconds(Step);
    events->input().pushPointerUp(at.x, at.y);
    seconds(0.5);
    return true;
}

bool SceneDriver::type(const std::string& path, const std::string& text)
{
    if (!click(path))
        return false;
    // Looked up again, as the frames played by the click may have changed the tree.
    engine::Node* node = ui_.findPath(path);
    auto* field = node ? node->getComponent<engine::InputField>() : nullptr;
    if (!field || !field->isFocused()) {
        spdlog::error("scene driver: {} does not take the keyboard", path);
        return false;
    }
    // The text carries no target of its own, which is why focus was checked first.
    engine::EventSystem::current()->input().pushText(text);
    seconds(2 * Step);
    return true;
}

void SceneDriver::pushEscape()
{
    // Only queues the key; the caller must play frames for it to take effect.
    if (auto* events = engine::EventSystem::current())
        events->input().pushKey(engine::Key::Escape);
}

bool SceneDriver::registerNewcomer(const std::string& name, const std::string& password, const std::function<void()>& filledIn)
{
    if (!until("LoginView", 30))
        return false;
    seconds(0.3);
    // A message may stand over the login screen (a stored user whose automatic sign-in was
    // refused): it is read and closed first.
    for (int popups = 0; popups < 3; ++popups) {
        // openDialog skips dialogs that are closing, so each round finds the next message, if
        // there is one.
        auto* message = openDialog<MessagePopDialog>();
        if (!message || !message->closeButton)
            break;
        spdlog::info("scene driver: closing the message over the login screen: {}", message->message ? message->message->text() : "");
        press(message->closeButton->node());
        seconds(0.5);
    }
    if (!click("LoginView/Panel/Registration") || !until("RegistrationView", 10))
        return false;
    const bool typed = type("RegistrationView/Panel/ID", name) && type("RegistrationView/Panel/Username", "Newcomer")
        && type("RegistrationView/Panel/Mobile", "0101234567") && type("RegistrationView/Panel/Password", password)
        && type("RegistrationView/Panel/RePassword", password);
    if (typed && filledIn)
        filledIn();
    if (!typed || !click("RegistrationView/Panel/Register"))
        return false;
    return until("LobbyView", 30);
}

engine::OffscreenTarget& SceneDriver::target()
{
    if (!target_)
        target_ = std::make_unique<engine::OffscreenTarget>();
    return *target_;
}

bool SceneDriver::shoot(const std::string& file)
{
    // canDraw() also creates target_, so the uses of it below rely on this check coming first.
    if (!canDraw()) {
        spdlog::error("scene driver: {} not drawn: {}", file, drawError());
        return false;
    }
    std::error_code ec;
    // The error code is not examined: a folder that could not be made shows up as a failed
    // savePng.
    std::filesystem::create_directories(folder_, ec);
    target_->render(scene_.root());
    auto path = folder_ / file;
    std::string error;
    if (!target_->savePng(path, &error)) {
        spdlog::error("scene driver: {} not written: {}", path.string(), error);
        return false;
    }
    written_.push_back(path);
    return true;
}

} // namespace punto
