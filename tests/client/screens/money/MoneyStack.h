#pragma once

// The money dialogs end to end: a headless client scene with the game's UI root and the money
// templates, on one plain screen, talking through the game's web RPC channel to a realtime
// server on loopback that forwards (and vouches for) the calls to the real account service.
#include "tests/client/screens/lobby/ClientUiStack.h"

#include "client/foundation/framework/Activity.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/ShowcaseArt.h"
#include "client/screens/money/DepositDialog.h"
#include "client/screens/money/HistoryDialog.h"
#include "client/screens/money/MoneyDialog.h"
#include "client/screens/money/MoneyTemplates.h"
#include "client/screens/money/WithdrawalDialog.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
using screens_test::Frame;

inline const std::string PlayerPassword = "secret-pw";

class MoneyStack : public screens_test::ClientUiStack {
protected:
    MoneyStack() : ClientUiStack("screens-money") { }

    void SetUp() override
    {
        ClientUiStack::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(startStack());
        ASSERT_NO_FATAL_FAILURE(openUi());
        userId = registerPlayer("money-player", PlayerPassword);
        ASSERT_FALSE(userId.empty());
        storeUser(userId);
    }

    // The game's UI root with the money templates and one plain screen to open them for.
    void openUi()
    {
        ASSERT_NO_FATAL_FAILURE(openUiRoot());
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
        frames(2);
    }

    using ClientUiStack::click;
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
    // The service's message in the language the dialogs show.
    std::string serviceText(std::string_view messageId)
    {
        const account::Message& text = messages[messageId];
        return engine::Localization::instance().language() == engine::Localization::Korean ? text.korean : text.english;
    }

    std::string userId;
    Activity* screen = nullptr;
};

} // namespace punto::money_test
