#pragma once

// The ranking, the settings and the information pages end to end: the lobby's stack (a real
// account service and realtime server in-process, with the game's web RPC channel) plus the
// long-lived web access that fetches the pages from the service's own address, and the
// templates of this folder on the dialog layer.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/Constants.h"
#include "client/foundation/Util.h"
#include "client/net/ServerManager.h"
#include "client/screens/settings/SettingsTemplates.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"

#include <fstream>
#include <sstream>

namespace punto::settings_test {

using engine::Node;

class SettingsStack : public lobby_test::LobbyStack {
protected:
    SettingsStack() : LobbyStack("screens-settings") { }

    void SetUp() override
    {
        savedBase = Constants::Ws::BASE();
        // The pages read the version of the app's device.
        engine::Device::instance().overrideAppVersion(lobby_test::GameVersion);
        LobbyStack::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Constants::Ws::setBase(serviceAddress()));
        http = std::make_unique<engine::HttpClient>(scene->mainThread());
        auto node = std::make_unique<Node>("ServerManager");
        auto& access = node->addComponent<ServerManager>();
        access.setHttpClient(*http);
        access.setLocalization(engine::Localization::instance());
        scene->root().addChild(std::move(node));
        setSettingsTemplates(*dialogs);
        frames(2);
        ASSERT_NE(ServerManager::Instance.get(), nullptr);
    }

    void TearDown() override
    {
        // The client and its HTTP connections go first: the account service's stop waits for
        // the connections that are still open to it.
        scene.reset();
        http.reset();
        LobbyStack::TearDown();
        Constants::Ws::setBase(savedBase);
        engine::Device::instance().overrideAppVersion(std::nullopt);
    }

    std::string serviceAddress() const { return "http://127.0.0.1:" + std::to_string(accountPort); }

    // The text the service keeps for a page in a language, as it was seeded.
    static std::string seededPage(std::string_view page, std::string_view language)
    {
        const std::string file = std::string(page) + (language == engine::Localization::Korean ? ".kr.txt" : ".en.txt");
        std::ifstream in(std::filesystem::path(PUNTO_SOURCE_DIR) / "server" / "account" / "content" / "pages" / file,
            std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What the ranking orders by, as the service's play would have left it.
    void setAccumulated(const std::string& userId, std::int64_t amount)
    {
        accounts->context().database.transaction([&](account::SqlSession& session) {
            auto& update = session.prepare("UPDATE accounts SET accumulated = ? WHERE user_id = ?");
            update.bind(1, amount);
            update.bind(2, userId);
            update.step();
            return 0;
        });
    }

    // Switches the language the screens show. An open lobby is built again in the new language
    // once its dialogs are closed: this waits until that lobby has replaced the old one and
    // answers it (or the lobby as it was when the language stays the same).
    LobbyView* useLanguage(std::string_view language)
    {
        const bool changes = engine::Localization::instance().language() != language;
        engine::Ref<LobbyView> old(screen<LobbyView>());
        EXPECT_TRUE(engine::Localization::instance().setLanguage(language)) << language;
        if (!changes || !old)
            return old.get();
        EXPECT_TRUE(runUntil([&] { return !old && screen<LobbyView>(); })) << "the lobby was not built again in " << language;
        return screen<LobbyView>();
    }

    Node& childOf(Node& parent, std::string_view name)
    {
        Node* found = Util::findObject(&parent, name);
        if (!found)
            throw std::runtime_error("no object " + std::string(name) + " under " + parent.name());
        return *found;
    }

    // Closes every open dialog and lets the closing shakes end.
    void closeDialogs()
    {
        for (auto& child : dialogs->node().children())
            if (auto* dialog = child->getComponent<DialogBase>(); dialog && !dialog->isClosing())
                dialog->OnClose();
        EXPECT_TRUE(runUntil([&] { return dialogs->node().childCount() == 0; })) << "the dialogs never closed";
        frames(2); // the backdrop goes on the layer's next frame
    }

    std::string savedBase;
    std::unique_ptr<engine::HttpClient> http;
};

} // namespace punto::settings_test
