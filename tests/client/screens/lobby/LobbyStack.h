#pragma once

// The lobby end to end: a headless client scene with the game's UI root, the lobby and table
// list templates and the real table screen, talking through the game's web RPC channel and
// realtime connection manager to a realtime server on loopback that forwards (and vouches for)
// the web RPCs to the real account service and runs the table plugin, whose rooms reach the
// same service through its HTTP account link.
#include "tests/client/screens/lobby/ClientUiStack.h"

#include "client/app/TableEventsWiring.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/net/EventController.h"
#include "client/net/GameController.h"
#include "client/screens/lobby/LobbyTemplates.h"
#include "client/screens/lobby/LobbyView.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/screens/signin/SignInTemplates.h"
#include "client/table/TableScreenTemplate.h"
#include "client/table/TableView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "realtime/server/PluginRegistry.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableRoomKeeper.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SeededRandom.h"
#include "server/table/link/HttpAccountLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace punto::lobby_test {

using engine::Node;
using screens_test::Frame;

inline const std::string GameVersion = "1.4.2";
// A table the account service seeds, for which the stack keeps a room.
inline const std::string RookieTable = "rookie-1";

class LobbyStack : public screens_test::ClientUiStack {
protected:
    explicit LobbyStack(std::string shotFolder = "screens-lobby") : ClientUiStack(std::move(shotFolder)) { }

    void SetUp() override
    {
        ClientUiStack::SetUp();
        if (HasFatalFailure())
            return;
        device.overrideAppVersion(GameVersion);
        wireTableEvents();
        ASSERT_NO_FATAL_FAILURE(startTableStack());
        ASSERT_NO_FATAL_FAILURE(openUi());
    }

    void TearDown() override
    {
        // The client, then the realtime server and its plugin, then the link, then the service.
        scene.reset();
        if (server)
            server->stop();
        server.reset();
        realtime::PluginRegistry::remove(table::TablePlugin::Name);
        if (link)
            link->stop();
        keeper.reset();
        tableServices.reset();
        link.reset();
        ClientUiStack::TearDown();
    }

    void startTableStack()
    {
        accountSettings = account::testing::testSettings(folder / "account-data");
        std::filesystem::create_directories(accountSettings.dataDirectory);
        // Every keep-alive connection holds one of the service's threads while it idles: the
        // link's workers and the realtime server's web RPC threads each keep one.
        accountSettings.threads = table::HttpAccountLinkSettings {}.workers + realtime::RealtimeServerSettings {}.webRpcThreads + 1;
        accounts = std::make_unique<account::AccountService>(accountSettings, clock);
        accountPort = accounts->start();
        const std::string accountUrl = "http://127.0.0.1:" + std::to_string(accountPort);

        table::HttpAccountLinkSettings linkSettings;
        linkSettings.baseUrl = accountUrl;
        linkSettings.secret = accountSettings.tableSecret;
        linkSettings.timeout = punto::testing::WaitLimit;
        link = std::make_unique<table::HttpAccountLink>(linkSettings);
        tableServices = std::make_unique<table::TableServices>(table::TableServices {
            *link, {}, [] { return std::make_unique<table::SeededRandom>(20240611); }, [] { return std::uint64_t { 1 }; }, nullptr });

        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        settings.transport.port = 0;
        settings.transport.threads = 2;
        settings.webRpcBaseUrl = accountUrl + "/rpc";
        settings.webRpcTimeout = punto::testing::WaitLimit;
        settings.secrets.sharedSecret = accountSettings.sharedSecret;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        keeper = std::make_unique<table::TableRoomKeeper>(*server, GameVersion, table::TablePlugin::Name);
        tableServices->keeper = keeper.get();
        table::TablePlugin::registerWith(*tableServices);
        server->start();

        // The stack keeps a room for the table, as the game's server does for every table.
        auto answered = std::make_shared<std::promise<table::LinkResult<table::TableRecord>>>();
        auto answer = answered->get_future();
        link->readTable(RookieTable, [answered](table::LinkResult<table::TableRecord> result) { answered->set_value(std::move(result)); });
        ASSERT_EQ(answer.wait_for(punto::testing::WaitLimit), std::future_status::ready) << "no answer to readTable";
        table::LinkResult<table::TableRecord> read = answer.get();
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_TRUE(keeper->keep(*read.value));

        startClient(folder);
    }

    // The UI root of the game on the current client with the lobby's, the table list's and the
    // table's templates; the game event objects the table screen needs.
    void openUi()
    {
        for (const char* name : { "EventController", "GameController" }) {
            auto node = std::make_unique<Node>(name);
            if (std::string(name) == "EventController")
                node->addComponent<EventController>();
            else
                node->addComponent<GameController>();
            scene->root().addChild(std::move(node));
        }
        ASSERT_NO_FATAL_FAILURE(openUiRoot());
        setLobbyTemplates(*screens, *dialogs);
        screens->tableView = tableScreen;
        screens->loginView = loginScreen;
    }

    template<typename View>
    View* screen()
    {
        for (auto& child : ui->children())
            if (auto* view = child->getComponent<View>(); view && !child->isDestroying())
                return view;
        return nullptr;
    }

    // A new account signed in on this connection and stored as the device's user, as the
    // sign-in screens leave it before they open the lobby.
    std::string signedInPlayer(const std::string& userName)
    {
        std::string userId = registerPlayer(userName, "secret-pw");
        EXPECT_FALSE(userId.empty());
        storeUser(userId);
        return userId;
    }

    // Opens the lobby as the sign-in screens do and waits until its header shows the user.
    LobbyView* openLobby()
    {
        auto* lobby = screens->openLobbyView<LobbyView>();
        EXPECT_NE(lobby, nullptr);
        if (!lobby)
            return nullptr;
        engine::Ref<LobbyView> held(lobby);
        bool shown = runUntil([&] { return held && App::profile.UserId && held->name && !held->name->text().empty(); });
        EXPECT_TRUE(shown) << "the lobby's header never showed the user";
        return held.get();
    }

    std::unique_ptr<table::HttpAccountLink> link;
    std::unique_ptr<table::TableServices> tableServices;
    std::unique_ptr<table::TableRoomKeeper> keeper;
};

} // namespace punto::lobby_test
