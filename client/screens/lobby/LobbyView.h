#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/framework/Activity.h"
#include "client/net/records/DailyMissionModel.h"
#include "client/net/records/LevelArrive.h"
#include "client/net/records/RewardClaimResponse.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}

namespace punto {

class DialogManager;
class LoaderDialog;

// The screen between tables: the profile header, the four leagues and the account dialogs.
// Behind the header it polls the user's data every 30 seconds, offers the level bonus, keeps
// the daily missions, and after every sign-in answer brings a user who still sits at a table
// back into that table's room.
class LobbyView : public Activity {
public:
    // Seconds of real time between two polls of the user's data.
    static constexpr double PollSeconds = 30;
    // Seconds between two asks for the current table after a refused rejoin.
    static constexpr double RetrySeconds = 2;

    // The header, from the scene.
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> chips;
    engine::Ref<engine::Image> profileImage;
    // The unread-mail badge; its child text "Count" shows the count.
    engine::Ref<engine::Node> msgCount;

    // The busy dialog shown while a table room is being rejoined, or none.
    engine::Ref<LoaderDialog> loaderDialog;
    // The daily missions last received; none until the first answer.
    std::optional<std::vector<DailyMissionModel>> dailyMissionModels;
    engine::RoutineHandle retryRoutine;
    std::int32_t maxRetry = 5;
    std::int32_t cRetry = 0;

    // The leagues.
    void On5kClick();
    void On50kClick();
    void On5lClick();
    void On5cClick();
    // The account dialogs.
    void OnProfileClick();
    void OnAddClick();
    void OnShopClick();
    void OnStorageClick();
    void OnRewardClick();
    void OnMessageClick();
    void OnMoneyClick();
    void OnHistoryClick();
    void OnRankingClick();
    void OnSettingClick();

    // Shows App::profile in the header.
    void setupProfile();

    void OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel);
    void OnProfileEventer(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel);
    void OnDailyMissionEvent(const std::vector<DailyMissionModel>& dailyMissionModel);
    // A refused claim (a mission not done yet, a reward taken already) keeps the mission and the
    // chips and shows the service's message.
    void OnRewardClaimEvent(const RewardClaimResponse& rpcResponseModels, const RpcResponseModel& envelope);
    void OnLogoutEventer(const RpcResponseModel& model);
    void OnLevelIncreaseEventer(const std::vector<LevelArrive>& levelArrive);
    void OnCollectBonusEventer(const RpcResponseModel&) { }
    void OnRealtimeJoinRoomFailedEvent();
    void OnRoomJoinEvent();

    // The badge's count as it reads now ("0" when there is no badge text).
    std::string badgeText() const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onFrame(double deltaTime) override;

protected:
    void onBackKey() override { confirmExit(); }

private:
    void openLeague(std::string_view titleKey, std::string_view leagueKey);
    // The account dialogs of the other screens' folders: opened from their templates when the
    // dialog layer has them, otherwise logged as not built yet.
    void openAccountDialog(engine::Template DialogManager::*dialogTemplate, std::string_view dialogName);
    void closeLoader();
    void setBadge(std::string text, bool shown);
    engine::Routine waitForMasterConnect();
    engine::Routine interval(double seconds);

    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription roomJoined_;
    // The lobby's texts are written when it is built: after a change of language it is built
    // again, once its dialogs (the settings) are closed.
    engine::Subscription languageChanged_;
    bool rebuildForLanguage_ = false;
};

} // namespace punto
