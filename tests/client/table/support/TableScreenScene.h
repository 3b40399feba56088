#pragma once

// The table screen as the app opens it, in a headless scene: the UI root with its layers and
// dialog templates, and the table screen opened by UIManager from its template, with a signed-in
// user. No network: tests call the screen's operations as the router would and step frames.
#include "client/foundation/App.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/table/TableScreenTemplate.h"
#include "client/table/TableView.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::testing {

inline const std::string MyUserId = "me-0001";

struct TableScreenScene {
    engine::Scene scene;
    engine::Node& ui = scene.root().addChild(layout::uiRoot());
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
};

} // namespace punto::testing
