/*
 * Turns an event code and its JSON content into one typed TableRequest, or into an error text that
 * names the event. The code is screened first, then the content is checked and parsed into an
 * object, and a switch on the code picks the shape to decode. Failures travel back as Result
 * values, and nothing is remembered from one call to the next. The ids found in a body are passed
 * on as read, without being compared with the sender.
 */
#include "server/table/TableRequests.h"

#include "client/foundation/Constants.h"
#include "client/foundation/RecordJson.h"

#include <optional>
#include <string_view>

namespace punto::table {

namespace {

using Code = Constants::EventCode::GameEvent;

// Lets through just the codes a client may raise; other values come back empty. A code added here
// without its own case in decodeTableRequest lands in the default branch there, and userKind would
// report it as Ranking.
std::optional<Code> codeOf(std::uint8_t code)
{
    switch (static_cast<Code>(code)) {
    case Code::GAME_INIT:
    case Code::GAME_LEAVE_REQUEST:
    case Code::CHAT_REQUEST:
    case Code::REBET_PLAYER:
    case Code::PLAYER_BET:
    case Code::REBET_BANKER:
    case Code::GET_RANKING_REQUEST:
    case Code::EMOJI_SEND:
    case Code::PLAYER_PROFILE_REQUEST:
    case Code::COLLECT_LEVEL:
    case Code::CLEAR_BET:
        return static_cast<Code>(code);
    default:
        return std::nullopt;
    }
}

// The body's object, or why there is none.
Result<Json> bodyObject(const nlohmann::json& content, std::string_view what)
{
    if (!content.is_string())
        return Result<Json>::failure(std::string(what) + ": the content is not a text");
    const auto& text = content.get_ref<const std::string&>();
    // Measured before parsing, so an oversized text costs no parse. The limit counts bytes, not
    // characters, and is inclusive: 4096 bytes pass, 4097 are refused.
    if (text.size() > MaxRequestBytes)
        return Result<Json>::failure(std::string(what) + ": the body has " + std::to_string(text.size())
                                     + " bytes, more than " + std::to_string(MaxRequestBytes));
    auto parsed = fromJsonText<Json>(text);
    if (!parsed)
        return Result<Json>::failure(std::string(what) + ": " + parsed.error());
    // Valid JSON need not be an object: [1] parses but stops here, because the decoders look
    // members up by key.
    if (!parsed.value().is_object())
        return Result<Json>::failure(std::string(what) + ": the body is not a JSON object");
    return parsed;
}

// A member that must be there and be a text.
Result<std::string> requiredText(const Json& body, std::string_view key, std::string_view what)
{
    auto it = body.find(std::string(key));
    // The type test must come before get, which throws on a value that is not a string. An empty
    // text is accepted.
    if (it == body.end() || !it->is_string())
        return Result<std::string>::failure(std::string(what) + ": \"" + std::string(key) + "\" must be a text");
    return Result<std::string>::success(it->get<std::string>());
}

// Stops at the first absent key in the order listed and writes it to missing, which stays
// untouched when the answer is true.
bool hasAll(const Json& body, std::initializer_list<std::string_view> keys, std::string& missing)
{
    for (std::string_view key : keys)
        if (!body.contains(std::string(key))) {
            missing = key;
            return false;
        }
    return true;
}

// Tests presence on the raw object before decoding, so an absent key is reported by name. Presence
// is all that is tested: {"Emoji": null} gets past hasAll, which is why the callers look at the
// decoded value again.
template <typename Record>
Result<Record> record(const Json& body, std::initializer_list<std::string_view> required, std::string_view what)
{
    std::string missing;
    if (!hasAll(body, required, missing))
        return Result<Record>::failure(std::string(what) + ": \"" + missing + "\" is missing");
    auto decoded = fromJson<Record>(body);
    if (!decoded)
        return Result<Record>::failure(std::string(what) + ": " + decoded.error());
    return decoded;
}

// The caller names Request and the compiler deduces Record. An error passes through unchanged; a
// value is moved into the single member of Request.
template <typename Request, typename Record>
Result<TableRequest> wrap(Result<Record> decoded)
{
    if (!decoded)
        return Result<TableRequest>::failure(decoded.error());
    return Result<TableRequest>::success(Request{std::move(decoded).value()});
}

// Meant for codes that reach the default branch of decodeTableRequest. Of those,
// GET_RANKING_REQUEST is the one without a case here, so default stands for it.
RequestKind userKind(Code code)
{
    switch (code) {
    case Code::GAME_INIT: return RequestKind::GameInit;
    case Code::GAME_LEAVE_REQUEST: return RequestKind::Leave;
    case Code::REBET_PLAYER: return RequestKind::RebetPlayer;
    case Code::REBET_BANKER: return RequestKind::RebetBanker;
    case Code::CLEAR_BET: return RequestKind::ClearBet;
    default: return RequestKind::Ranking;
    }
}

} // namespace

// UserRequest carries its kind because six codes share that shape; for the others the type alone
// decides. std::visit needs an overload for each alternative, so a new one in TableRequest does
// not compile until it is given a kind.
RequestKind kindOf(const TableRequest& request)
{
    struct Visitor {
        RequestKind operator()(const UserRequest& r) const { return r.kind; }
        RequestKind operator()(const BetRequest&) const { return RequestKind::Bet; }
        RequestKind operator()(const EmojiRequest&) const { return RequestKind::Emoji; }
        RequestKind operator()(const ProfileRequest&) const { return RequestKind::Profile; }
        RequestKind operator()(const CollectRequest&) const { return RequestKind::CollectLevel; }
        RequestKind operator()(const ChatRequest&) const { return RequestKind::Chat; }
    };
    return std::visit(Visitor{}, request);
}

Result<TableRequest> decodeTableRequest(std::uint8_t code, const nlohmann::json& content)
{
    auto known = codeOf(code);
    if (!known)
        return Result<TableRequest>::failure("event " + std::to_string(code) + " is no request of the table");
    // Built once and handed to the helpers, so that errors from here on begin with the event's
    // name and number.
    std::string what = std::string(enumName(*known)) + " (" + std::to_string(code) + ")";
    auto body = bodyObject(content, what);
    if (!body)
        return Result<TableRequest>::failure(body.error());
    const Json& object = body.value();

    switch (*known) {
    case Code::PLAYER_BET: {
        auto bet = record<BetModel>(object, {"UserId", "BetType", "BetAmount", "BetOn"}, what);
        // Runs only on a successful decode; a failed one keeps its own error and leaves through
        // wrap.
        if (bet && !bet.value().UserId.has_value())
            return Result<TableRequest>::failure(what + ": \"UserId\" must be a text");
        return wrap<BetRequest>(std::move(bet));
    }
    case Code::EMOJI_SEND: {
        auto emoji = record<EmojiSendModel>(object, {"Emoji"}, what);
        if (emoji && !emoji.value().Emoji.has_value())
            return Result<TableRequest>::failure(what + ": \"Emoji\" must be a text");
        return wrap<EmojiRequest>(std::move(emoji));
    }
    case Code::COLLECT_LEVEL: {
        auto level = record<LevelArrive>(object, {"LevelId"}, what);
        // The key can be present and still hold no text, which the presence test in record does
        // not notice.
        if (level && level.value().LevelId.text().empty())
            return Result<TableRequest>::failure(what + ": \"LevelId\" is empty");
        return wrap<CollectRequest>(std::move(level));
    }
    case Code::PLAYER_PROFILE_REQUEST: {
        auto myId = requiredText(object, "MyId", what);
        auto playerId = requiredText(object, "PId", what);
        if (!myId)
            return Result<TableRequest>::failure(myId.error());
        if (!playerId)
            return Result<TableRequest>::failure(playerId.error());
        return Result<TableRequest>::success(ProfileRequest{myId.value(), playerId.value()});
    }
    // The body has already had to be a JSON object within the size limit, but its members are not
    // looked at.
    case Code::CHAT_REQUEST:
        return Result<TableRequest>::success(ChatRequest{});
    // The remaining codes need nothing but a UserId, so they share one shape and differ in kind.
    default: {
        auto userId = requiredText(object, "UserId", what);
        if (!userId)
            return Result<TableRequest>::failure(userId.error());
        return Result<TableRequest>::success(UserRequest{userKind(*known), userId.value()});
    }
    }
}

// Copies the content into a plain json value, whose exact type selects the other overload instead
// of calling this one again.
Result<TableRequest> decodeTableRequest(std::uint8_t code, const nlohmann::ordered_json& content)
{
    return decodeTableRequest(code, nlohmann::json(content));
}

} // namespace punto::table
