#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/NullableText.h"
#include "client/foundation/RecordJson.h"
#include "client/net/records/GameEventRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace punto {

// The table's one channel of game events with the room's server plugin.
//
// Sending: every request of the table screen is raised as a numbered event whose content is
// the JSON text of its body, addressed to actor number 0 only. No player has that number, so
// the room's plugin is the one receiver; the other players hear of a request only through
// what the plugin answers. Requests go unreliably and uncached: the plugin answers each one
// with its own event, and a request lost with a backed-up connection is repeated by the
// player rather than replayed late.
//
// Receiving: every event of the room arrives at EventResponse (attached to the realtime
// connection manager on the first frame), is logged, decoded into the record its code names
// (GameEventDecoder) and handed to GameController. A body that does not read ends the handling
// of that one event with a log line; nothing it carries can escape into the frame loop.
class EventController : public engine::Component {
public:
    // The live channel; set on creation, empty once it is disabled.
    static inline engine::Ref<EventController> Instance;

    // Raised with every request of the table as it leaves, before the send and whether or not
    // a connection takes it: what the table asked for, seen without a server (tests, logs).
    engine::Event<GameEvent, const Json&> requestRaised;

    // ---- Requests ----
    void InitGame();
    void GameLeaveRequest();
    void MakeBet(const BetModel& data);
    void ReBetPlayer();
    void ReBetBanker();
    void ClearBet();
    // FromUserPos is the own seat at the server and Emoji the picture name; ToUserId stays unset.
    void emojiRequest(const EmojiSendModel& data);
    // Asks for the profile of the player whose account id is given.
    void profileRequest(const NullableText& playerUserId);
    void collectBonus(const LevelArrive& level);
    void GetTopRank();
    // Table chat travels by the remote call of the chat panel; this event has no caller but
    // is kept for the plugin that still understands it.
    void chatRequest(const ChatMessageModel& data);

    // The GameEvent member's name for a code, or none for a code that has no member.
    static NullableText GetEventName(std::int32_t code);

    // The common send: the JSON text of `data` as the content of event `eventCode`,
    // unreliable, not cached, encrypted, to actor 0. Nothing comes back from it; answers
    // arrive as events of their own.
    void RaiseEvent(GameEvent eventCode, const Json& data);
    template<typename Record>
    void RaiseEvent(GameEvent eventCode, const Record& data)
    {
        RaiseEvent(eventCode, toJson(data, JsonStyle::everyMember()));
    }

    // The receiver of every game event of the room.
    void EventResponse(std::uint8_t eventCode, const nlohmann::json& content, std::int32_t senderId);

    void onCreate() override;
    void onStart() override;
    void onDisable() override;

private:
    // The log line every request writes, then the send.
    void request(GameEvent eventCode, const Json& body);
    // {"UserId": <the signed-in user's id>}, the body of the requests about the user alone.
    static Json userBody();
    void dispatch(std::uint8_t eventCode, const nlohmann::json& content);
    void leaveRoomKeepingSlot();

    bool attached_ = false;
};

} // namespace punto
