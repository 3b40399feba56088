#include "client/app/OffscreenVisit.h"

#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/TableLayout.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/table/BettingController.h"
#include "client/table/RoundResults.h"
#include "client/table/TableView.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace punto {
namespace {

constexpr double Step = 1.0 / 60.0;

class Visit {
public:
    Visit(engine::Scene& scene, engine::Node& ui, std::filesystem::path folder)
        : scene_(scene)
        , ui_(ui)
        , folder_(std::move(folder))
    {
    }

    std::vector<std::filesystem::path> play()
    {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            spdlog::error("visit: cannot make the folder {}: {}", folder_.string(), ec.message());
            return written_;
        }
        if (!target_.ok()) {
            spdlog::error("visit: cannot draw offscreen: {}", target_.error());
            return written_;
        }
        seconds(0.8);
        shoot("1-splash.png");
        if (!until("LoginView", 20))
            return written_;
        seconds(0.5);
        shoot("2-login.png");

        if (!click("LoginView/Panel/Registration") || !until("RegistrationView", 5))
            return written_;
        // A fresh name on every visit: the data folder keeps the accounts of earlier ones.
        const std::string name = "guest" + std::to_string(std::time(nullptr) % 100000000);
        const bool typed = type("RegistrationView/Panel/ID", name) && type("RegistrationView/Panel/Username", "Guest")
            && type("RegistrationView/Panel/Mobile", "0101234567") && type("RegistrationView/Panel/Password", "welcome-1")
            && type("RegistrationView/Panel/RePassword", "welcome-1");
        shoot("3-registration.png");
        if (!typed || !click("RegistrationView/Panel/Register"))
            return written_;
        if (!until("LobbyView", 20))
            return written_;
        seconds(1.5);
        shoot("4-lobby.png");

        // The Rookie league's tables, and the first of them.
        if (!click("LobbyView/Leagues/Rookie"))
            return written_;
        RookiLeagueDialog* list = nullptr;
        if (!waitFor("the table list", 10, [&] {
                list = openDialog<RookiLeagueDialog>();
                return list && list->content && list->content->childCount() > 0;
            }))
            return written_;
        seconds(0.5);
        shoot("5-tables.png");
        if (!press(*list->content->child(0)) || !waitFor("the table", 20, [] { return static_cast<bool>(TableView::Instance); }))
            return written_;

        // A round: a chip on the Player when the window opens, then the cards and the results.
        if (!waitFor("the betting window", 90, [] { return TableView::Instance && TableView::Instance->betting().isBetEnable; }))
            return written_;
        seconds(1);
        const auto& table = TableView::Instance->scene;
        if (table.betCoinButtons.size() > 1 && table.betCoinButtons[1].toggle && table.betOnObjects.size() > 1 && table.betOnObjects[1]) {
            press(table.betCoinButtons[1].toggle->node());
            press(*table.betOnObjects[1]);
        } else {
            spdlog::warn("visit: the table shows no chips or areas to bet with");
        }
        seconds(2);
        shoot("6-betting.png");
        if (!waitFor("the results", 120, [] { return TableView::Instance && TableView::Instance->results().HighLightImage; }))
            return written_;
        seconds(2);
        shoot("7-results.png");

        // Back to the lobby through the leave question, with the chips the round left.
        engine::EventSystem::current()->input().pushKey(engine::Key::Escape);
        seconds(0.6);
        ConfirmDialogView* question = nullptr;
        if (!waitFor("the leave question", 5, [&] { return (question = openDialog<ConfirmDialogView>()) != nullptr; }))
            return written_;
        if (!question->positiveButton || !press(question->positiveButton->node()) || !until("LobbyView", 30))
            return written_;
        seconds(1.5);
        shoot("8-back-in-the-lobby.png");
        return written_;
    }

private:
    // Plays the scene for that long, at the pace of the wall clock (the servers run on it).
    void seconds(double duration)
    {
        for (double played = 0; played < duration; played += Step) {
            scene_.advance(Step);
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(Step * 1e6)));
        }
    }

    bool until(const char* screen, double limitSeconds)
    {
        for (double waited = 0; waited < limitSeconds; waited += Step) {
            if (ui_.findChild(screen))
                return true;
            seconds(Step);
        }
        spdlog::error("visit: {} did not open within {} s; the visit ends here", screen, limitSeconds);
        return false;
    }

    bool waitFor(const char* what, double limitSeconds, const std::function<bool()>& done)
    {
        for (double waited = 0; waited < limitSeconds; waited += Step) {
            if (done())
                return true;
            seconds(Step);
        }
        spdlog::error("visit: {} did not come within {} s; the visit ends here", what, limitSeconds);
        return false;
    }

    // The open dialog of that type on the dialog layer that is not closing, if any.
    template<typename Dialog>
    Dialog* openDialog()
    {
        auto* dialogs = DialogManager::Instance.get();
        if (!dialogs)
            return nullptr;
        for (auto& child : dialogs->node().children())
            if (auto* dialog = child->getComponent<Dialog>(); dialog && !dialog->isClosing())
                return dialog;
        return nullptr;
    }

    bool click(const std::string& path)
    {
        engine::Node* node = ui_.findPath(path);
        if (!node) {
            spdlog::error("visit: nothing to press at {}", path);
            return false;
        }
        return press(*node);
    }

    // A tap on the middle of the object, through the input queue.
    bool press(engine::Node& node)
    {
        auto* events = engine::EventSystem::current();
        if (!events) {
            spdlog::error("visit: no event system to press {} with", node.name());
            return false;
        }
        engine::Vec3 at = node.worldPosition();
        events->input().pushPointerDown(at.x, at.y);
        seconds(Step);
        events->input().pushPointerUp(at.x, at.y);
        seconds(0.5);
        return true;
    }

    bool type(const std::string& path, const std::string& text)
    {
        if (!click(path))
            return false;
        engine::Node* node = ui_.findPath(path);
        auto* field = node ? node->getComponent<engine::InputField>() : nullptr;
        if (!field || !field->isFocused()) {
            spdlog::error("visit: {} does not take the keyboard", path);
            return false;
        }
        engine::EventSystem::current()->input().pushText(text);
        seconds(2 * Step);
        return true;
    }

    void shoot(const char* file)
    {
        target_.render(scene_.root());
        auto path = folder_ / file;
        std::string error;
        if (target_.savePng(path, &error))
            written_.push_back(path);
        else
            spdlog::error("visit: {} not written: {}", path.string(), error);
    }

    engine::Scene& scene_;
    engine::Node& ui_;
    std::filesystem::path folder_;
    engine::OffscreenTarget target_;
    std::vector<std::filesystem::path> written_;
};

} // namespace

std::vector<std::filesystem::path> OffscreenVisit::run(engine::Scene& scene, engine::Node& ui, const std::filesystem::path& folder)
{
    return Visit(scene, ui, folder).play();
}

} // namespace punto
