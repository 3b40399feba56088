/*
 * Plays a scripted sitting from the splash through registration, a table and one round with a bet,
 * then back to the lobby, with a picture at each stage. The script is a straight line: SceneDriver
 * does the waiting, pressing and drawing, and the first wait or required press that fails returns
 * from playSteps(). play() then answers with whatever pictures were written up to that point, so a
 * short list means that the visit ended early.
 */
#include "client/app/OffscreenVisit.h"

#include "client/app/SceneDriver.h"

#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/layout/TableLayout.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/table/BettingController.h"
#include "client/table/RoundResults.h"
#include "client/table/TableView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

#include <ctime>
#include <string>
#include <system_error>

namespace punto {
namespace {

class Visit {
public:
    Visit(engine::Scene& scene, engine::Node& ui, std::filesystem::path folder)
        : driver_(scene, ui, folder)
        , folder_(std::move(folder))
    {
    }

    std::vector<std::filesystem::path> play()
    {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            spdlog::error("visit: cannot make the folder {}: {}", folder_.string(), ec.message());
            return {};
        }
        if (!driver_.canDraw()) {
            spdlog::error("visit: cannot draw offscreen: {}", driver_.drawError());
            return {};
        }
        playSteps();
        return driver_.written();
    }

private:
    // Each step waits a bounded time; the first that does not come ends the visit.
    void playSteps()
    {
        SceneDriver& d = driver_;
        d.seconds(0.8);
        d.shoot("1-splash.png");
        if (!d.until("LoginView", 20))
            return;
        d.seconds(0.5);
        d.shoot("2-login.png");
        // A fresh name on every visit: the data folder keeps the accounts of earlier ones.
        const std::string name = "guest" + std::to_string(std::time(nullptr) % 100000000);
        // The name ends in the clock's seconds modulo 100000000, unpadded: 1700000123 gives
        // "guest123". The callback takes the registration picture from inside the driver's call,
        // since the form may be gone once that returns.
        if (!d.registerNewcomer(name, "welcome-1", [&] { d.shoot("3-registration.png"); }))
            return;
        d.seconds(1.5);
        d.shoot("4-lobby.png");

        // The Rookie league's tables, and the first of them.
        if (!d.click("LobbyView/Leagues/Rookie"))
            return;
        RookiLeagueDialog* list = nullptr;
        // The condition sets `list` at every check, so success leaves it pointing at an open
        // dialog with at least one row. The child(0) below relies on that.
        if (!d.waitFor("the table list", 10, [&] {
                list = SceneDriver::openDialog<RookiLeagueDialog>();
                return list && list->content && list->content->childCount() > 0;
            }))
            return;
        d.seconds(0.5);
        d.shoot("5-tables.png");
        if (!d.press(*list->content->child(0)) || !d.waitFor("the table", 20, [] { return static_cast<bool>(TableView::Instance); }))
            return;

        // A round: a chip on the Player when the window opens, then the cards and the results.
        if (!d.waitFor("the betting window", 90, [] { return TableView::Instance && TableView::Instance->betting().isBetEnable; }))
            return;
        d.seconds(1);
        const auto& table = TableView::Instance->scene;
        // Both index 1 entries are checked for existence and for null before use. The chip is
        // pressed before the area, so that it is the chosen one when the bet is placed.
        if (table.betCoinButtons.size() > 1 && table.betCoinButtons[1].toggle && table.betOnObjects.size() > 1 && table.betOnObjects[1]) {
            d.press(table.betCoinButtons[1].toggle->node());
            d.press(*table.betOnObjects[1]);
        } else {
            // Only a warning, because the round runs on without a bet and its results can still be
            // shown.
            spdlog::warn("visit: the table shows no chips or areas to bet with");
        }
        d.seconds(2);
        d.shoot("6-betting.png");
        // The highlight image being set is taken as the sign that the results are up. Instance is
        // tested again at each check, as the table may close during the wait.
        if (!d.waitFor("the results", 120, [] { return TableView::Instance && TableView::Instance->results().HighLightImage; }))
            return;
        d.seconds(2);
        d.shoot("7-results.png");

        // Back to the lobby through the leave question, with the chips the round left.
        d.pushEscape();
        d.seconds(0.6);
        ConfirmDialogView* question = nullptr;
        // The pointer found by the last check is kept for the press below; a null one keeps the
        // wait going.
        if (!d.waitFor("the leave question", 5, [&] { return (question = SceneDriver::openDialog<ConfirmDialogView>()) != nullptr; }))
            return;
        // Evaluated left to right: the lobby is waited for only once the button exists and its
        // press has succeeded.
        if (!question->positiveButton || !d.press(question->positiveButton->node()) || !d.until("LobbyView", 30))
            return;
        d.seconds(1.5);
        d.shoot("8-back-in-the-lobby.png");
    }

    // Must stay declared before folder_. Members are initialised in this order, and the
    // constructor passes `folder` to the driver before moving it away; swapped, the driver would
    // get an emptied path.
    SceneDriver driver_;
    std::filesystem::path folder_;
};

} // namespace

std::vector<std::filesystem::path> OffscreenVisit::run(engine::Scene& scene, engine::Node& ui, const std::filesystem::path& folder)
{
    return Visit(scene, ui, folder).play();
}

} // namespace punto
