#include "client/table/RoundController.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/ToastView.h"
#include "client/foundation/framework/UIManager.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/net/EventController.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "client/scoreboard/views/TableRoads.h"
#include "client/table/BettingController.h"
#include "client/table/CardDealer.h"
#include "client/table/ChipFlights.h"
#include "client/table/PlayerView.h"
#include "client/table/RoundResults.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/platform/Localization.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <set>
#include <string>

namespace punto {

namespace {

// A scene object the table expected and did not find: said once per object, not every frame.
void reportMissing(const char* what)
{
    static std::set<std::string> reported;
    if (reported.insert(what).second)
        spdlog::warn("RoundController: the table has no {}; that step is skipped", what);
}

template<typename T>
T* present(const engine::Ref<T>& ref, const char* what)
{
    T* target = ref.get();
    if (!target)
        reportMissing(what);
    return target;
}

void setText(const engine::Ref<engine::Text>& text, const char* what, std::string value)
{
    if (auto* shown = present(text, what))
        shown->setText(std::move(value));
}

std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

// The requests go through the game event channel, which exists for the whole run; without it
// (a screen shown on its own) the request is said and dropped.
EventController* channel(const char* request)
{
    auto* events = EventController::Instance.get();
    if (!events)
        spdlog::error("RoundController: no game event channel; {} is not sent", request);
    return events;
}

void leaveRequest()
{
    if (auto* events = channel("GAME_LEAVE_REQUEST"))
        events->GameLeaveRequest();
}

void stopMusic()
{
    if (auto* sound = SoundManager::Instance())
        sound->stopBackgroundSound();
}

// The colours the areas the user bet on take when betting closes.
constexpr engine::Color TieBoxClosed = engine::Color::rgba8(0, 255, 0, 134);
constexpr engine::Color TieAreaClosed = engine::Color::rgba8(0, 255, 0, 255);
constexpr engine::Color PlayerBoxClosed = engine::Color::rgba8(109, 164, 255, 160);
constexpr engine::Color PlayerAreaClosed = engine::Color::rgba8(109, 164, 255, 255);
constexpr engine::Color BankerBoxClosed = engine::Color::rgba8(255, 0, 0, 134);
constexpr engine::Color BankerAreaClosed = engine::Color::rgba8(255, 0, 0, 255);

// The area's own picture and its amount box's (child 3), each when it is there.
void colourArea(engine::Node* area, engine::Color box, engine::Color picture)
{
    if (!area) {
        reportMissing("bet area");
        return;
    }
    if (auto* image = area->getComponent<engine::Image>())
        image->setColor(picture);
    engine::Node* amountBox = area->child(3);
    if (auto* image = amountBox ? amountBox->getComponent<engine::Image>() : nullptr)
        image->setColor(box);
    else
        reportMissing("amount box picture");
}

} // namespace

RoundController::RoundController(TableView& table)
    : nowMilliseconds([] { return Util::milliSecond(); })
    , isConnectedToRealtime([] { return RealtimeManager::Instance && RealtimeManager::Instance->isConnected(); })
    , table_(table)
{
}

RoundController::~RoundController() = default;

// ---- Life cycle ------------------------------------------------------------------------------

void RoundController::onCreate()
{
    connectedSubscription_ = engine::Subscription(RealtimeManager::OnConnectedToRealtimeEventer,
        [this](RealtimeCallbackType type) { OnConnectedToRealtimeEventer(type); });
    logoutSubscription_ = engine::Subscription(RpcController::OnLogoutEventer,
        [this](const RpcResponseModel& model) { OnLogoutEventer(model); });
}

void RoundController::onStart()
{
    // Every visit starts with the question; the next betting window closes it.
    middleJoinDialog();
    gameInit();
    autoStaticalEnable = StoredSettings::readSwitch(StoredSettings::AutoStatical);
    if (TableSetting::isSoundOn()) {
        if (auto* sound = SoundManager::Instance())
            sound->BackgroundMusicSound();
    }
    StoredSettings::write(StoredSettings::RoomName, "");
}

void RoundController::onDestroy()
{
    if (TableSetting::isSoundOn())
        stopMusic();
    connectedSubscription_.reset();
    logoutSubscription_.reset();
}

void RoundController::onResume()
{
    // The screen's field `scene` (its layout) hides the component's scene().
    engine::Scene& scene = table_.engine::Component::scene();
    if (leaveWhenNotConnected()) {
        completeAllTweens(scene);
        return;
    }
    completeAllTweens(scene);
    table_.startRoutine(resumeRoutine());
}

void RoundController::onFocusGained() { leaveWhenNotConnected(); }

void RoundController::completeAllTweens(engine::Scene& scene)
{
    // Completing runs the tweens' own ends (a card lands, a flash hides); what they start in
    // turn is completed too, and whatever is left is then dropped.
    scene.tweens().completeAll();
    scene.tweens().killAll();
}

engine::Routine RoundController::resumeRoutine()
{
    ResetAllData();
    co_await engine::wait(0.95);
    ResetAllData();
}

bool RoundController::leaveWhenNotConnected()
{
    if (isConnectedToRealtime && isConnectedToRealtime())
        return false;
    spdlog::info("RoundController: the realtime connection is not ready; back to the lobby");
    if (TableSetting::isSoundOn())
        stopMusic();
    openLobby();
    table_.finish();
    return true;
}

void RoundController::openLobby()
{
    auto* screens = UIManager::Instance.get();
    if (!screens) {
        spdlog::error("RoundController: no screen layer to open the lobby on");
        return;
    }
    if (!screens->lobbyView) {
        spdlog::error("RoundController: the lobby screen's template is not set; no lobby is opened");
        return;
    }
    screens->openTemplate(screens->lobbyView);
}

// ---- The first frame's dialog and request -----------------------------------------------------

void RoundController::gameInit()
{
    if (auto* events = channel("GAME_INIT"))
        events->InitGame();
}

void RoundController::middleJoinDialog()
{
    ConfirmDialogView* dialog = cdv.get();
    if (dialog) {
        dialog->OnClose();
    } else {
        auto* dialogs = DialogManager::Instance.get();
        if (!dialogs) {
            spdlog::error("RoundController: no dialog layer for the middle-join dialog");
            return;
        }
        dialog = dialogs->getConfirmDialogView(&table_);
        if (!dialog)
            return; // the dialog layer said why
        cdv = dialog;
    }
    dialog->setMessage(phrase(PhraseKeys::WaitForNewRound) + "\n\n" + phrase(PhraseKeys::LeaveTable));
    dialog->negativeEnable(false);
    dialog->closeEnable(false);
    dialog->changeButtonName(phrase(PhraseKeys::Ok), ConfirmDialogView::KeepNegativeLabel);
    // The button closes the dialog after its action.
    dialog->setEvents(leaveRequest, nullptr);
    spdlog::info("middleJoinDialog========================");
}

void RoundController::joinAtMiddelEnable()
{
    if (ConfirmDialogView* dialog = cdv.get())
        dialog->node().setActive(true);
    else
        middleJoinDialog();
}

void RoundController::leaveTableOrGoToLobby()
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("RoundController: no dialog layer for the leave confirmation");
        return;
    }
    ConfirmDialogView* question = dialogs->getConfirmDialogView(&table_);
    if (!question)
        return;
    question->setMessage(phrase(PhraseKeys::LeaveTable));
    // Either button closes the question; only the positive one asks the server. The table is
    // left when the server answers.
    question->setEvents(leaveRequest, nullptr);
    question->closeEnable(false);
}

// ---- Table description, scores, resets -------------------------------------------------------

void RoundController::tableInfoCalled(const TableInfo& info)
{
    tableInfo = info;
    setText(table_.scene.minMaxText, "min/max text", Util::coinFormat(info.MinBlind) + " / " + Util::coinFormat(info.MaxBlind));
}

void RoundController::UpdateScore(const std::vector<BetModel>& scores)
{
    SeatPanels& seats = table_.seats();
    for (const BetModel& score : scores) {
        if (PlayerData* player = seats.getPlayerData(score.Pos))
            player->Chips = score.Chips;
    }
    if (seats.playerDataList) {
        // A copy: the refresh keeps the list it is given.
        std::vector<PlayerData> players = *seats.playerDataList;
        seats.sitPlayer(players);
    }
}

void RoundController::ResetAllData()
{
    table_.betting().ResetBetOnData();
    setText(table_.scene.pCardCount, "Player total", " ");
    setText(table_.scene.bCardCount, "Banker total", " ");
    table_.results().HighLightImage = false;
    table_.cards().ResetCardPos();
    table_.seats().ResetPayerData();
    table_.chipFlights().removeChipCoin();
    for (const auto& seat : table_.seats().playerSit)
        if (PlayerView* panel = seat.get())
            panel->wagerBoxEnable(false);
    table_.runningRoutines.stopAll();
    spdlog::info("ResetAllData.................................");
}

void RoundController::resetTable()
{
    resetStaticalTables();
    setText(table_.scene.roundText, "round text", "1");
}

void RoundController::resetStaticalTables()
{
    // The five roads (big road, bead plate, big eye road, small road, cockroach pig), their
    // counters and ratios.
    if (TableRoads* roads = table_.roads())
        roads->resetStaticalTables();
    else
        spdlog::warn("RoundController: the table has no road scoreboards to clear");
}

void RoundController::showButtons(bool enable)
{
    const auto& scene = table_.scene;
    for (auto [button, what] : { std::pair { &scene.reBetPlayerButton, "repeat-Player button" },
             std::pair { &scene.reBetBankerButton, "repeat-Banker button" }, std::pair { &scene.betPassrButton, "pass button" } })
        if (auto* shown = present(*button, what))
            shown->setInteractable(enable);
}

// ---- The betting timer -----------------------------------------------------------------------

void RoundController::startTimer(int currentSeconds, int seconds)
{
    timerRoutine.stop();
    timerRoutine = table_.startRoutine(timer(currentSeconds, seconds));
}

engine::Routine RoundController::timer(int currentSeconds, int seconds)
{
    const auto& scene = table_.scene;
    if (auto* panel = present(scene.TimerPanel, "timer panel")) {
        panel->setActive(true);
        if (engine::Node* flash = panel->child(2)) {
            flash->setActive(true);
            engine::Ref<engine::Node> flashRef(flash);
            engine::tween::scale(*flash, engine::Vec3::all(7), 0.4).onComplete([flashRef] {
                if (engine::Node* done = flashRef.get()) {
                    done->setActive(false);
                    done->setLocalScale(engine::Vec3::all(0));
                }
            });
        } else {
            reportMissing("timer flash");
        }
    }
    if (TableSetting::isSoundOn()) {
        if (auto* sound = SoundManager::Instance())
            sound->TimerStartSound();
    }

    std::int64_t remainingSeconds = static_cast<std::int64_t>(seconds) - currentSeconds;
    const std::int64_t targetMilisecond = nowMilliseconds() + remainingSeconds * 1000;

    if (auto* ring = present(scene.TimerImage, "timer picture")) {
        // The ring turns nine times over 100 s and is left where it ends. Its panel was hidden
        // until now, so starting again from 0 shows no jump, and every round turns it again.
        engine::tween::kill(ring->node());
        ring->node().setLocalEulerAngles({ 0, 0, 0 });
        engine::tween::rotateLocal(ring->node(), { 0, 0, -3240 }, 100, engine::RotateMode::Beyond360);
    }

    while (true) {
        if (remainingSeconds <= 0) {
            setText(scene.timerText, "timer text", " ");
            if (auto* panel = present(scene.TimerPanel, "timer panel"))
                panel->setActive(false);
            TableSetting::vibrateIfOn();
            co_return;
        }
        // Counted from the wall clock, not from the steps: a late step shows the true time left.
        const std::int64_t d = targetMilisecond - nowMilliseconds();
        remainingSeconds = d / 1000;
        if (d < 1000) {
            setText(scene.timerText, "timer text", "0");
            spdlog::info("Timer={}", remainingSeconds);
        } else {
            setText(scene.timerText, "timer text", std::to_string(remainingSeconds));
            if (betStopAtTime == static_cast<float>(remainingSeconds)) {
                ToastView::show(phrase(PhraseKeys::NoMoreBets), 1.5);
                table_.betting().enableAllCoins(false);
                if (auto* clear = present(scene.clearButton, "clear button"))
                    clear->setInteractable(false);
                TableSetting::vibrateIfOn();
            }
            if (betStopAtTime >= static_cast<float>(remainingSeconds))
                closeBetting();
        }
        co_await engine::wait(0.98);
    }
}

void RoundController::closeBetting()
{
    BettingController& betting = table_.betting();
    betting.isBetEnable = false;
    const auto& areas = table_.scene.betOnObjects;
    if (betting.TieBetPlaced)
        colourArea(areas[2].get(), TieBoxClosed, TieAreaClosed);
    if (betting.PlayerBetPlaced)
        colourArea(areas[1].get(), PlayerBoxClosed, PlayerAreaClosed);
    if (betting.BankerBetPlaced)
        colourArea(areas[3].get(), BankerBoxClosed, BankerAreaClosed);
}

// ---- Leaving ---------------------------------------------------------------------------------

void RoundController::roomLeft()
{
    stopMusic();
    openLobby();
    // The screen goes at the end of the frame: when the connection dropped, its disconnection
    // is reported right after this in the same frame, and it stores the room for the rejoin.
    table_.finishAtFrameEnd();
}

void RoundController::OnConnectedToRealtimeEventer(RealtimeCallbackType type)
{
    if (type != RealtimeCallbackType::DISCONNECT || !tableInfo)
        return;
    // The lobby rejoins this room once the user is signed in again; the screen itself goes
    // when the service reports the room as left.
    const std::string roomName = tableInfo->RoomName.value_or("");
    StoredSettings::write(StoredSettings::RoomName, roomName);
    spdlog::info("*********************OnConnectedToRealtimeEventer open To Lobby And Finish TableView={}", roomName);
}

void RoundController::OnLogoutEventer(const RpcResponseModel&)
{
    StoredSettings::write(StoredSettings::UserId, "");
    if (auto* screens = UIManager::Instance.get()) {
        if (screens->loginView)
            screens->openTemplate(screens->loginView);
        else
            spdlog::error("RoundController: the login screen's template is not set; no login screen is opened");
    } else {
        spdlog::error("RoundController: no screen layer to open the login screen on");
    }
    table_.finish();
}

} // namespace punto
