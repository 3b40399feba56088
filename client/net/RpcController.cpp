/*
 * Sends account requests to the web service and turns the answers into events for the screens, or
 * into a room entry for the current table. The request methods build a JSON body and pass it
 * through WebRPC and send, which queue the call with the connection manager. Answer texts come
 * back through the callback that attach hands to that manager; WebRpcResponse decodes them and
 * dispatch picks the event by RPC name. Request and answer are linked by that name alone, so a
 * screen must subscribe before the answer arrives. The stored user id is shared state:
 * profileAnswer writes it and later requests read it.
 */
#include "client/net/RpcController.h"

#include "client/foundation/Colors.h"
#include "client/foundation/LibExtensions.h"
#include "client/foundation/StoredSettings.h"
#include "client/net/RealtimeManager.h"
#include "client/net/Rpc.h"
#include "client/net/rpcdecode/RpcAnswer.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>
#include <variant>

namespace punto {

namespace {

constexpr std::int32_t RequestActionCode = 0;

// The payload as the decoder read it for this name. The decoder gives each name its own
// record type, so the fallback is only there to keep a mismatch from ever crashing.
template<typename T>
const T& payloadAs(const RpcAnswer& answer)
{
    // The returned reference points into the answer itself, so a handler that needs the record
    // after its call must copy it.
    if (const T* value = std::get_if<T>(&answer.payload))
        return *value;
    // Static, one for each T, so the reference stays valid after the return.
    static const T empty {};
    return empty;
}

// Works in place and at any depth: for an array of two objects that both hold a password member,
// both lose it. Values that are neither object nor array are left as they are.
void stripPasswords(JsonValue& value)
{
    if (value.is_object()) {
        // Erasing a key that is absent does nothing, so no lookup is needed. Both erasures come
        // before the loop, so the object does not change while its own members are being walked.
        value.erase(std::string(RpcController::PasswordMember));
        value.erase(std::string(RpcController::WithdrawlPasswordMember));
        for (auto& member : value)
            stripPasswords(member);
    } else if (value.is_array()) {
        for (auto& element : value)
            stripPasswords(element);
    }
}

// Read when a request body is built, not when it is sent: a request that waits in the queue keeps
// the id that was stored when it was asked for.
std::string storedUser()
{
    return StoredSettings::read(StoredSettings::UserId);
}

} // namespace

RpcController::~RpcController()
{
    // A newer controller may have taken Instance over since; clearing it without this check would
    // hide that one.
    if (Instance.get() == this)
        Instance.reset();
}

engine::Device& RpcController::device() const
{
    return device_ ? *device_ : engine::Device::instance();
}

engine::Localization& RpcController::localization() const
{
    return localization_ ? *localization_ : engine::Localization::instance();
}

// ---- Life cycle ----------------------------------------------------------------------------

void RpcController::onCreate()
{
    Instance = this;
}

void RpcController::onStart()
{
    // A missing manager is not fatal here: attach leaves the reference empty and onFrame tries
    // again each frame.
    if (!RealtimeManager::Instance)
        spdlog::warn("RpcController: no realtime connection manager yet; answers wait until there is one");
    attach();
}

void RpcController::onFrame(double)
{
    // The connection manager is normally there from the first frame; one made later (or
    // made again) still gets the channel.
    if (attachedTo_.get() != RealtimeManager::Instance.get())
        attach();
}

void RpcController::onDestroy()
{
    // Detaches from the manager that was given the callback, which need not be the one Instance
    // names by now.
    if (attachedTo_)
        attachedTo_->DetachRpc();
    attachedTo_.reset();
    if (Instance.get() == this)
        Instance.reset();
}

// Makes this controller the receiver of web RPC answers on the current manager. Called from
// onStart, and from onFrame whenever the manager differs from the remembered one.
void RpcController::attach()
{
    // Stored even when empty, so that onFrame compares null with null and stays idle until a
    // manager appears.
    attachedTo_ = RealtimeManager::Instance;
    if (!attachedTo_)
        return;
    // The manager keeps the callback, so it holds a checked reference instead of a bare this; an
    // answer that comes after the controller is gone is dropped.
    engine::Ref<RpcController> self(this);
    attachedTo_->AttachRpc([self](const std::string& answerText) {
        if (self)
            self->WebRpcResponse(answerText);
    });
}

// ---- Sends ---------------------------------------------------------------------------------

JsonValue RpcController::withoutPasswords(JsonValue body)
{
    // Works on the by-value parameter, so the caller's own body keeps its passwords unless it was
    // moved in.
    stripPasswords(body);
    return body;
}

// Takes a finished body and fixes it at the time of the call. Callers that need the body written
// only at sending time use send with their own writer.
void RpcController::WebRPC(std::string rpcName, JsonValue data, std::int32_t actionCode)
{
    // Copied before data is moved into the writer below. The copy is for the log and loses its
    // passwords; the one in the writer is sent whole.
    JsonValue logged = data;
    send(std::move(rpcName), std::move(logged), [data = std::move(data)] { return data; }, actionCode);
}

// Keeps two forms of the body apart: loggedBody goes to the log at once, while writeBody runs only
// when the manager's queue reaches the action. That may be during this call if the connection is
// ready, or after a reconnect.
void RpcController::send(std::string rpcName, JsonValue loggedBody, std::function<JsonValue()> writeBody,
                         std::int32_t actionCode)
{
    spdlog::info("{}", rpcName);
    spdlog::info("Send WebRPC:{}",
        LibExtensions::Colored("RaiseEvent::" + jsonText(withoutPasswords(std::move(loggedBody))) + ":data::", Colors::aqua));

    auto* manager = RealtimeManager::Instance.get();
    if (!manager) {
        spdlog::error("RpcController: no realtime connection manager; the web RPC \"{}\" cannot be queued", rpcName);
        // The request is dropped, not kept for a later manager, and no event tells the screen.
        return;
    }
    // The queued action may run much later, so it checks this reference instead of trusting the
    // raw pointer.
    engine::Ref<RealtimeManager> managerRef(manager);
    manager->WebRpcCall([managerRef, rpcName = std::move(rpcName), writeBody = std::move(writeBody), actionCode] {
        if (!managerRef)
            return;
        RpcRequestModel request;
        request.Method = rpcName;
        request.ActionCode = actionCode;
        request.Data = writeBody();
        // The service forwards a text parameter as it is: the web service reads exactly this.
        realtime::Json parameter = toRpcJsonText(request);
        // A refusal is only logged: the action has already left the queue and is not put back, so
        // no answer event follows.
        if (!managerRef->service().webRpc(rpcName, parameter))
            spdlog::error("RpcController: the realtime service refused to send the web RPC \"{}\"", rpcName);
    });
}

// The body shared by the sign-in and user data requests: who the stored user is and which device
// asks.
JsonValue RpcController::deviceBody()
{
    auto type = device().deviceType();
    JsonValue body = JsonValue::object();
    body["UserId"] = storedUser();
    body["DeviceId"] = device().uniqueIdentifier();
    body["DeviceType"] = type;
    // The service names the device type its token; no push token is sent.
    body["DeviceToken"] = type;
    return body;
}

void RpcController::autoLogin()
{
    // The same request as getProfile; both answers reach the screens through OnRegisterEventer.
    WebRPC(std::string(Rpc::getuserprofile), deviceBody(), RequestActionCode);
}

void RpcController::getProfile()
{
    WebRPC(std::string(Rpc::getuserprofile), deviceBody(), RequestActionCode);
}

void RpcController::getUserData()
{
    // Same body as getProfile, but the different RPC name routes the answer to OnProfileEventer.
    WebRPC(std::string(Rpc::getuserdata), deviceBody(), RequestActionCode);
}

void RpcController::registerUser(Register data)
{
    // The device fields are filled in here and overwrite whatever the caller put in them.
    data.DeviceId = device().uniqueIdentifier();
    data.DeviceToken = "";
    data.DeviceType = device().deviceType();
    WebRPC(std::string(Rpc::createuserprofile), std::move(data), RequestActionCode);
}

void RpcController::updateProfile(JsonValue profile)
{
    // The profile goes out as given; no user id or device field is added, so the caller must
    // supply what the service needs.
    WebRPC(std::string(Rpc::updateuserprofile), std::move(profile), RequestActionCode);
}

void RpcController::forgotPassword(std::string mobileno)
{
    JsonValue body = JsonValue::object();
    body["MobileNo"] = std::move(mobileno);
    // UserId is sent as an explicit null, so the key is present in the body though no stored id is
    // used.
    body["UserId"] = nullptr;
    WebRPC(std::string(Rpc::forgetpassword), std::move(body), RequestActionCode);
}

void RpcController::getLobbyTables(std::string gameType)
{
    JsonValue body = JsonValue::object();
    body["Game"] = std::move(gameType);
    body["UserId"] = nullptr;
    WebRPC(std::string(Rpc::getlobbytables), std::move(body), RequestActionCode);
}

void RpcController::getTableInfo(std::string tableId)
{
    JsonValue body = JsonValue::object();
    body["TableId"] = std::move(tableId);
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::gettableinfo), std::move(body), RequestActionCode);
}

void RpcController::getMessages()
{
    JsonValue body = JsonValue::object();
    body["ClubId"] = "0";
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::getemails), std::move(body), RequestActionCode);
}

void RpcController::readMessages(std::string emailid)
{
    JsonValue body = JsonValue::object();
    body["EmailId"] = std::move(emailid);
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::reademail), std::move(body), RequestActionCode);
}

void RpcController::deleteMessages(std::string emailid)
{
    JsonValue body = JsonValue::object();
    body["EmailId"] = std::move(emailid);
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::deleteemail), std::move(body), RequestActionCode);
}

void RpcController::withdrawlRequestMessages(WithdrawlRequestModel wrm)
{
    // Replaces any UserId the caller set, so the request is made for the stored user.
    wrm.UserId = storedUser();
    WebRPC(std::string(Rpc::createwithdrawlinformation), std::move(wrm), RequestActionCode);
}

void RpcController::depositRequest(WithdrawlRequestModel wrm)
{
    // Deposits reuse the withdrawal record; only the RPC name tells the two requests apart.
    wrm.UserId = storedUser();
    WebRPC(std::string(Rpc::createdepositinformation), std::move(wrm), RequestActionCode);
}

void RpcController::getDailyMission()
{
    JsonValue body = JsonValue::object();
    // RewardId is null because this asks for the list; claimReward sends the same two members with
    // an actual id under another RPC name.
    body["RewardId"] = nullptr;
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::getdailymission), std::move(body), RequestActionCode);
}

void RpcController::claimReward(std::string rewardId)
{
    JsonValue body = JsonValue::object();
    body["RewardId"] = std::move(rewardId);
    body["UserId"] = storedUser();
    WebRPC(std::string(Rpc::collectloginreward), std::move(body), RequestActionCode);
}

void RpcController::getStorageList()
{
    WebRPC(std::string(Rpc::getstoragelist), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

void RpcController::getHistoryList()
{
    // The answer to this name is read as HistoryData and raised as OnHistoryEventer.
    WebRPC(std::string(Rpc::getcareerdata), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

void RpcController::claimStorage(std::string StorageId)
{
    JsonValue body = JsonValue::object();
    body["UserId"] = storedUser();
    body["StorageId"] = std::move(StorageId);
    // Answered through OnStorageClaimReceiveEventer, not the similarly named
    // OnStorageReceiveEventer, which carries the storage list.
    WebRPC(std::string(Rpc::recievestorage), std::move(body), RequestActionCode);
}

void RpcController::removeStorage(std::string StorageId)
{
    JsonValue body = JsonValue::object();
    body["UserId"] = storedUser();
    body["StorageId"] = std::move(StorageId);
    WebRPC(std::string(Rpc::removestorage), std::move(body), RequestActionCode);
}

void RpcController::getShopList()
{
    WebRPC(std::string(Rpc::getshoplist), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

void RpcController::getUserLevel()
{
    JsonValue body = JsonValue::object();
    body["UserId"] = storedUser();
    body["LevelId"] = nullptr;
    WebRPC(std::string(Rpc::getuserlevel), std::move(body), RequestActionCode);
}

void RpcController::getBankingInformation()
{
    WebRPC(std::string(Rpc::getbankinginformation), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

void RpcController::collectLevelBonus(LevelArrive data)
{
    // Unlike the neighbouring requests, this adds no stored user id; the record is sent exactly as
    // the caller filled it.
    WebRPC(std::string(Rpc::collectuserlevel), std::move(data), RequestActionCode);
}

void RpcController::userCurrentTable()
{
    // The answer raises no event: rejoinCurrentTable acts on it directly.
    WebRPC(std::string(Rpc::usercurrenttable), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

void RpcController::getRankingList()
{
    WebRPC(std::string(Rpc::getrankinglist), JsonValue { { "UserId", storedUser() } }, RequestActionCode);
}

// ---- Answers -------------------------------------------------------------------------------

void RpcController::WebRpcResponse(const std::string& responseJson)
{
    // Decoding reports problems through kind, envelopeError and payloadError, which are handled in
    // that order below. The current language is passed in with the text.
    RpcAnswer answer = RpcAnswer::decode(responseJson, localization().language());
    spdlog::info("Res:{}", responseJson);
    switch (answer.kind) {
    case RpcAnswer::Kind::Unreadable:
    case RpcAnswer::Kind::NoMethod:
        spdlog::error("Something went wrong please check RPC response data");
        if (!answer.envelopeError.empty())
            spdlog::debug("RpcController: {}", answer.envelopeError);
        return;
    case RpcAnswer::Kind::UnknownName:
        spdlog::debug("RpcController: an answer to \"{}\" was ignored: no such RPC", answer.name);
        return;
    case RpcAnswer::Kind::Known:
        break;
    }
    // Only a warning: the envelope was still read, so dispatch goes on and events that carry just
    // the envelope are unaffected.
    if (!answer.payloadError.empty())
        spdlog::warn("RpcController: the payload of \"{}\" did not read: {}", answer.name, answer.payloadError);
    // The answer arrives from the connection manager's per-frame dispatch: whatever a screen's
    // handler throws ends here as a log line, not in the frame loop.
    try {
        dispatch(answer);
    } catch (const std::exception& error) {
        spdlog::error("RpcController: handling the answer to \"{}\" failed: {}", answer.name, error.what());
    }
}

// Compares the name by its text, one branch for each constant in Rpc. A name added there needs a
// branch here too, or its answers end without any event or log line.
void RpcController::dispatch(const RpcAnswer& answer)
{
    const std::string_view rpc = answer.rpc;
    const RpcResponseModel& envelope = answer.envelope;
    if (rpc == Rpc::getbankinginformation)
        OnBankInfoEventer(payloadAs<BankingInformation>(answer));
    else if (rpc == Rpc::getdailymission)
        OnDailyMissionEventer(payloadAs<std::vector<DailyMissionModel>>(answer));
    else if (rpc == Rpc::n_gamemaintanance)
        OnMaintainceEventer(payloadAs<MaintenanceModel>(answer), envelope);
    else if (rpc == Rpc::getcareerdata)
        OnHistoryEventer(payloadAs<HistoryData>(answer));
    else if (rpc == Rpc::createwithdrawlinformation)
        OnWithdrawEventer(envelope);
    else if (rpc == Rpc::collectuserlevel)
        OnCollectBonusEventer(envelope);
    else if (rpc == Rpc::getemails)
        OnEmailGetEventer(payloadAs<std::vector<EmailModel>>(answer));
    else if (rpc == Rpc::reademail)
        OnEmailReadEventer(payloadAs<EmailModel>(answer));
    else if (rpc == Rpc::deleteemail)
        OnEmailDeleteEventer(payloadAs<EmailModel>(answer));
    else if (rpc == Rpc::getstoragelist)
        OnStorageReceiveEventer(payloadAs<std::vector<StorageModel>>(answer));
    else if (rpc == Rpc::getlobbytables)
        OnLobbyTableEventer(payloadAs<std::vector<LobbyGameTable>>(answer), envelope);
    else if (rpc == Rpc::getrankinglist)
        OnRankingReceiveEventer(payloadAs<std::vector<RankingModel>>(answer));
    else if (rpc == Rpc::getuserlevel)
        OnLevelIncreaseEventer(payloadAs<std::vector<LevelArrive>>(answer));
    else if (rpc == Rpc::n_logout)
        OnLogoutEventer(envelope);
    else if (rpc == Rpc::collectloginreward)
        OnRewardClaimEventer(payloadAs<RewardClaimResponse>(answer), envelope);
    else if (rpc == Rpc::gettableinfo)
        OnTableInfoEventer(payloadAs<TableInfo>(answer), envelope);
    else if (rpc == Rpc::createdepositinformation)
        OnDepositeEventer(envelope);
    else if (rpc == Rpc::usercurrenttable)
        rejoinCurrentTable(answer);
    else if (rpc == Rpc::forgetpassword)
        OnForgotEventer(envelope);
    else if (rpc == Rpc::recievestorage)
        OnStorageClaimReceiveEventer(envelope);
    else if (rpc == Rpc::getshoplist)
        OnShopListEventer(payloadAs<std::vector<ShopListModel>>(answer));
    else if (rpc == Rpc::removestorage)
        OnStorageRemoveEventer(envelope);
    else if (rpc == Rpc::createuserprofile || rpc == Rpc::getuserprofile)
        profileAnswer(OnRegisterEventer, answer);
    else if (rpc == Rpc::getuserdata)
        profileAnswer(OnProfileEventer, answer);
    else if (rpc == Rpc::updateuserprofile) {
        // A refused edit (a nickname against the rules, say) is the profile dialog's to show;
        // as a sign-in answer it would log the player out. A player no longer signed in is
        // logged out by the lobby's next poll of the user's data.
        if (answer.envelope.Status)
            profileAnswer(OnRegisterEventer, answer);
        // Runs for accepted and refused edits alike. After an accepted one, OnRegisterEventer has
        // already been raised, so its handlers see the new profile first.
        profileAnswer(OnProfileUpdateEventer, answer);
    }
}

// Raises a sign-in style event with either a full profile or nullopt plus the envelope, so
// handlers can tell success from refusal by the optional alone.
void RpcController::profileAnswer(ProfileEvent& event, const RpcAnswer& answer)
{
    // Raising an event nobody listens to does nothing, and the user is remembered only when
    // a screen is there to act on the answer.
    if (!event.hasSubscribers())
        return;
    const auto* read = std::get_if<Profile>(&answer.payload);
    // Both conditions are needed: a good status without a readable Profile is reported as a
    // failure, and so is a profile that came with a bad status.
    if (!answer.envelope.Status || !read) {
        event(std::nullopt, answer.envelope);
        return;
    }
    // Copied because the answer is const and the device id is set from this device before the
    // handlers see the record.
    std::optional<Profile> profile = *read;
    profile->DeviceId = device().uniqueIdentifier();
    // Written before the event is raised, so a handler that sends a request at once already uses
    // the new id. A profile without an id stores an empty text.
    StoredSettings::write(StoredSettings::UserId, profile->UserId.value_or(""));
    event(profile, answer.envelope);
}

// Takes the player back to the table named in the answer, using the connection manager instead of
// an event.
void RpcController::rejoinCurrentTable(const RpcAnswer& answer)
{
    const auto* table = std::get_if<TableInfo>(&answer.payload);
    // An answer whose payload is not a table leaves nothing to rejoin, so it ends quietly.
    if (!table)
        return;
    spdlog::info("***User ReJoin Current Table");
    auto* manager = RealtimeManager::Instance.get();
    if (!manager) {
        spdlog::error("RpcController: no realtime connection manager to rejoin the current table with");
        return;
    }
    manager->ReJoinGame(*table);
}

} // namespace punto
