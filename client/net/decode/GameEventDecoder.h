#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/Result.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/GameEventRecords.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace punto {

// What the body of one incoming game event reads as.
//
// std::monostate stands for an event whose body is not read: GAME_REFRESH, RESET_DATA and
// GAME_LEAVE_RESPONSE, the codes the client only sends, the three ignored placeholders and
// codes without a GameEvent member. A code names exactly one alternative, so two codes that
// carry the same record (BEAD_RESPONSE and NEW_USER_BEADPLATE) share it.
using GameEventBody = std::variant<std::monostate,
    TableInfo,                          // TABLE_INFO
    MsgModel,                           // FLASH_MESSAGE
    std::vector<PlayerData>,            // PLAYER_DATA
    HandIdModel,                        // HAND_ID
    BlankCardModel,                     // BLANK_CARD
    PlayerCardListModel,                // NEW_CARD
    std::vector<BetModel>,              // UPDATE_PLAYER_SCORE
    CardCountModel,                     // CARD_COUNT
    WiningList,                         // WINNER
    std::vector<LevelArrive>,           // PLAYER_RANK
    PairWins,                           // PAIR_WIN_LIST
    PlayerData,                         // TABLE_LEAVE_RESPONSE
    ChatMessageModel,                   // CHAT_RESPONSE
    BetModel,                           // BET_RESPONSE
    std::vector<WinnerHighLight>,       // WINNER_HIGHLIGHT
    std::optional<NewUserGameData>,     // NEW_USER_GAME_UPDATE ("null" reads as none)
    EmojiSendModel,                     // EMOJI_RESPONSE
    std::vector<RankingModel>,          // RANKING_RESPONSE
    BeadPlateDataModel,                 // BEAD_RESPONSE, NEW_USER_BEADPLATE
    ProfileTablePlayer,                 // PLAYER_PROFILE_RESPONSE
    LevelArrive,                        // COLLECT_LEVEL_RESPONSE
    BetCoinList,                        // BET_COINS_LIST
    ClearBetResModel>;                  // CLEAR_BET_RESPONSE

// The pure part of receiving a game event: from a code and a content to the record the code
// names, or the reason it does not read. No network, no scene and no logging here, so that
// the router can be fed by any transport and the decoding can be fuzzed on its own.
//
// Nothing throws: contents come from the room's server plugin, and a malformed one must end
// as a log line of the caller, never as an exception in the frame loop.
class GameEventDecoder {
public:
    // The GameEvent member's name for a code, or none for a code that has no member.
    static std::optional<std::string_view> eventName(std::uint8_t code);

    // Whether the body of this code is read at all (false for the events handled without
    // their body, the codes the client sends, the ignored placeholders and unknown codes).
    static bool readsBody(std::uint8_t code);

    // Reads a content as the realtime service delivers it. The content must be a JSON text
    // (a JSON string holding the body); any other JSON value is an error for the codes whose
    // body is read.
    static Result<GameEventBody> decode(std::uint8_t code, const nlohmann::json& content);

    // Reads a body given as text.
    static Result<GameEventBody> decodeText(std::uint8_t code, std::string_view body);

    // The content as text for the log: the text itself, or the JSON of a non-text content.
    static std::string contentText(const nlohmann::json& content);
};

} // namespace punto
