/*
 * Carries the table's game events both ways between the client and the room's plugin. Outgoing,
 * each request method builds a JSON body and passes it through request, which logs and announces
 * it, to RaiseEvent, which sends it to the plugin alone. Incoming, the callback attached in
 * onStart feeds EventResponse, which guards and logs, then dispatch, which decodes the body and
 * calls the matching GameController method. Nothing here pairs an answer with its request: answers
 * arrive as separate events under their own codes. The callback holds a bare pointer to this
 * object, so onDisable has to detach it.
 */
#include "client/net/EventController.h"

#include "client/foundation/App.h"
#include "client/foundation/LibExtensions.h"
#include "client/net/GameController.h"
#include "client/net/RealtimeManager.h"
#include "client/net/decode/GameEventDecoder.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <utility>
#include <variant>

namespace punto {

namespace {

// The number no player has: an event addressed to it reaches the room's plugin alone.
constexpr int PluginActor = 0;

// A code the decoder has no name for gives empty text, so its log lines read "[]" followed by the
// number, which still identifies the event.
std::string nameOf(std::uint8_t code)
{
    return std::string(GameEventDecoder::eventName(code).value_or(""));
}

// Calls `handle` with the record of type T when the decoded body holds one. A code names
// one type, so a mismatch means the decoder and this table disagree: logged, never silent.
template<typename T, typename Handler>
void with(const GameEventBody& body, std::uint8_t code, Handler&& handle)
{
    // Given a pointer, get_if returns null on a mismatch instead of throwing. T must be exactly
    // one of the variant's alternatives, or the call does not compile. The handler gets a
    // reference into the body, not a copy.
    if (const T* record = std::get_if<T>(&body)) {
        handle(*record);
        return;
    }
    spdlog::error("EventResponse::[{}]:{}: the body was decoded as another record; the event is dropped", nameOf(code), code);
}

} // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void EventController::onCreate()
{
    Instance = this;
}

void EventController::onStart()
{
    if (!RealtimeManager::Instance) {
        spdlog::error("EventController: no realtime connection manager to take the game events from");
        return;
    }
    RealtimeManager::Instance->AttachEvent([this](std::uint8_t code, const realtime::Json& content, std::int32_t sender) {
        EventResponse(code, content, sender);
    });
    // Set only after the callback is attached. When the manager was absent the flag stays false,
    // and onDisable then leaves alone a callback this object never attached.
    attached_ = true;
}

void EventController::onDisable()
{
    // Clears the shared pointer only while it still names this object; if a newer controller has
    // already taken it over in onCreate, that one stays reachable.
    if (Instance.get() == this)
        Instance.reset();
    // exchange reads the flag and lowers it in one step, so a second onDisable does not detach
    // again. The manager is checked afresh because it may have gone away since onStart.
    if (std::exchange(attached_, false) && RealtimeManager::Instance)
        RealtimeManager::Instance->DetachEvent();
}

// ---- Requests --------------------------------------------------------------------------------

Json EventController::userBody()
{
    Json body = Json::object();
    body[std::string(Constants::Param::UserId)] = toJson(App::profile.UserId, JsonStyle::everyMember());
    return body;
}

void EventController::request(GameEvent eventCode, const Json& body)
{
    spdlog::info("{}\n{}", LibExtensions::Colored(fmt::format("RaiseEvent::[{}]:{}:data::", enumName(eventCode), enumNumber(eventCode)),
                               Colors::aqua),
        jsonText(body));
    // Called before the send, so it reports an attempt and not a delivery: it also runs for a
    // request that RaiseEvent then drops for want of a manager or a room.
    requestRaised(eventCode, body);
    RaiseEvent(eventCode, body);
}

// These six differ only in their event code; the plugin gets the user id and nothing else.
void EventController::InitGame() { request(GameEvent::GAME_INIT, userBody()); }
void EventController::GameLeaveRequest() { request(GameEvent::GAME_LEAVE_REQUEST, userBody()); }
void EventController::ReBetPlayer() { request(GameEvent::REBET_PLAYER, userBody()); }
void EventController::ReBetBanker() { request(GameEvent::REBET_BANKER, userBody()); }
void EventController::ClearBet() { request(GameEvent::CLEAR_BET, userBody()); }
void EventController::GetTopRank() { request(GameEvent::GET_RANKING_REQUEST, userBody()); }

// The record is sent as given. Unlike the requests built on userBody, no user id is added here, so
// the caller must have filled in whatever the plugin needs.
void EventController::MakeBet(const BetModel& data)
{
    request(GameEvent::PLAYER_BET, toJson(data, JsonStyle::everyMember()));
}

void EventController::emojiRequest(const EmojiSendModel& data)
{
    request(GameEvent::EMOJI_SEND, toJson(data, JsonStyle::everyMember()));
}

// Two ids travel under their own keys: MyId is the player asking, PId the player whose profile is
// wanted. The shared UserId key is not used here.
void EventController::profileRequest(const NullableText& playerUserId)
{
    Json body = Json::object();
    body["MyId"] = toJson(App::profile.UserId, JsonStyle::everyMember());
    body["PId"] = toJson(playerUserId, JsonStyle::everyMember());
    request(GameEvent::PLAYER_PROFILE_REQUEST, body);
}

void EventController::collectBonus(const LevelArrive& level)
{
    request(GameEvent::COLLECT_LEVEL, toJson(level, JsonStyle::everyMember()));
}

void EventController::chatRequest(const ChatMessageModel& data)
{
    spdlog::info("chatRequest Start.........");
    request(GameEvent::CHAT_REQUEST, toJson(data, JsonStyle::everyMember()));
}

// Looks the number up in the GameEvent enum, whereas nameOf asks the decoder. An unknown number
// gives nullopt here, not empty text, so callers can tell the two cases apart.
NullableText EventController::GetEventName(std::int32_t code)
{
    auto member = enumFromNumber<GameEvent>(code);
    if (!member)
        return std::nullopt;
    return std::string(enumName(*member));
}

void EventController::RaiseEvent(GameEvent eventCode, const Json& data)
{
    // The wire code is one byte, and the cast keeps only the low eight bits: a member numbered 300
    // would go out as 44. Any member that is sent must therefore lie within 0 to 255.
    auto code = static_cast<std::uint8_t>(enumNumber(eventCode));
    if (!RealtimeManager::Instance) {
        spdlog::error("RaiseEvent::[{}]:{}: no realtime connection manager; the request is dropped", enumName(eventCode), code);
        return;
    }
    realtime::RaiseEventOptions options;
    // With unreliable delivery a request can be lost on the way, and nothing here sends it again.
    // Leaving it uncached means players who join later do not receive it.
    options.delivery = realtime::Delivery::Unreliable;
    options.caching = realtime::EventCaching::DoNotCache;
    options.encrypt = true;
    options.targetActors = std::vector<int> { PluginActor };
    // The body is turned to text and wrapped again, so the plugin receives one JSON string and not
    // an object: {"a":1} travels as "{\"a\":1}". A false result is only logged; callers of the
    // request methods are not told.
    if (!RealtimeManager::Instance->service().raiseEvent(code, realtime::Json(jsonText(data)), options))
        spdlog::warn("RaiseEvent::[{}]:{}: not in a table room; the request is dropped", enumName(eventCode), code);
}

// ---- Receiving -------------------------------------------------------------------------------

void EventController::EventResponse(std::uint8_t eventCode, const nlohmann::json& content, std::int32_t /*senderId*/)
{
    // Without a table controller there is nobody to route to, so the event is dropped before it is
    // even logged. dispatch dereferences the same pointer unchecked and relies on this test.
    if (!GameController::Instance)
        return;
    spdlog::info("{}\n{}", LibExtensions::Colored(fmt::format("EventResponse::[{}]:{}:Data::", nameOf(eventCode), eventCode), Colors::green),
        GameEventDecoder::contentText(content));
    // Whatever the table screen does with an event stays inside the handling of that event.
    try {
        // Anything derived from std::exception that decoding or a router method throws ends in the
        // catch below, so one bad event does not unwind into the realtime callback and later
        // events are still handled.
        dispatch(eventCode, content);
    } catch (const std::exception& error) {
        spdlog::error("EventResponse::[{}]:{}: handling failed: {}", nameOf(eventCode), eventCode, error.what());
    }
}

// Returns nothing, and both failures are only logged, so dispatch goes on to tell the table screen
// whether or not a room was really left.
void EventController::leaveRoomKeepingSlot()
{
    if (!RealtimeManager::Instance) {
        spdlog::error("EventController: no realtime connection manager to leave the room with");
        return;
    }
    // The slot stays, inactive, for the room's player time: a leave the server confirmed
    // is then told apart from a drop, and the plugin settles the player's bets of the round.
    if (!RealtimeManager::Instance->service().leaveRoom(realtime::LeaveMode::BecomeInactive))
        spdlog::warn("EventController: the leave was confirmed while not in a room");
}

void EventController::dispatch(std::uint8_t eventCode, const nlohmann::json& content)
{
    // Decoding comes before the enum lookup, so an unreadable body is reported even for a code the
    // switch ignores. The result lives until dispatch returns; router methods get references into
    // it and must copy what they want to keep.
    auto decoded = GameEventDecoder::decode(eventCode, content);
    if (!decoded) {
        spdlog::error("EventResponse::[{}]:{}: the body does not read: {}", nameOf(eventCode), eventCode, decoded.error());
        return;
    }
    const GameEventBody& body = decoded.value();
    GameController& router = *GameController::Instance;
    auto member = enumFromNumber<GameEvent>(eventCode);
    if (!member)
        return; // codes without a member are logged above and ignored
    switch (*member) {
    case GameEvent::TABLE_INFO:
        // The type named in each case has to be the one the decoder produces for that code. The
        // compiler cannot check this pairing; a wrong one shows up only as the error logged by
        // with, and the event goes no further.
        with<TableInfo>(body, eventCode, [&](const TableInfo& r) { router.SetTableStructure(r); });
        break;
    case GameEvent::FLASH_MESSAGE:
        with<MsgModel>(body, eventCode, [&](const MsgModel& r) { router.ShowToastMessage(r); });
        break;
    case GameEvent::PLAYER_DATA:
        with<std::vector<PlayerData>>(body, eventCode, [&](const std::vector<PlayerData>& r) { router.SetPlayersData(r); });
        break;
    case GameEvent::HAND_ID:
        with<HandIdModel>(body, eventCode, [&](const HandIdModel& r) { router.SetHandId(r); });
        break;
    case GameEvent::BLANK_CARD:
        with<BlankCardModel>(body, eventCode, [&](const BlankCardModel& r) { router.BlankCard(r); });
        break;
    case GameEvent::NEW_CARD:
        with<PlayerCardListModel>(body, eventCode, [&](const PlayerCardListModel& r) { router.NewCard(r); });
        break;
    case GameEvent::UPDATE_PLAYER_SCORE:
        with<std::vector<BetModel>>(body, eventCode, [&](const std::vector<BetModel>& r) { router.UpdateScore(r); });
        break;
    case GameEvent::CARD_COUNT:
        with<CardCountModel>(body, eventCode, [&](const CardCountModel& r) { router.CardCount(r); });
        break;
    case GameEvent::WINNER:
        with<WiningList>(body, eventCode, [&](const WiningList& r) { router.WinnerResult(r); });
        break;
    // This event and the next are pure signals: their bodies must still decode, but the content is
    // not looked at.
    case GameEvent::GAME_REFRESH:
        router.ResetTable();
        break;
    case GameEvent::RESET_DATA:
        router.ResetData();
        break;
    case GameEvent::PLAYER_RANK:
        with<std::vector<LevelArrive>>(body, eventCode, [&](const std::vector<LevelArrive>& r) { router.PlayerLevelUp(r); });
        break;
    case GameEvent::PAIR_WIN_LIST:
        // The router takes a different type from the decoded one, so the list is copied into a
        // WinnerHigh that lives just for this call.
        with<PairWins>(body, eventCode, [&](const PairWins& r) {
            WinnerHigh winners;
            winners.WinnerForHighLight = r.PairWinList;
            router.WinnerHighEvent(winners);
        });
        break;
    case GameEvent::TABLE_LEAVE_RESPONSE:
        with<PlayerData>(body, eventCode, [&](const PlayerData& r) { router.TableLeaveResponse(r); });
        break;
    case GameEvent::GAME_LEAVE_RESPONSE:
        // The room is left first: the table screen's answer (back to the lobby) must find the
        // client out of the room already.
        leaveRoomKeepingSlot();
        router.LeavePlayerResponse();
        break;
    case GameEvent::CHAT_RESPONSE:
        with<ChatMessageModel>(body, eventCode, [&](const ChatMessageModel& r) { router.Chat(r); });
        break;
    case GameEvent::BET_RESPONSE:
        with<BetModel>(body, eventCode, [&](const BetModel& r) { router.BetResponse(r); });
        break;
    case GameEvent::WINNER_HIGHLIGHT:
        with<std::vector<WinnerHighLight>>(body, eventCode,
            [&](const std::vector<WinnerHighLight>& r) { router.WinnerHighLightEvent(r); });
        break;
    case GameEvent::NEW_USER_GAME_UPDATE:
        // The optional itself is the decoded type, so an empty one still counts as a match: the
        // router is called even when there is no data, and has to test for it.
        with<std::optional<NewUserGameData>>(body, eventCode,
            [&](const std::optional<NewUserGameData>& r) { router.NewUserGameUpdate(r); });
        break;
    case GameEvent::EMOJI_RESPONSE:
        with<EmojiSendModel>(body, eventCode, [&](const EmojiSendModel& r) { router.Emoji(r); });
        break;
    case GameEvent::RANKING_RESPONSE:
        with<std::vector<RankingModel>>(body, eventCode, [&](const std::vector<RankingModel>& r) { router.TopRanking(r); });
        break;
    case GameEvent::BEAD_RESPONSE:
        with<BeadPlateDataModel>(body, eventCode, [&](const BeadPlateDataModel& r) { router.BeadPlat(r); });
        break;
    // Same record type as the case above, so with cannot notice if the two were swapped; only the
    // code decides which router method gets the bead plate.
    case GameEvent::NEW_USER_BEADPLATE:
        with<BeadPlateDataModel>(body, eventCode, [&](const BeadPlateDataModel& r) { router.NewUserBeadPlat(r); });
        break;
    case GameEvent::PLAYER_PROFILE_RESPONSE:
        with<ProfileTablePlayer>(body, eventCode, [&](const ProfileTablePlayer& r) { router.PlayerProfile(r); });
        break;
    case GameEvent::COLLECT_LEVEL_RESPONSE:
        with<LevelArrive>(body, eventCode, [&](const LevelArrive& r) { router.ColloctLevelResponse(r); });
        break;
    case GameEvent::BET_COINS_LIST:
        with<BetCoinList>(body, eventCode, [&](const BetCoinList& r) { router.BetCoinListResponse(r); });
        break;
    case GameEvent::CLEAR_BET_RESPONSE:
        with<ClearBetResModel>(body, eventCode, [&](const ClearBetResModel& r) { router.ClearBetRes(r); });
        break;
    default:
        // The codes the client sends and the placeholders Mon, Fri and dfgdfg: nothing to do.
        break;
    }
}

} // namespace punto
