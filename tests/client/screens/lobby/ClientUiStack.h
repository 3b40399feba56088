#pragma once

// The game's UI root on the live stack's client, and what a screen test drives it with: frames
// of the scene, presses through the input queue, the dialogs that are open, the requests the
// web RPC channel sent, and screenshots under the test outputs.
#include "tests/server/account/live/LiveStack.h"

#include "client/foundation/App.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace punto::screens_test {

constexpr double Frame = 1.0 / 60.0;

// Renders the whole scene at the canvas's reference size into test-output/<folder>/<name>.
inline std::filesystem::path saveScreenshot(engine::Node& root, const std::string& folder, const std::string& name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / folder;
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    engine::OffscreenTarget target { 2340, 1080 };
    EXPECT_TRUE(target.ok()) << target.error();
    if (!target.ok())
        return path;
    target.render(root);
    EXPECT_TRUE(target.savePng(path)) << path;
    return path;
}

// The children of the object that are not on their way out, in order.
inline std::vector<engine::Node*> liveChildren(engine::Node& parent)
{
    std::vector<engine::Node*> found;
    for (auto& child : parent.children())
        if (!child->isDestroying())
            found.push_back(child.get());
    return found;
}

// The text on the parent's child of that name, or "<none>" where there is no such text.
inline std::string childText(engine::Node& parent, std::string_view name)
{
    engine::Node* child = Util::findChildObject(&parent, name);
    auto* text = child ? child->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

class ClientUiStack : public account_live::LiveStack {
protected:
    // The folder under the test outputs that this fixture's screenshots go to.
    explicit ClientUiStack(std::string shotFolder) : shotFolder_(std::move(shotFolder)) { }

    // The game's phrases in English and a fresh profile; the stack itself is the fixture's to start.
    void SetUp() override
    {
        LiveStack::SetUp();
        auto& phrases = engine::Localization::instance();
        phrases.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        ASSERT_TRUE(phrases.setLanguage(engine::Localization::English));
        App::profile = Profile {};
        engine::Device::instance().clearQuitRequest();
    }

    void TearDown() override
    {
        LiveStack::TearDown();
        App::profile = Profile {};
        engine::Device::instance().clearQuitRequest();
        engine::Localization::instance().setLanguage(engine::Localization::English);
    }

    // The game's UI root on the current client, its layers and its event system taken. The
    // answers' messages follow the language the screens show.
    void openUiRoot()
    {
        rpc->setLocalization(engine::Localization::instance());
        ui = &scene->root().addChild(layout::uiRoot());
        scene->advance(Frame); // the layers take their Instance
        screens = UIManager::Instance.get();
        dialogs = DialogManager::Instance.get();
        ASSERT_NE(screens, nullptr);
        ASSERT_NE(dialogs, nullptr);
        engine::Node* eventSystem = ui->findPath("Services/EventSystem");
        ASSERT_NE(eventSystem, nullptr);
        events = eventSystem->getComponent<engine::EventSystem>();
        ASSERT_NE(events, nullptr);
    }

    void frames(int count = 30)
    {
        for (int i = 0; i < count; ++i) {
            scene->advance(Frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    engine::Node& at(const std::string& path)
    {
        engine::Node* node = ui->findPath(path);
        if (!node)
            throw std::runtime_error("no object at " + path);
        return *node;
    }

    // A press and release over the middle of the object, through the input queue.
    void click(engine::Node& node)
    {
        auto position = node.worldPosition();
        events->input().pushPointerDown(position.x, position.y);
        scene->advance(Frame);
        events->input().pushPointerUp(position.x, position.y);
        frames(30); // long enough for a dialog's opening animation
    }
    void click(const std::string& path) { click(at(path)); }

    // The dialogs of the layer that are open and not closing, of exactly that type.
    template<typename Dialog>
    std::vector<Dialog*> openDialogs()
    {
        std::vector<Dialog*> found;
        for (auto& child : dialogs->node().children()) {
            auto* base = child->getComponent<DialogBase>();
            auto* dialog = child->getComponent<Dialog>();
            if (dialog && base && !base->isClosing() && typeid(*base) == typeid(Dialog))
                found.push_back(dialog);
        }
        return found;
    }

    // The one open dialog of that class (a failure, and none, otherwise).
    template<typename Dialog>
    Dialog* theOpen(std::string_view what = {})
    {
        auto open = openDialogs<Dialog>();
        EXPECT_EQ(open.size(), 1u) << typeid(Dialog).name() << (what.empty() ? "" : ": ") << what;
        return open.size() == 1 ? open.front() : nullptr;
    }

    // Closes every open message and lets the closing shakes end.
    void closeMessages()
    {
        for (auto* shown : openDialogs<MessagePopDialog>())
            shown->OnClose();
        frames(30);
    }

    // Requests of this name the channel has sent so far.
    int sent(std::string_view rpcName)
    {
        int n = 0;
        for (auto& line : capture->lines())
            n += line == rpcName;
        return n;
    }

    std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

    std::filesystem::path screenshot(const std::string& name) { return saveScreenshot(scene->root(), shotFolder_, name); }

    engine::Node* ui = nullptr;
    UIManager* screens = nullptr;
    DialogManager* dialogs = nullptr;
    engine::EventSystem* events = nullptr;

private:
    std::string shotFolder_;
};

} // namespace punto::screens_test
