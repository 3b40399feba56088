#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/RecordJson.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/LevelArrive.h"
#include "client/net/records/RankingModel.h"
#include "client/net/records/RpcRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Device;
class Localization;
}

namespace punto {

class RealtimeManager;
struct RpcAnswer;

// The web RPC channel: the one place that builds the account web service's calls and turns
// its answers into records and static events. Screens and dialogs call a request operation
// and subscribe to the event of its answer; they never touch the wire.
//
// A send goes through RealtimeManager's queue, so requests made while the connection is down
// wait and go out in the order made. Answers are matched to events by their RPC name only:
// two requests of the same name raise two answers to whoever listens when each arrives.
//
// Everything runs on the main thread; events are raised from inside the answer callback, and
// a handler may subscribe or unsubscribe anyone, itself included.
class RpcController : public engine::Component {
public:
    using ProfileEvent = engine::Event<const std::optional<Profile>&, const RpcResponseModel&>;
    using ResponseEvent = engine::Event<const RpcResponseModel&>;

    // The channel of the run; set on creation, empty once it is destroyed.
    static inline engine::Ref<RpcController> Instance;

    static inline engine::Event<const MaintenanceModel&, const RpcResponseModel&> OnMaintainceEventer;
    // The profile events carry no profile when the service refused.
    static inline ProfileEvent OnRegisterEventer;
    static inline ProfileEvent OnProfileEventer;
    static inline ProfileEvent OnProfileUpdateEventer;
    static inline ResponseEvent OnForgotEventer;
    static inline ResponseEvent OnLogoutEventer;
    static inline engine::Event<const std::vector<LobbyGameTable>&, const RpcResponseModel&> OnLobbyTableEventer;
    static inline engine::Event<const TableInfo&, const RpcResponseModel&> OnTableInfoEventer;
    static inline engine::Event<const std::vector<EmailModel>&> OnEmailGetEventer;
    static inline engine::Event<const EmailModel&> OnEmailReadEventer;
    static inline engine::Event<const EmailModel&> OnEmailDeleteEventer;
    static inline ResponseEvent OnWithdrawEventer;
    static inline ResponseEvent OnDepositeEventer;
    static inline engine::Event<const BankingInformation&> OnBankInfoEventer;
    static inline engine::Event<const std::vector<DailyMissionModel>&> OnDailyMissionEventer;
    // Raised for a refused claim too (with an empty record): the envelope says which it was.
    static inline engine::Event<const RewardClaimResponse&, const RpcResponseModel&> OnRewardClaimEventer;
    static inline engine::Event<const std::vector<StorageModel>&> OnStorageReceiveEventer;
    static inline engine::Event<const std::vector<RankingModel>&> OnRankingReceiveEventer;
    static inline engine::Event<const std::vector<ShopListModel>&> OnShopListEventer;
    static inline engine::Event<const std::vector<LevelArrive>&> OnLevelIncreaseEventer;
    static inline ResponseEvent OnCollectBonusEventer;
    static inline ResponseEvent OnStorageClaimReceiveEventer;
    static inline ResponseEvent OnStorageRemoveEventer;
    static inline engine::Event<const HistoryData&> OnHistoryEventer;

    // The members that never appear in a logged body, wherever they sit in it.
    static constexpr std::string_view PasswordMember = "Password";
    static constexpr std::string_view WithdrawlPasswordMember = "WithdrawlPassword";

    RpcController() = default;
    ~RpcController() override;

    // ---- Requests. "The stored user" is the text stored under USERI_ID (empty when absent).

    // "getuserprofile" with the stored user and the device's identity.
    void autoLogin();
    void getProfile();
    // "getuserdata", the same body.
    void getUserData();
    // "createuserprofile": the record, with this device's identifier and type and an empty
    // device token. (The operation is "register" to the screens; that word is a keyword of C++.)
    void registerUser(Register data);
    // "updateuserprofile": the caller's dictionary as it is.
    void updateProfile(JsonValue profile);
    void forgotPassword(std::string mobileno);
    void getLobbyTables(std::string gameType);
    void getTableInfo(std::string tableId);
    void getMessages();
    void readMessages(std::string emailid);
    void deleteMessages(std::string emailid);
    // "createwithdrawlinformation" and "createdepositinformation": the record with its UserId
    // set to the stored user.
    void withdrawlRequestMessages(WithdrawlRequestModel wrm);
    void depositRequest(WithdrawlRequestModel wrm);
    void getDailyMission();
    void claimReward(std::string rewardId);
    void getStorageList();
    void getHistoryList();
    void claimStorage(std::string StorageId);
    void removeStorage(std::string StorageId);
    void getShopList();
    void getUserLevel();
    void getBankingInformation();
    // "collectuserlevel": the record as it is.
    void collectLevelBonus(LevelArrive data);
    void userCurrentTable();
    void getRankingList();

    // The generic send every request ends in: logs the name and the body (without its
    // passwords) now, and queues the send on the realtime connection manager. The envelope is
    // written when the send runs.
    void WebRPC(std::string rpcName, JsonValue data, std::int32_t actionCode);
    // The same for a record, written when the send runs.
    template<DeclaredRecord R>
    void WebRPC(std::string rpcName, R data, std::int32_t actionCode)
    {
        JsonValue logged = anyOf(data);
        send(std::move(rpcName), std::move(logged), [data = std::move(data)] { return anyOf(data); }, actionCode);
    }

    // The receiver of every answer text, attached to RealtimeManager on the first frame.
    void WebRpcResponse(const std::string& responseJson);

    // The body as the log shows it: every Password and WithdrawlPassword member left out.
    static JsonValue withoutPasswords(JsonValue body);

    // The device whose identity requests carry and the localization whose language chooses
    // the answers' message; the process-wide ones unless a test gives others before use.
    void setDevice(engine::Device& device) { device_ = &device; }
    void setLocalization(engine::Localization& localization) { localization_ = &localization; }

    void onCreate() override;
    void onStart() override;
    void onFrame(double deltaTime) override;
    void onDestroy() override;

private:
    void send(std::string rpcName, JsonValue loggedBody, std::function<JsonValue()> writeBody, std::int32_t actionCode);
    // UserId, DeviceId, DeviceType and DeviceToken (the device type's name again).
    JsonValue deviceBody();
    void dispatch(const RpcAnswer& answer);
    void profileAnswer(ProfileEvent& event, const RpcAnswer& answer);
    void rejoinCurrentTable(const RpcAnswer& answer);
    // Attaches the answer receiver to the current realtime connection manager, if any.
    void attach();

    engine::Device& device() const;
    engine::Localization& localization() const;

    engine::Device* device_ = nullptr;
    engine::Localization* localization_ = nullptr;
    // The manager whose answers this channel receives.
    engine::Ref<RealtimeManager> attachedTo_;
};

} // namespace punto
