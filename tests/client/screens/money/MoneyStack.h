#pragma once

// The money dialogs end to end: a headless client scene with the game's UI root and the money
// templates, on one plain screen, talking through the game's web RPC channel to a realtime
// server on loopback that forwards (and vouches for) the calls to the real account service.
#include "tests/server/account/live/LiveStack.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/ShowcaseArt.h"
#include "client/layout/UiRootLayout.h"
#include "client/screens/money/DepositDialog.h"
#include "client/screens/money/HistoryDialog.h"
#include "client/screens/money/MoneyDialog.h"
#include "client/screens/money/MoneyTemplates.h"
#include "client/screens/money/WithdrawalDialog.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace punto::money_test {

using engine::Node;

constexpr double Frame = 1.0 / 60.0;
inline const std::string PlayerPassword = "secret-pw";

class MoneyStack : public account_live::LiveStack {
protected:
    void SetUp() override
    {
        LiveStack::SetUp();
        auto& phrases = engine::Localization::instance();
        phrases.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        ASSERT_TRUE(phrases.setLanguage(engine::Localization::English));
        ASSERT_NO_FATAL_FAILURE(startStack());
        ASSERT_NO_FATAL_FAILURE(openUi());
        userId = registerPlayer("money-player", PlayerPassword);
        ASSERT_FALSE(userId.empty());
        storeUser(userId);
    }

    void TearDown() override
    {
        LiveStack::TearDown();
        engine::Localization::instance().setLanguage(engine::Localization::English);
    }

    // The game's UI root with the money templates and one plain screen to open them for. The
    // answers' messages follow the language the dialogs show.
    void openUi()
    {
        rpc->setLocalization(engine::Localization::instance());
        ui = &scene->root().addChild(layout::uiRoot());
        scene->advance(Frame); // the layers take their Instance
        dialogs = DialogManager::Instance.get();
        auto* screens = UIManager::Instance.get();
        ASSERT_NE(dialogs, nullptr);
        ASSERT_NE(screens, nullptr);
        setMoneyTemplates(*dialogs);
        // A plain screen on the game's felt, where the lobby would be.
        Node* made = screens->openTemplate([] {
            auto node = std::make_unique<Node>("LobbyStandIn");
            ShowcaseArt::registerWith(engine::Resources::instance());
            layout::picture(*node, "Felt", ShowcaseArt::Felt, engine::Canvas::referenceSize());
            node->addComponent<Activity>();
            return node;
        });
        ASSERT_NE(made, nullptr);
        screen = made->getComponent<Activity>();
        events = ui->findPath("Services/EventSystem")->getComponent<engine::EventSystem>();
        ASSERT_NE(events, nullptr);
        frames(2);
    }

    void frames(int count = 30)
    {
        for (int i = 0; i < count; ++i) {
            scene->advance(Frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A press and release over the middle of the object, through the input queue.
    void click(Node& node)
    {
        auto position = node.worldPosition();
        events->input().pushPointerDown(position.x, position.y);
        scene->advance(Frame);
        events->input().pushPointerUp(position.x, position.y);
        frames(30); // long enough for a dialog's opening animation
    }
    template<typename Component>
    void click(const engine::Ref<Component>& part)
    {
        ASSERT_TRUE(part);
        click(part->node());
    }

    // Types into the field as a player does: a press on it, the text, then Enter.
    void type(const engine::Ref<engine::InputField>& field, const std::string& text)
    {
        ASSERT_TRUE(field);
        click(field->node());
        events->input().pushText(text);
        frames(2);
        events->input().pushKey(engine::Key::Enter);
        frames(2);
    }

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

    // The newest open message, or none.
    MessagePopDialog* message()
    {
        auto shown = openDialogs<MessagePopDialog>();
        return shown.empty() ? nullptr : shown.back();
    }
    std::string messageText()
    {
        auto* shown = message();
        return shown && shown->message ? shown->message->text() : std::string();
    }
    // Waits for a message to open and answers its text (empty when none came).
    std::string awaitMessage()
    {
        runUntil([&] { return message() != nullptr; });
        return messageText();
    }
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
    // The service's message in the language the dialogs show.
    std::string serviceText(std::string_view messageId)
    {
        const account::Message& text = messages[messageId];
        return engine::Localization::instance().language() == engine::Localization::Korean ? text.korean : text.english;
    }

    std::filesystem::path screenshot(const std::string& name)
    {
        auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "screens-money";
        std::filesystem::create_directories(dir);
        engine::OffscreenTarget target { 2340, 1080 };
        EXPECT_TRUE(target.ok()) << target.error();
        target.render(scene->root());
        auto path = dir / name;
        EXPECT_TRUE(target.savePng(path)) << path;
        return path;
    }

    std::string userId;
    Node* ui = nullptr;
    DialogManager* dialogs = nullptr;
    Activity* screen = nullptr;
    engine::EventSystem* events = nullptr;
};

} // namespace punto::money_test
