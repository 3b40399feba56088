#pragma once

// The table screen as the app opens it, in a headless scene: the UI root with its layers and
// dialog templates, the game event channel, and the table screen opened by UIManager from its
// template, with a signed-in user. No network: tests call the screen's operations as the router
// would and step frames. The channel has no realtime connection, so every request is logged and
// dropped; `requests` holds each one as it left. The stored settings live in a fresh folder.
#include "client/foundation/App.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/net/EventController.h"
#include "client/table/TableScreenTemplate.h"
#include "client/table/TableView.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace punto::testing {

inline const std::string MyUserId = "me-0001";

// One request of the table, as the game event channel raised it.
struct SentRequest {
    GameEvent event;
    Json body;
};

struct TableScreenScene {
    // First, so that nothing reads a setting from the user's own store.
    engine::Settings& settings = freshSettings();
    engine::Scene scene;
    engine::Node& ui = scene.root().addChild(layout::uiRoot());
    EventController& events = scene.root().createChild("GameEvents").addComponent<EventController>();
    std::vector<SentRequest> requests;
    engine::Subscription requestTap { events.requestRaised,
        [this](GameEvent event, const Json& body) { requests.push_back({ event, body }); } };
    TableView* table = nullptr;

    TableScreenScene()
    {
        engine::Localization::instance().setLanguage(engine::Localization::English);
        App::profile = {};
        App::profile.UserId = MyUserId;
        // The singletons take their Instance on their first frame.
        scene.advance(0);
        auto* screens = ui.getComponent<UIManager>();
        screens->tableView = tableScreen;
        table = screens->openTableView();
    }

    // One frame of 1/60 s; run() steps such frames for about that long.
    void frame() { scene.advance(1.0 / 60.0); }
    void run(double seconds) { scene.advanceTime(seconds); }

    // The requests of one kind, in the order sent.
    std::vector<Json> sent(GameEvent event) const
    {
        std::vector<Json> bodies;
        for (const auto& request : requests)
            if (request.event == event)
                bodies.push_back(request.body);
        return bodies;
    }

    static engine::Settings& freshSettings()
    {
        auto folder = std::filesystem::temp_directory_path() / ("punto-table-screen-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        return engine::Settings::configure(folder);
    }
};

} // namespace punto::testing
