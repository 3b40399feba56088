/*
 * Turns an event code and its JSON content into the one record type that the code selects.
 * decode() first asks readsBody(), then insists on a text content and hands it to decodeText(),
 * whose switch picks the record reader. Codes without a body to read succeed with std::monostate,
 * while an unreadable body comes back as a failed Result with its reason. contentText() stands
 * apart from this path and renders a content for the log. No state is kept between calls.
 */
#include "client/net/decode/GameEventDecoder.h"

#include "client/foundation/EnumNames.h"
#include "client/foundation/RecordJson.h"
#include "client/scoreboard/records/BeadPlateData.h"

#include <algorithm>
#include <utility>

namespace punto {

namespace {

using Body = Result<GameEventBody>;

// Reads the body as T and wraps it; a read error keeps its message, which names the record
// and the member ("BetModel.Pos: expected an integer, got string").
template<typename T>
Body read(std::string_view body)
{
    auto record = fromJsonText<T>(body);
    if (!record)
        return Body::failure(record.error());
    // The alternative is named by type, so T must occur exactly once in GameEventBody or this does
    // not compile.
    return Body::success(GameEventBody(std::in_place_type<T>, std::move(record).value()));
}

// The road events carry their road state inside BeadPlateData; the table draws that state,
// so a body without one has nothing to show and ends like any unreadable body.
Body readRoads(std::string_view body)
{
    auto record = fromJsonText<BeadPlateData>(body);
    if (!record)
        return Body::failure(record.error());
    if (!record.value().BeadPlateDataModel)
        return Body::failure("BeadPlateData.BeadPlateDataModel: missing, so there is no road state to show");
    // Only the inner state is moved out; the BeadPlateData around it is a local and is dropped.
    return Body::success(GameEventBody(std::in_place_type<BeadPlateDataModel>, std::move(*record.value().BeadPlateDataModel)));
}

// How deep a JSON value nests, counted without recursion and stopping once past `limit`:
// writing a value out recurses once per level, so only shallow values are written whole.
std::size_t depthUpTo(const nlohmann::json& value, std::size_t limit)
{
    // An explicit stack of node and depth, with the value itself at depth 1. A scalar or an empty
    // list gives 1, and [[7]] gives 3. The pointers refer into `value`, which stays unchanged
    // during the walk.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending { { &value, 1 } };
    std::size_t deepest = 0;
    while (!pending.empty()) {
        // Copied by value, because pop_back() destroys the element that a reference would name.
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Children are one level deeper than their parent, so the result never exceeds limit + 1:
        // 100 nested lists with a limit of 64 return 65.
        if (deepest > limit)
            break;
        if (node->is_structured()) {
            for (const auto& child : *node)
                pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

constexpr std::size_t LoggedDepthLimit = 64;

} // namespace

std::optional<std::string_view> GameEventDecoder::eventName(std::uint8_t code)
{
    auto member = enumFromNumber<GameEvent>(code);
    if (!member)
        return std::nullopt;
    return enumName(*member);
}

bool GameEventDecoder::readsBody(std::uint8_t code)
{
    auto member = enumFromNumber<GameEvent>(code);
    if (!member)
        return false;
    // These cases must match those of decodeText(). A code listed only here would decode to
    // std::monostate as a success, and one listed only there would never reach its reader.
    switch (*member) {
    case GameEvent::TABLE_INFO:
    case GameEvent::FLASH_MESSAGE:
    case GameEvent::PLAYER_DATA:
    case GameEvent::HAND_ID:
    case GameEvent::BLANK_CARD:
    case GameEvent::NEW_CARD:
    case GameEvent::UPDATE_PLAYER_SCORE:
    case GameEvent::CARD_COUNT:
    case GameEvent::WINNER:
    case GameEvent::PLAYER_RANK:
    case GameEvent::PAIR_WIN_LIST:
    case GameEvent::TABLE_LEAVE_RESPONSE:
    case GameEvent::CHAT_RESPONSE:
    case GameEvent::BET_RESPONSE:
    case GameEvent::WINNER_HIGHLIGHT:
    case GameEvent::NEW_USER_GAME_UPDATE:
    case GameEvent::EMOJI_RESPONSE:
    case GameEvent::RANKING_RESPONSE:
    case GameEvent::BEAD_RESPONSE:
    case GameEvent::NEW_USER_BEADPLATE:
    case GameEvent::PLAYER_PROFILE_RESPONSE:
    case GameEvent::COLLECT_LEVEL_RESPONSE:
    case GameEvent::BET_COINS_LIST:
    case GameEvent::CLEAR_BET_RESPONSE:
        return true;
    default:
        return false;
    }
}

Result<GameEventBody> GameEventDecoder::decode(std::uint8_t code, const nlohmann::json& content)
{
    // Asked before the content is looked at, so RESET_DATA with a null or an object as content
    // still succeeds.
    if (!readsBody(code))
        return Body::success(GameEventBody {});
    if (!content.is_string())
        return Body::failure(std::string("the content is not a text but ") + content.type_name());
    // get_ref avoids copying the text; the view is valid as long as `content` is.
    return decodeText(code, content.get_ref<const std::string&>());
}

Result<GameEventBody> GameEventDecoder::decodeText(std::uint8_t code, std::string_view body)
{
    auto member = enumFromNumber<GameEvent>(code);
    // Checked again because callers may come here without decode(). The test of `member` comes
    // first and also protects the dereference below.
    if (!member || !readsBody(code))
        return Body::success(GameEventBody {});
    switch (*member) {
    case GameEvent::TABLE_INFO: return read<TableInfo>(body);
    case GameEvent::FLASH_MESSAGE: return read<MsgModel>(body);
    case GameEvent::PLAYER_DATA: return read<std::vector<PlayerData>>(body);
    case GameEvent::HAND_ID: return read<HandIdModel>(body);
    case GameEvent::BLANK_CARD: return read<BlankCardModel>(body);
    case GameEvent::NEW_CARD: return read<PlayerCardListModel>(body);
    case GameEvent::UPDATE_PLAYER_SCORE: return read<std::vector<BetModel>>(body);
    case GameEvent::CARD_COUNT: return read<CardCountModel>(body);
    case GameEvent::WINNER: return read<WiningList>(body);
    case GameEvent::PLAYER_RANK: return read<std::vector<LevelArrive>>(body);
    case GameEvent::PAIR_WIN_LIST: return read<PairWins>(body);
    case GameEvent::TABLE_LEAVE_RESPONSE: return read<PlayerData>(body);
    case GameEvent::CHAT_RESPONSE: return read<ChatMessageModel>(body);
    case GameEvent::BET_RESPONSE: return read<BetModel>(body);
    case GameEvent::WINNER_HIGHLIGHT: return read<std::vector<WinnerHighLight>>(body);
    // A body of "null" gives this alternative holding an empty optional, which is not the same as
    // std::monostate.
    case GameEvent::NEW_USER_GAME_UPDATE: return read<std::optional<NewUserGameData>>(body);
    case GameEvent::EMOJI_RESPONSE: return read<EmojiSendModel>(body);
    case GameEvent::RANKING_RESPONSE: return read<std::vector<RankingModel>>(body);
    case GameEvent::BEAD_RESPONSE:
    case GameEvent::NEW_USER_BEADPLATE: return readRoads(body);
    case GameEvent::PLAYER_PROFILE_RESPONSE: return read<ProfileTablePlayer>(body);
    case GameEvent::COLLECT_LEVEL_RESPONSE: return read<LevelArrive>(body);
    case GameEvent::BET_COINS_LIST: return read<BetCoinList>(body);
    case GameEvent::CLEAR_BET_RESPONSE: return read<ClearBetResModel>(body);
    default: return Body::success(GameEventBody {});
    }
}

std::string GameEventDecoder::contentText(const nlohmann::json& content)
{
    if (content.is_string())
        return content.get<std::string>();
    // Tested before dump(), which recurses. Depth 64 is still written whole; depth 65 gives only
    // the short description.
    if (depthUpTo(content, LoggedDepthLimit) > LoggedDepthLimit)
        return std::string("(a JSON ") + content.type_name() + " nested more than "
            + std::to_string(LoggedDepthLimit) + " levels deep)";
    // Compact, on one line. The replace handler puts U+FFFD in place of invalid UTF-8, where the
    // default handler would throw.
    return content.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace punto
