#pragma once

#include "client/foundation/Result.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/EmojiSendModel.h"
#include "client/net/records/LevelArrive.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace punto::table {

// The requests a client raises to the table, decoded strictly from the event content: the
// content must be a text (as the game sends it) holding one JSON object of the request's
// shape, no larger than MaxRequestBytes. The user ids a body names are claims only: the
// table compares them with the user the service vouches for.
enum class RequestKind {
    GameInit,
    Leave,
    Bet,
    RebetPlayer,
    RebetBanker,
    ClearBet,
    Ranking,
    Emoji,
    Profile,
    CollectLevel,
    Chat,
};

struct UserRequest {
    RequestKind kind;
    std::string userId;
};
struct BetRequest {
    BetModel bet;
};
struct EmojiRequest {
    EmojiSendModel emoji;
};
struct ProfileRequest {
    std::string myId;
    std::string playerId;
};
struct CollectRequest {
    LevelArrive level;
};
// Table chat travels as a remote call between clients; the request is read and dropped.
struct ChatRequest {};

using TableRequest = std::variant<UserRequest, BetRequest, EmojiRequest, ProfileRequest, CollectRequest, ChatRequest>;

constexpr std::size_t MaxRequestBytes = 4096;

RequestKind kindOf(const TableRequest& request);

// An error names the event and what is wrong with it; an unknown code is an error too.
Result<TableRequest> decodeTableRequest(std::uint8_t code, const nlohmann::json& content);
Result<TableRequest> decodeTableRequest(std::uint8_t code, const nlohmann::ordered_json& content);

} // namespace punto::table
