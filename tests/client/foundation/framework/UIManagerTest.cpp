#include "client/foundation/framework/UIManager.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

namespace {

// A screen of a later issue, opened through its typed opener.
class StandInLobby : public Activity { };

std::vector<std::string> childNames(const Node& node)
{
    std::vector<std::string> names;
    for (auto& c : node.children())
        names.push_back(c->name());
    return names;
}

// The node is handed over inactive and at scale 3, so the active flag and unit scale checked after
// opening can only come from the opener, not from the template.
Template screenTemplate(std::string name)
{
    return [name] {
        auto node = std::make_unique<Node>(name);
        node->addComponent<StandInLobby>();
        node->setActive(false);
        node->setLocalScale(Vec3::all(3));
        return node;
    };
}

} // namespace

TEST(UIManager, TakesItsInstanceOnItsFirstFrame)
{
    FrameworkScene ui;
    EXPECT_EQ(UIManager::Instance.get(), &ui.screens);
    EXPECT_EQ(&ui.screens.uiRoot(), &ui.ui);
}

TEST(UIManager, ANewScreenGoesJustBelowTheFourLayersAlwaysOnTop)
{
    FrameworkScene ui;
    ui.screens.lobbyView = screenTemplate("Lobby");
    ui.screens.tableView = screenTemplate("Table");

    StandInLobby* lobby = ui.screens.openLobbyView<StandInLobby>();
    ASSERT_NE(lobby, nullptr);
    // With four layers at the end, the first screen lands at index 0 and the next at index 1,
    // still ahead of Menus.
    EXPECT_EQ(childNames(ui.ui), (std::vector<std::string> { "Lobby", "Menus", "Dialogs", "Toast", "Services" }));
    EXPECT_TRUE(lobby->node().activeSelf());
    EXPECT_EQ(lobby->node().localScale(), Vec3::one());

    ui.screens.openTableView<StandInLobby>();
    EXPECT_EQ(childNames(ui.ui), (std::vector<std::string> { "Lobby", "Table", "Menus", "Dialogs", "Toast", "Services" }))
        << "the newer screen is drawn over the older one, under the layers";
}

TEST(UIManager, AnEmptyTemplateOrAnotherScreenGivesNone)
{
    FrameworkScene ui;
    EXPECT_EQ(ui.screens.openSplashView<StandInLobby>(), nullptr);
    // Here a node is made but carries no StandInLobby, so the typed lookup fails; the splash case
    // above has no template at all.
    ui.screens.loginView = [] { return std::make_unique<Node>("NotAScreen"); };
    EXPECT_EQ(ui.screens.openLoginView<StandInLobby>(), nullptr);
}
