#pragma once

#include "client/foundation/TableInfo.h"
#include "client/net/RealtimeCallbackType.h"
#include "client/net/records/GameEventRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Scene;
}

namespace punto {

class ConfirmDialogView;
class TableView;
struct RpcResponseModel;

// The frame of a table visit: the middle-join dialog and GAME_INIT on the first frame, the
// table description, the betting timer with its "NoMoreBets" moment, the reset between rounds,
// the score update, leaving, and the answers to pause, focus, connection loss and logout.
class RoundController {
public:
    explicit RoundController(TableView& table);
    ~RoundController();

    // The table description (TABLE_INFO), once it has arrived.
    std::optional<TableInfo> tableInfo;
    // The open middle-join dialog, if any.
    engine::Ref<ConfirmDialogView> cdv;
    // The betting timer; the opening of betting starts it, a reset does not stop it.
    engine::RoutineHandle timerRoutine;
    // Seconds left at which betting closes.
    float betStopAtTime = 15;
    // The stored "autoStatical" switch, read on the first frame; the statistics panel opens by
    // itself at each betting window while it is on.
    bool autoStaticalEnable = false;

    // The wall clock the betting timer counts the server's window on, in milliseconds
    // (Util::milliSecond unless replaced: tests give the scene's virtual clock).
    std::function<std::int64_t()> nowMilliseconds;
    // Whether the realtime connection is connected and ready (RealtimeManager::isConnected
    // unless replaced).
    std::function<bool()> isConnectedToRealtime;

    // ---- Screen life cycle, called by the table screen ----
    void onCreate();
    void onStart();
    void onDestroy();
    void onResume();
    void onFocusGained();

    // ---- Operations ----
    void gameInit();
    void middleJoinDialog();
    void joinAtMiddelEnable();
    void tableInfoCalled(const TableInfo& info);
    void UpdateScore(const std::vector<BetModel>& scores);
    void ResetAllData();
    void resetTable();
    void resetStaticalTables();
    void showButtons(bool enable);
    // Stops the running timer, if any, and starts a new one.
    void startTimer(int currentSeconds, int seconds);
    engine::Routine timer(int currentSeconds, int seconds);
    void leaveTableOrGoToLobby();
    void roomLeft();
    void OnConnectedToRealtimeEventer(RealtimeCallbackType type);
    void OnLogoutEventer(const RpcResponseModel& model);

private:
    // Back to the lobby when the connection is not ready (resume, focus). True when the screen
    // was finished: it is gone then, and nothing of it may be touched.
    bool leaveWhenNotConnected();
    // Opens the lobby's screen (or logs that there is none to open).
    static void openLobby();
    // The close of betting, on every step of the timer from betStopAtTime seconds left on.
    void closeBetting();
    // ResetAllData, then again once the tweens completed by the resume have settled.
    engine::Routine resumeRoutine();
    static void completeAllTweens(engine::Scene& scene);

    TableView& table_;
    engine::Subscription connectedSubscription_;
    engine::Subscription logoutSubscription_;
};

} // namespace punto
