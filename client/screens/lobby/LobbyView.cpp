/*
 * Runs the lobby screen: its header, its buttons, the answers from the web RPC and realtime
 * channels, and the way back into a table. onCreate subscribes to the answers and onStart asks for
 * fresh data; profile answers are stored in App::profile, from which setupProfile repaints the
 * header. A registration answer either asks for the user's current table or rejoins the stored
 * room, and a failed join leads to timed retries. Handlers that hand over to another screen open
 * it first and call finish last.
 */
#include "client/screens/lobby/LobbyView.h"

#include "client/foundation/App.h"
#include "client/foundation/LibExtensions.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "client/screens/rewards/RewardsDialog.h"
#include "client/screens/signin/LoginView.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "realtime/client/RealtimeClient.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <charconv>

namespace punto {

namespace {

std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

// The bonus of a level record: its text read as a number with "0" put in front, so an empty
// text reads as 0. A text that is not a number is logged and reads as none.
std::optional<std::int64_t> levelBonus(const LevelArrive& record)
{
    // The text "250" becomes "0250" and reads as 250, and an empty text becomes "0". The test on
    // end is needed because from_chars stops quietly at the first foreign character: "12x" would
    // otherwise pass as 12.
    const std::string text = "0" + record.LevelBonus.value_or("");
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        spdlog::error("LobbyView: the level bonus \"{}\" is not a number", record.LevelBonus.value_or(""));
        return std::nullopt;
    }
    return value;
}

// Takes only the record and not the lobby, so a dialog's callback can call it without depending on
// this screen.
void sendCollect(const LevelArrive& record)
{
    if (auto* rpc = RpcController::Instance.get())
        rpc->collectLevelBonus(record);
    else
        spdlog::error("LobbyView: no web RPC channel to collect the level bonus");
}

} // namespace

// ---- Buttons ---------------------------------------------------------------------------------

void LobbyView::On5kClick() { openLeague(PhraseKeys::RookiLeague, "RookieLeague"); }
void LobbyView::On50kClick() { openLeague(PhraseKeys::Professional, "Professional"); }
void LobbyView::On5lClick() { openLeague(PhraseKeys::Master, "Master"); }
void LobbyView::On5cClick() { openLeague(PhraseKeys::GrandMaster, "GrandMaster"); }

// titleKey is translated for display, while leagueKey goes to the list as it is and must stay the
// same in every language.
void LobbyView::openLeague(std::string_view titleKey, std::string_view leagueKey)
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("LobbyView: no dialog layer to open the {} tables", leagueKey);
        return;
    }
    if (auto* list = dialogs->getRookiLeagueDialog(this))
        list->setTitleName(phrase(titleKey), std::string(leagueKey));
}

// The member pointer names the template slot to open, so one method serves the plain dialogs. A
// missing dialog layer and an empty slot end alike, with a warning and nothing opened.
void LobbyView::openAccountDialog(engine::Template DialogManager::*dialogTemplate, std::string_view dialogName)
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs || !(dialogs->*dialogTemplate)) {
        spdlog::warn("LobbyView: the {} is not built yet", dialogName);
        return;
    }
    dialogs->openTemplate(dialogs->*dialogTemplate, this);
}

void LobbyView::OnProfileClick()
{
    openAccountDialog(&DialogManager::profileDialog, "ProfileDialog");
}

void LobbyView::OnAddClick() { OnShopClick(); }

void LobbyView::OnShopClick()
{
    openAccountDialog(&DialogManager::shopDialog, "ShopDialog");
}

void LobbyView::OnStorageClick()
{
    openAccountDialog(&DialogManager::storageDialog, "StorageDialog");
}

void LobbyView::OnRewardClick()
{
    // Does nothing until OnDailyMissionEvent has delivered at least one mission.
    if (!dailyMissionModels || dailyMissionModels->empty())
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs || !dialogs->rewardsDialog) {
        spdlog::warn("LobbyView: the RewardsDialog is not built yet (reward {} waits)",
            dailyMissionModels->front().RewardId.value_or(""));
        return;
    }
    // Shows the front mission without removing it; it leaves the list when OnRewardClaimEvent
    // reports success.
    if (auto* rewards = dialogs->getRewardsDialog(this))
        rewards->setReward(dailyMissionModels->front());
}

void LobbyView::OnMessageClick()
{
    openAccountDialog(&DialogManager::messageDialog, "MessageDialog");
    // The text returns to "0" as well as being hidden, because setupProfile sounds for unread mail
    // only when the badge reads "0".
    setBadge("0", false);
}

void LobbyView::OnMoneyClick()
{
    openAccountDialog(&DialogManager::moneyDialog, "MoneyDialog");
}

void LobbyView::OnHistoryClick()
{
    openAccountDialog(&DialogManager::historyDialog, "HistoryDialog");
}

void LobbyView::OnRankingClick()
{
    openAccountDialog(&DialogManager::rankingDialog, "RankingDialog");
}

void LobbyView::OnSettingClick()
{
    openAccountDialog(&DialogManager::settingDialog, "SettingDialog");
}

// ---- Header ----------------------------------------------------------------------------------

std::string LobbyView::badgeText() const
{
    // Without a badge or its "Count" label the answer is "0", the same as for no unread mail.
    engine::Node* count = msgCount ? Util::findObject(msgCount.get(), "Count") : nullptr;
    auto* text = count ? count->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string("0");
}

void LobbyView::setBadge(std::string text, bool shown)
{
    if (!msgCount)
        return;
    // The number sits on the child "Count" but visibility belongs to the whole badge, so a missing
    // label still lets the badge be shown or hidden.
    engine::Node* count = Util::findObject(msgCount.get(), "Count");
    if (auto* label = count ? count->getComponent<engine::Text>() : nullptr)
        label->setText(std::move(text));
    msgCount->setActive(shown);
}

void LobbyView::setupProfile()
{
    const Profile& profile = App::profile;
    // Without a user id no profile has been loaded, so the header keeps what it shows.
    if (!profile.UserId)
        return;
    if (name)
        name->setText(profile.NickName.value_or(""));
    if (level)
        level->setText(std::to_string(profile.Level));
    if (chips)
        chips->setText(Util::coinFormat(profile.Chips));
    if (profileImage)
        Util::loadImageFromResource(profile.PicUrl.value_or(""), profileImage.get());
    if (profile.UnReadEmails > 0) {
        SoundManager* sound = SoundManager::Instance();
        // The old badge text must be read before setBadge replaces it. If it reads "0" and 3 mails
        // are unread, the sound plays and the badge becomes "3"; a later profile with 4 then
        // updates the number silently.
        if (sound && StoredSettings::readSwitch(StoredSettings::Sound) && badgeText() == "0")
            sound->NumberShowingSoundLobby();
        setBadge(std::to_string(profile.UnReadEmails), true);
    } else if (msgCount) {
        msgCount->setActive(false);
    }
}

// ---- Answers ---------------------------------------------------------------------------------

void LobbyView::closeLoader()
{
    if (loaderDialog)
        loaderDialog->OnClose();
    // Forgetting the dialog makes a second call harmless, which matters because several answers
    // close the loader without knowing whether one is open.
    loaderDialog = nullptr;
}

void LobbyView::OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel)
{
    // The old loader is closed before a rejoin below stores a new one in the same field.
    closeLoader();
    if (!rpcResponseModel.Status || !data) {
        OnLogoutEventer(rpcResponseModel);
        return;
    }
    // Stored first, because setupProfile reads the global profile and not the answer.
    App::profile = *data;
    setupProfile();

    auto* rpc = RpcController::Instance.get();
    const std::string roomName = StoredSettings::read(StoredSettings::RoomName);
    if (roomName.empty()) {
        // The answer, when it names a table, has the connection manager rejoin it.
        if (rpc)
            rpc->userCurrentTable();
        return;
    }
    if (auto* dialogs = DialogManager::Instance.get()) {
        if (auto* busy = dialogs->getLoaderDialog(this)) {
            busy->setMessage(phrase(PhraseKeys::PleaseWait));
            loaderDialog = busy;
        }
    }
    // Reset here and not in the failure handler, so repeated join failures after one registration
    // share a single allowance of retries.
    cRetry = 0;
    spdlog::info("***RealtimeNetwork ReJoin Called");
    auto* manager = RealtimeManager::Instance.get();
    if (!manager || !manager->service().rejoinRoom(roomName)) {
        // Nothing would answer a rejoin that was never sent: it takes the failure's road, which
        // asks the account service for the current table instead.
        spdlog::error("LobbyView: the rejoin of room \"{}\" could not be sent", roomName);
        OnRealtimeJoinRoomFailedEvent();
    }
}

void LobbyView::OnProfileEventer(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel)
{
    closeLoader();
    if (!rpcResponseModel.Status || !data) {
        OnLogoutEventer(rpcResponseModel);
        return;
    }
    App::profile = *data;
    setupProfile();
}

// Also the path for a refused or empty register or profile answer, not just for a logout.
void LobbyView::OnLogoutEventer(const RpcResponseModel& model)
{
    // Cleared before the login screen is tried, so the stored id is gone even if that screen
    // cannot be opened.
    StoredSettings::write(StoredSettings::UserId, "");
    auto* screens = UIManager::Instance.get();
    LoginView* login = screens ? screens->openLoginView<LoginView>() : nullptr;
    if (!login) {
        // Without the login screen the user would be left on nothing: the lobby stays.
        spdlog::error("LobbyView: logged out, but the login screen could not be opened");
        return;
    }
    // The copy is marked as failed because the incoming model may report success, as when an
    // answer arrives without its profile. The login screen then receives a refusal and no profile.
    RpcResponseModel refused = model;
    refused.Status = false;
    login->OnRegisterEvent(std::nullopt, refused);
    finish(); // the screen is gone from here on
}

void LobbyView::OnDailyMissionEvent(const std::vector<DailyMissionModel>& dailyMissionModel)
{
    dailyMissionModels = dailyMissionModel;
}

void LobbyView::OnRewardClaimEvent(const RewardClaimResponse& rpcResponseModels, const RpcResponseModel& envelope)
{
    if (!envelope.Status) {
        spdlog::info("LobbyView: the reward claim was refused: {}", envelope.Message.value_or(""));
        auto* dialogs = DialogManager::Instance.get();
        // The popup is requested only when there is a dialog layer and a message with text;
        // otherwise the refusal is just logged.
        if (auto* popup = dialogs && envelope.Message && !envelope.Message->empty() ? dialogs->getMessagePopDialog(this) : nullptr)
            popup->setMessage(*envelope.Message);
        return;
    }
    // The front mission is the one OnRewardClick offered, so removing it makes the next one the
    // button's reward.
    if (dailyMissionModels && !dailyMissionModels->empty())
        dailyMissionModels->erase(dailyMissionModels->begin());
    // The claim's figure replaces the balance and is not added to it.
    App::profile.Chips = static_cast<std::int64_t>(rpcResponseModels.Chips);
    setupProfile();
}

void LobbyView::OnLevelIncreaseEventer(const std::vector<LevelArrive>& levelArrive)
{
    if (levelArrive.empty())
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("LobbyView: no dialog layer to offer the level bonus");
        return;
    }
    // Copied because the callbacks below run when a dialog is answered, after the caller's list
    // may be gone. Only the first record is offered.
    const LevelArrive first = levelArrive.front();
    const std::optional<std::int64_t> bonus = levelBonus(first);
    // An unreadable or zero bonus gets a plain message, and the collect request goes out when it
    // closes. A text of "500" instead leads to the question below, which shows 500 and sends the
    // request from its first callback.
    if (!bonus || *bonus == 0) {
        if (auto* popup = dialogs->getMessagePopDialog(this)) {
            popup->setMessage(phrase(PhraseKeys::LevelIncrease));
            popup->setEventOnClose([first] { sendCollect(first); });
        }
        return;
    }
    if (auto* question = dialogs->getConfirmDialogView(this)) {
        question->setMessage(phrase(PhraseKeys::LevelIncrease) + "\n" + phrase(PhraseKeys::ColloctBonus)
            + "\n<color=green><b>" + first.LevelBonus.value_or("") + "</b></color>");
        question->setEvents([first] { sendCollect(first); }, nullptr);
    }
}

// ---- Rejoin ----------------------------------------------------------------------------------

void LobbyView::OnRealtimeJoinRoomFailedEvent()
{
    // A routine left running would raise cRetry alongside the new one and use up the retries twice
    // as fast.
    if (retryRoutine)
        stopRoutine(retryRoutine);
    if (auto* manager = RealtimeManager::Instance.get())
        manager->service().leaveRoom(realtime::LeaveMode::BecomeInactive);
    retryRoutine = startRoutine(waitForMasterConnect());
}

engine::Routine LobbyView::waitForMasterConnect()
{
    while (true) {
        // The count is tested before each wait. With a maxRetry of 3 and cRetry at 0, the routine
        // waits and asks three times, then closes the loader on the fourth pass. Starting with the
        // count already at the limit closes it at once.
        if (cRetry == maxRetry) {
            closeLoader();
            co_return;
        }
        ++cRetry;
        co_await engine::wait(RetrySeconds);
        if (auto* rpc = RpcController::Instance.get())
            rpc->userCurrentTable();
    }
}

void LobbyView::OnRoomJoinEvent()
{
    auto* screens = UIManager::Instance.get();
    // The table is opened while the lobby still stands, so if that fails the user keeps a working
    // screen and just loses the loader.
    if (!screens || !screens->openTemplate(screens->tableView)) {
        spdlog::error("LobbyView: in the table's room, but the table screen could not be opened");
        closeLoader();
        return;
    }
    closeLoader();
    finish(); // the screen is gone from here on
}

engine::Routine LobbyView::interval(double seconds)
{
    while (true) {
        // Waiting comes first because onStart has already sent its own requests. The loop has no
        // exit; stopAllRoutines in onDestroy ends it.
        co_await engine::waitReal(seconds);
        if (auto* rpc = RpcController::Instance.get())
            rpc->getUserData();
    }
}

// ---- Life cycle ------------------------------------------------------------------------------

void LobbyView::onCreate()
{
    Activity::onCreate();
    // Emptied first so that a repeated onCreate could not leave a handler subscribed twice.
    subscriptions_.clear();
    subscriptions_.emplace_back(RpcController::OnRegisterEventer,
        [this](const std::optional<Profile>& data, const RpcResponseModel& answer) { OnRegisterEvent(data, answer); });
    subscriptions_.emplace_back(RpcController::OnProfileEventer,
        [this](const std::optional<Profile>& data, const RpcResponseModel& answer) { OnProfileEventer(data, answer); });
    subscriptions_.emplace_back(RpcController::OnDailyMissionEventer,
        [this](const std::vector<DailyMissionModel>& missions) { OnDailyMissionEvent(missions); });
    subscriptions_.emplace_back(RpcController::OnRewardClaimEventer,
        [this](const RewardClaimResponse& claim, const RpcResponseModel& envelope) { OnRewardClaimEvent(claim, envelope); });
    subscriptions_.emplace_back(RpcController::OnLogoutEventer, [this](const RpcResponseModel& model) { OnLogoutEventer(model); });
    subscriptions_.emplace_back(RpcController::OnLevelIncreaseEventer,
        [this](const std::vector<LevelArrive>& levels) { OnLevelIncreaseEventer(levels); });
    subscriptions_.emplace_back(RpcController::OnCollectBonusEventer,
        [this](const RpcResponseModel& answer) { OnCollectBonusEventer(answer); });
    subscriptions_.emplace_back(RealtimeManager::OnRealtimeJoinRoomFailedEventer, [this] { OnRealtimeJoinRoomFailedEvent(); });
}

void LobbyView::onStart()
{
    // Resets the text to "0" but passes the badge's present visibility back, so nothing flickers.
    // It has to precede setupProfile, whose sound depends on that text.
    setBadge("0", msgCount && msgCount->activeSelf());
    // Shows the profile already held, so the header is filled before the requests below are
    // answered.
    setupProfile();
    if (auto* rpc = RpcController::Instance.get()) {
        rpc->getProfile();
        rpc->getUserLevel();
        rpc->getDailyMission();
    } else {
        spdlog::error("LobbyView: no web RPC channel: the lobby cannot refresh the user");
    }
    roomJoined_ = engine::Subscription(RealtimeManager::OnRoomJoinEventer, [this] { OnRoomJoinEvent(); });
    // The handler only raises a flag. Replacing the screen ends this object, so that is left to
    // onFrame, outside the notification.
    languageChanged_ = engine::Subscription(engine::Localization::instance().languageChanged, [this] { rebuildForLanguage_ = true; });
    startRoutine(interval(PollSeconds));
}

void LobbyView::onFrame(double deltaTime)
{
    Activity::onFrame(deltaTime);
    if (!rebuildForLanguage_)
        return;
    // An open dialog postpones the rebuild. The flag stays set, so the test repeats each frame
    // until the remaining dialogs are closing or gone.
    for (const auto& dialog : dialogBases)
        if (dialog && !dialog->isClosing())
            return;
    auto* screens = UIManager::Instance.get();
    if (!screens || !screens->openLobbyView()) {
        spdlog::error("LobbyView: the lobby could not be built again in the new language");
        // Dropping the request keeps a failed rebuild from being tried and logged again every
        // frame; the next language change raises it anew.
        rebuildForLanguage_ = false;
        return;
    }
    finish(); // the new lobby has taken over; this one is gone from here on
}

void LobbyView::onDestroy()
{
    stopAllRoutines();
    // The handlers capture a plain this, so their subscriptions must not outlast the screen.
    subscriptions_.clear();
    roomJoined_.reset();
    languageChanged_.reset();
}

} // namespace punto
