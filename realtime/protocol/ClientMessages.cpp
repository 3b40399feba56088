/*
 * Translates the client's operations between JSON text and typed messages, in both directions.
 * Incoming text first goes to the raiseEvent scanner; when that yields nothing, the text is
 * checked for depth, parsed into a tree, and its "op" selects the fields that are read and
 * checked. Outgoing messages are turned into a JSON body by type, and "op" and the optional "id"
 * are added at the end. The operation names and the words for enum values are written in both
 * directions, so a change on one side needs the same change on the other. Nothing is kept between
 * calls.
 */
#include "realtime/protocol/ClientMessages.h"

#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/FieldReader.h"
#include "realtime/protocol/RaiseEventScanner.h"

#include <climits>

namespace realtime::protocol {

namespace {

// The error text in checkName() spells this number out, so the two must change together.
constexpr std::size_t MaxNameLength = 128;
// The number is repeated in the error text of parseClientMessageTree().
constexpr int MaxNestingDepth = 32;

// Depends on a template parameter, so a static_assert on it fires only when its branch is
// instantiated, not whenever the template is read.
template <class> inline constexpr bool AlwaysFalse = false;

// The three ways to enter a room share the type EnterRoom, so the operation name has to come from
// the mode. The return after the switch serves values outside the enum.
const char* enterRoomOp(JoinMode mode)
{
    switch (mode) {
    case JoinMode::CreateOnly: return "createRoom";
    case JoinMode::JoinOnly: return "joinRoom";
    case JoinMode::JoinOrCreate: return "joinOrCreateRoom";
    }
    return "joinOrCreateRoom";
}

// Used in both directions: toJson() writes these words, and eventCachingNamed() finds a value by
// comparing with them.
const char* cachingName(EventCaching caching)
{
    switch (caching) {
    case EventCaching::DoNotCache: return "doNotCache";
    case EventCaching::AddToRoomCache: return "addToRoomCache";
    case EventCaching::RemoveFromRoomCache: return "removeFromRoomCache";
    }
    return "doNotCache";
}

// Used for writing only. readMessage() compares with its own copies of these words, so a new mode
// has to be added there too.
const char* matchmakingName(MatchmakingMode mode)
{
    switch (mode) {
    case MatchmakingMode::FillRoom: return "fillRoom";
    case MatchmakingMode::Serial: return "serial";
    case MatchmakingMode::Random: return "random";
    }
    return "fillRoom";
}

// Presence::Optional lets an empty name through but still applies the length limit: a size of 128
// passes, 129 fails.
void checkName(const FieldReader& reader, const char* key, const std::string& name, Presence presence)
{
    if (presence == Presence::Required && name.empty())
        reader.fail(key, "must not be empty");
    if (name.size() > MaxNameLength)
        reader.fail(key, "must be at most 128 characters");
}

// Accepts 1 to 64 ASCII letters, digits or underscores. The ranges are compared directly, so the
// result does not depend on the locale: "get_score2" passes, while "get-score" fails at the
// hyphen.
bool isRpcName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

TypedLobby readLobby(const FieldReader& reader, const std::string& op)
{
    const Json& lobby = reader.field("lobby");
    // A null lobby gives a default TypedLobby. Otherwise the second argument names the place in
    // the message, such as "joinRoom.lobby".
    if (lobby.is_null())
        return {};
    return typedLobbyFromJson(lobby, op + ".lobby");
}

// Shared by createRoom, joinRoom and joinOrCreateRoom, which carry the same fields. The mode
// decides whether the room name may be empty, and operationName() later turns it back into the
// operation name.
EnterRoom readEnterRoom(const FieldReader& reader, const std::string& op, JoinMode mode)
{
    EnterRoom message;
    message.mode = mode;
    reader.read("room", message.room);
    // Only a creation may leave the name to the server.
    checkName(reader, "room", message.room, mode == JoinMode::CreateOnly ? Presence::Optional : Presence::Required);
    // With null options the message keeps the defaults it was built with.
    if (const Json& options = reader.field("options"); !options.is_null())
        message.options = roomOptionsFromJson(options, op + ".options");
    message.lobby = readLobby(reader, op);
    reader.read("rejoinToken", message.rejoinToken);
    return message;
}

// Picks the message type by the operation name and fills it through the reader. Locals such as
// matchmaking or caching start with the word for the default, so the comparison that follows also
// handles a value that read() left alone. A new operation also needs a branch in operationName()
// and toJson().
ClientMessage readMessage(const std::string& op, const FieldReader& reader)
{
    if (op == "hello") {
        Hello message;
        reader.read("gameVersion", message.gameVersion, Presence::Required);
        // The field is asked for as Required, but checkName() gets Optional, so an empty version
        // passes this check and only the length is limited.
        checkName(reader, "gameVersion", message.gameVersion, Presence::Optional);
        reader.read("protocol", message.protocolVersion, 1, INT_MAX);
        return message;
    }
    if (op == "joinLobby") {
        JoinLobby message;
        message.lobby = readLobby(reader, op);
        return message;
    }
    if (op == "leaveLobby")
        return LeaveLobby{};
    if (op == "setPlayerProperties") {
        SetPlayerProperties message;
        reader.readObject("properties", message.properties, Presence::Required);
        return message;
    }
    if (op == "createRoom")
        return readEnterRoom(reader, op, JoinMode::CreateOnly);
    if (op == "joinRoom")
        return readEnterRoom(reader, op, JoinMode::JoinOnly);
    if (op == "joinOrCreateRoom")
        return readEnterRoom(reader, op, JoinMode::JoinOrCreate);
    if (op == "joinRandomRoom") {
        JoinRandomRoom message;
        message.lobby = readLobby(reader, op);
        reader.read("expectedMaxPlayers", message.expectedMaxPlayers, 0, 255);
        std::string matchmaking = "fillRoom";
        reader.read("matchmaking", matchmaking);
        if (matchmaking == "fillRoom")
            message.matchmaking = MatchmakingMode::FillRoom;
        else if (matchmaking == "serial")
            message.matchmaking = MatchmakingMode::Serial;
        else if (matchmaking == "random")
            message.matchmaking = MatchmakingMode::Random;
        else
            reader.fail("matchmaking", "must be \"fillRoom\", \"serial\" or \"random\"");
        reader.readObject("expectedProperties", message.expectedProperties);
        reader.read("sqlFilter", message.sqlFilter);
        return message;
    }
    if (op == "rejoinRoom") {
        RejoinRoom message;
        reader.read("room", message.room, Presence::Required);
        checkName(reader, "room", message.room, Presence::Required);
        reader.read("rejoinToken", message.rejoinToken);
        return message;
    }
    if (op == "leaveRoom") {
        LeaveRoom message;
        bool becomeInactive = false;
        reader.read("becomeInactive", becomeInactive);
        // On the wire the mode is a flag; toJson() writes it back as true only for BecomeInactive.
        message.mode = becomeInactive ? LeaveMode::BecomeInactive : LeaveMode::ForGood;
        return message;
    }
    if (op == "raiseEvent") {
        RaiseEvent message;
        // Read into an int so that the range is checked before the value is narrowed. Cast
        // directly, 256 would become event code 0.
        int code = 0;
        reader.read("code", code, 0, 255, Presence::Required);
        message.code = static_cast<std::uint8_t>(code);
        reader.readAny("content", message.content);
        bool reliable = true;
        reader.read("reliable", reliable);
        message.delivery = reliable ? Delivery::Reliable : Delivery::Unreliable;
        std::string caching = "doNotCache";
        reader.read("caching", caching);
        if (auto named = eventCachingNamed(caching))
            message.caching = *named;
        else
            reader.fail("caching", "must be \"doNotCache\", \"addToRoomCache\" or \"removeFromRoomCache\"");
        reader.read("encrypt", message.encrypt);
        // A list that is absent and a list that is empty are different: only a present one sets
        // targetActors. Zero is within the range because it stands for the room's plugin.
        if (reader.has("targetActors")) {
            std::vector<int> targets;
            reader.read("targetActors", targets, 0, INT_MAX);
            // 256 actors pass, 257 fail.
            if (targets.size() > 256)
                reader.fail("targetActors", "must name at most 256 actors");
            message.targetActors = std::move(targets);
        }
        // Read and checked even when targetActors is given, so a wrong word here is reported in
        // that case too.
        std::string receivers = "others";
        reader.read("receivers", receivers);
        if (auto named = receiversNamed(receivers))
            message.receivers = *named;
        else
            reader.fail("receivers", "must be \"others\" or \"all\"");
        return message;
    }
    if (op == "rpc") {
        RemoteCall message;
        reader.read("viewId", message.viewId, 0, INT_MAX, Presence::Required);
        reader.read("method", message.method, Presence::Required);
        checkName(reader, "method", message.method, Presence::Required);
        reader.readArray("args", message.args);
        std::string target = "all";
        reader.read("target", target);
        if (target == "all")
            message.target = RemoteCallTarget::All;
        else if (target == "others")
            message.target = RemoteCallTarget::Others;
        else
            reader.fail("target", "must be \"all\" or \"others\"");
        return message;
    }
    if (op == "setRoomProperties") {
        SetRoomProperties message;
        reader.readObject("properties", message.properties, Presence::Required);
        return message;
    }
    if (op == "webRpc") {
        WebRpc message;
        reader.read("name", message.name, Presence::Required);
        // Stricter than checkName(): it limits the characters as well, and the length to 64
        // instead of 128.
        if (!isRpcName(message.name))
            reader.fail("name", "must be 1 to 64 letters, digits or underscores");
        reader.readAny("parameters", message.parameters);
        return message;
    }
    if (op == "ping") {
        Ping message;
        reader.read("time", message.time, INT64_MIN, INT64_MAX);
        return message;
    }
    // Reached only when no branch above matched, since each of them returns.
    throw ProtocolError(ErrorCode::UnknownOperation, "unknown operation \"" + op + "\"");
}

// Deeply nested values would make later recursive walks (dump, compare) use an
// unbounded stack, so their depth is checked on the raw text before parsing.
bool nestsTooDeep(std::string_view text)
{
    // Brackets count only outside strings, so {"a":"[["} reaches depth 1, not 3. Surplus closing
    // brackets can take the depth below zero, but such text is not valid JSON and the parser turns
    // it down.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped character cannot end the string. In "\"" the backslash makes the scan
            // pass over the quote after it; in "\\" the second backslash uses up the escape, so
            // the next quote does end the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // The 32nd open level still passes; the 33rd opening bracket ends the scan.
            if (++depth > MaxNestingDepth)
                return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

} // namespace

// Goes through the values and compares with cachingName(), so the words stand in one place. The
// list here is written by hand: a value missing from it could be written but not read.
std::optional<EventCaching> eventCachingNamed(std::string_view name)
{
    for (EventCaching caching : { EventCaching::DoNotCache, EventCaching::AddToRoomCache, EventCaching::RemoveFromRoomCache })
        if (name == cachingName(caching))
            return caching;
    return std::nullopt;
}

// The match is exact, including case; any other word gives nullopt, and the caller decides how to
// report it.
std::optional<Receivers> receiversNamed(std::string_view name)
{
    if (name == "others")
        return Receivers::Others;
    if (name == "all")
        return Receivers::All;
    return std::nullopt;
}

// The views point to string literals, so they stay valid after the message is gone. A type added
// to ClientMessage without a branch here stops the build at the static_assert.
std::string_view operationName(const ClientMessage& message)
{
    return std::visit(
        [](const auto& m) -> std::string_view {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Hello>) return "hello";
            else if constexpr (std::is_same_v<T, JoinLobby>) return "joinLobby";
            else if constexpr (std::is_same_v<T, LeaveLobby>) return "leaveLobby";
            else if constexpr (std::is_same_v<T, SetPlayerProperties>) return "setPlayerProperties";
            else if constexpr (std::is_same_v<T, EnterRoom>) return enterRoomOp(m.mode);
            else if constexpr (std::is_same_v<T, JoinRandomRoom>) return "joinRandomRoom";
            else if constexpr (std::is_same_v<T, RejoinRoom>) return "rejoinRoom";
            else if constexpr (std::is_same_v<T, LeaveRoom>) return "leaveRoom";
            else if constexpr (std::is_same_v<T, RaiseEvent>) return "raiseEvent";
            else if constexpr (std::is_same_v<T, RemoteCall>) return "rpc";
            else if constexpr (std::is_same_v<T, SetRoomProperties>) return "setRoomProperties";
            else if constexpr (std::is_same_v<T, WebRpc>) return "webRpc";
            else if constexpr (std::is_same_v<T, Ping>) return "ping";
            else static_assert(AlwaysFalse<T>);
        },
        message);
}

// When the scanner yields an envelope, that result is returned and readMessage() never sees the
// text. A rule changed in the raiseEvent branch there therefore applies only to messages that take
// the tree path.
ClientEnvelope parseClientMessage(std::string_view text)
{
    if (auto event = scanRaiseEvent(text))
        return std::move(*event);
    return parseClientMessageTree(text);
}

// Takes the slower path for any operation. The checks build on each other: depth before parsing,
// an object before "op" is looked up, and "op" before the fields, because it names the fields to
// expect.
ClientEnvelope parseClientMessageTree(std::string_view text)
{
    if (nestsTooDeep(text))
        throw ProtocolError(ErrorCode::MalformedMessage, "the message nests deeper than 32 levels");
    // With exceptions off, a syntax error gives a discarded value, which the next check turns into
    // a ProtocolError like the other failures.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        throw ProtocolError(ErrorCode::MalformedMessage, "the message is not valid JSON");
    if (!json.is_object())
        throw ProtocolError(ErrorCode::MalformedMessage, "the message must be a JSON object");
    auto op = json.find("op");
    if (op == json.end() || !op->is_string())
        throw ProtocolError(ErrorCode::MalformedMessage, "the message has no string \"op\"");
    std::string opName = op->get<std::string>();
    FieldReader reader(json, opName);
    // LeaveLobby only fills the place until readMessage() supplies the real message below.
    ClientEnvelope envelope{std::nullopt, LeaveLobby{}};
    if (reader.has("id")) {
        // Read into 64 bits because the upper limit, 4294967295, does not fit a 32-bit int. After
        // the range check the cast loses nothing; unchecked, 4294967296 would become 0. Without an
        // "id" the envelope's id stays empty.
        std::int64_t id = 0;
        reader.read("id", id, 0, UINT32_MAX);
        envelope.id = static_cast<std::uint32_t>(id);
    }
    envelope.message = readMessage(opName, reader);
    return envelope;
}

// Each branch gives only the fields of its own type; "op" and "id" are added after the visit, in
// one place for all types. As in operationName(), a type without a branch does not compile.
Json toJson(const ClientMessage& message, std::optional<std::uint32_t> id)
{
    Json json = std::visit(
        [](const auto& m) -> Json {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Hello>)
                return {{"gameVersion", m.gameVersion}, {"protocol", m.protocolVersion}};
            else if constexpr (std::is_same_v<T, JoinLobby>)
                return {{"lobby", toJson(m.lobby)}};
            else if constexpr (std::is_same_v<T, LeaveLobby>)
                return Json::object();
            else if constexpr (std::is_same_v<T, SetPlayerProperties>)
                return {{"properties", m.properties}};
            else if constexpr (std::is_same_v<T, EnterRoom>) {
                Json body{{"room", m.room}, {"options", toJson(m.options)}, {"lobby", toJson(m.lobby)}};
                // Left out when empty, whereas RejoinRoom below writes its token in either case.
                if (!m.rejoinToken.empty())
                    body["rejoinToken"] = m.rejoinToken;
                return body;
            } else if constexpr (std::is_same_v<T, JoinRandomRoom>) {
                Json body{{"lobby", toJson(m.lobby)},
                          {"expectedMaxPlayers", m.expectedMaxPlayers},
                          {"matchmaking", matchmakingName(m.matchmaking)},
                          {"expectedProperties", m.expectedProperties}};
                // Written only when there is a filter, so most readers of the message see no empty
                // field.
                if (!m.sqlFilter.empty())
                    body["sqlFilter"] = m.sqlFilter;
                return body;
            } else if constexpr (std::is_same_v<T, RejoinRoom>)
                return {{"room", m.room}, {"rejoinToken", m.rejoinToken}};
            else if constexpr (std::is_same_v<T, LeaveRoom>)
                return {{"becomeInactive", m.mode == LeaveMode::BecomeInactive}};
            else if constexpr (std::is_same_v<T, RaiseEvent>) {
                Json body{{"code", m.code},
                          {"content", m.content},
                          {"reliable", m.delivery == Delivery::Reliable},
                          {"caching", cachingName(m.caching)},
                          {"encrypt", m.encrypt},
                          {"receivers", m.receivers == Receivers::All ? "all" : "others"}};
                // An unset list is left out rather than written as null or empty, because
                // readMessage() takes the presence of the key as a choice of exact targets.
                if (m.targetActors)
                    body["targetActors"] = *m.targetActors;
                return body;
            } else if constexpr (std::is_same_v<T, RemoteCall>)
                return {{"viewId", m.viewId},
                        {"method", m.method},
                        {"args", m.args},
                        {"target", m.target == RemoteCallTarget::All ? "all" : "others"}};
            else if constexpr (std::is_same_v<T, SetRoomProperties>)
                return {{"properties", m.properties}};
            else if constexpr (std::is_same_v<T, WebRpc>)
                return {{"name", m.name}, {"parameters", m.parameters}};
            else if constexpr (std::is_same_v<T, Ping>)
                return {{"time", m.time}};
            else
                static_assert(AlwaysFalse<T>);
        },
        message);
    json["op"] = std::string(operationName(message));
    // Asks whether there is an id, not whether it is non-zero, so id 0 is written as well.
    if (id)
        json["id"] = *id;
    return json;
}

// dump() without arguments gives compact text on one line. It throws if a string in the message is
// not valid UTF-8, so content from outside has to be checked before it gets here.
std::string serialize(const ClientMessage& message, std::optional<std::uint32_t> id)
{
    return toJson(message, id).dump();
}

} // namespace realtime::protocol
