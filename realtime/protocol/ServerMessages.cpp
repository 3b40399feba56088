/*
 * Translates server messages between the ServerMessage variant and JSON text, in both directions.
 * Outgoing, serialize calls toJson, which writes the fields of the held alternative and then adds
 * the "op" from operationName and the "id" if one is given. Incoming, parseServerMessage checks
 * the outer object, takes op and id, and lets readMessage pick the alternative and read its fields
 * through a FieldReader. Op strings and field keys are spelled separately for writing and for
 * reading, so a change on one side has to be repeated on the other.
 */
#include "realtime/protocol/ServerMessages.h"

#include "realtime/protocol/FieldReader.h"

#include <climits>

namespace realtime::protocol {

namespace {

// Depends on its type parameter, so a static_assert on it fires only when the branch that holds it
// is instantiated.
template <class> inline constexpr bool AlwaysFalse = false;

// Matches exactly, case included, so "Master" is refused. Nothing is returned after the last
// branch, which relies on fail not returning.
ServerKind serverKindFromName(const FieldReader& reader, const char* key)
{
    std::string name = "none";
    reader.read(key, name);
    if (name == "master")
        return ServerKind::Master;
    if (name == "game")
        return ServerKind::Game;
    if (name == "none")
        return ServerKind::None;
    reader.fail(key, "must be \"master\", \"game\" or \"none\"");
}

// Accepts a number from 0 to INT_MAX and casts it without looking for a matching enumerator, so
// callers may receive an ErrorCode that has no name.
ErrorCode readCode(const FieldReader& reader, const char* key)
{
    int code = 0;
    reader.read(key, code, 0, INT_MAX);
    return static_cast<ErrorCode>(code);
}

// The braces become a JSON object because the inner lists are pairs that start with a string; an
// element of another shape would turn the whole list into an array.
Json toJson(const ActorState& actor)
{
    return {{"actor", actor.actor}, {"properties", actor.properties}, {"inactive", actor.inactive}};
}

// The actor number is the one field that must be present. 0 passes here, while joinedRoom and
// actorLeft demand at least 1 for their own actor field.
ActorState actorFromJson(const Json& json, const std::string& what)
{
    FieldReader reader(json, what);
    ActorState actor;
    reader.read("actor", actor.actor, 0, INT_MAX, Presence::Required);
    reader.readObject("properties", actor.properties);
    reader.read("inactive", actor.inactive);
    return actor;
}

TypedLobby readLobby(const FieldReader& reader, const std::string& what)
{
    const Json& lobby = reader.field("lobby");
    // Null yields the default lobby without a call to typedLobbyFromJson; another value is parsed
    // there under a label such as "joinedRoom.lobby".
    return lobby.is_null() ? TypedLobby{} : typedLobbyFromJson(lobby, what + ".lobby");
}

// Compares the op with the known names in turn, fills the matching struct and lets the return
// convert it to the variant. The structs start from their defaults in the header, and only reads
// marked Presence::Required insist on the field. The keys must agree with those toJson writes.
ServerMessage readMessage(const std::string& op, const FieldReader& reader)
{
    if (op == "welcome") {
        Welcome message;
        reader.read("protocol", message.protocolVersion, 1, INT_MAX);
        reader.read("connectionId", message.connectionId);
        message.serverKind = serverKindFromName(reader, "serverKind");
        return message;
    }
    if (op == "error") {
        ErrorNotice message;
        message.code = readCode(reader, "code");
        reader.read("message", message.message);
        reader.read("requestOp", message.requestOp);
        return message;
    }
    if (op == "joinedLobby")
        return JoinedLobby{readLobby(reader, op)};
    if (op == "leftLobby")
        return LeftLobby{readLobby(reader, op)};
    if (op == "joinedRoom") {
        JoinedRoom message;
        reader.read("room", message.room, Presence::Required);
        reader.read("actor", message.actor, 1, INT_MAX, Presence::Required);
        reader.read("created", message.created);
        reader.read("rejoined", message.rejoined);
        reader.read("rejoinToken", message.rejoinToken);
        // Starts as an empty array, so the loop does nothing when no actors are read. The label
        // "joinedRoom.actors[]" is the same for all elements and carries no index.
        Json actors = Json::array();
        reader.readArray("actors", actors);
        for (const Json& actor : actors)
            message.actors.push_back(actorFromJson(actor, op + ".actors[]"));
        reader.readObject("roomProperties", message.roomProperties);
        reader.read("maxPlayers", message.maxPlayers, 0, 255);
        reader.read("isOpen", message.isOpen);
        reader.read("isVisible", message.isVisible);
        // The range starts at -1 because that value keeps a slot as long as the room lives;
        // emptyRoomTtl has no such value and starts at 0.
        reader.read("playerTtl", message.playerTtl, -1, INT_MAX);
        reader.read("emptyRoomTtl", message.emptyRoomTtl, 0, INT_MAX);
        message.lobby = readLobby(reader, op);
        reader.read("plugins", message.plugins);
        message.serverKind = serverKindFromName(reader, "serverKind");
        return message;
    }
    if (op == "joinRoomFailed" || op == "joinRandomFailed") {
        JoinFailed message;
        // Two ops share this struct, and kind records which one arrived. operationName needs it to
        // give the same op back, as toJson writes no field for it.
        message.kind = op == "joinRandomFailed" ? JoinFailureKind::Random : JoinFailureKind::Room;
        message.code = readCode(reader, "code");
        reader.read("message", message.message);
        return message;
    }
    if (op == "leftRoom") {
        LeftRoom message;
        reader.read("room", message.room);
        message.serverKind = serverKindFromName(reader, "serverKind");
        return message;
    }
    if (op == "actorJoined") {
        ActorJoined message;
        // Anything but an object is replaced by an empty one, so a bad value is caught by the
        // required number in actorFromJson.
        message.actor = actorFromJson(reader.field("actor").is_object() ? reader.field("actor") : Json::object(),
                                      op + ".actor");
        reader.read("rejoined", message.rejoined);
        return message;
    }
    if (op == "actorLeft") {
        ActorLeft message;
        reader.read("actor", message.actor, 1, INT_MAX, Presence::Required);
        reader.read("inactive", message.inactive);
        return message;
    }
    if (op == "event") {
        EventNotice message;
        // Read into an int so that the range check sees the whole number: 256 is refused, where a
        // bare cast to a byte would make it 0.
        int code = 0;
        reader.read("code", code, 0, 255, Presence::Required);
        message.code = static_cast<std::uint8_t>(code);
        reader.readAny("content", message.content);
        reader.read("sender", message.sender, 0, INT_MAX);
        return message;
    }
    if (op == "rpcCall") {
        RemoteCallNotice message;
        reader.read("sender", message.sender, 0, INT_MAX);
        reader.read("viewId", message.viewId, 0, INT_MAX);
        reader.read("method", message.method, Presence::Required);
        reader.readArray("args", message.args);
        return message;
    }
    if (op == "playerPropertiesChanged") {
        PlayerPropertiesChanged message;
        reader.read("actor", message.actor, 0, INT_MAX);
        reader.readObject("properties", message.properties);
        return message;
    }
    if (op == "roomPropertiesChanged") {
        RoomPropertiesChanged message;
        reader.read("sender", message.sender, 0, INT_MAX);
        reader.readObject("properties", message.properties);
        return message;
    }
    if (op == "webRpcResponse") {
        WebRpcResponse message;
        reader.read("name", message.name);
        message.returnCode = readCode(reader, "returnCode");
        reader.read("message", message.message);
        reader.readObject("parameters", message.parameters);
        return message;
    }
    if (op == "pong") {
        Pong message;
        reader.read("time", message.time, INT64_MIN, INT64_MAX);
        reader.read("serverTime", message.serverTime, INT64_MIN, INT64_MAX);
        return message;
    }
    // An unknown op is an error, not a message to skip: parseServerMessage passes the exception on
    // and returns no envelope, even if the id was valid.
    throw ProtocolError(ErrorCode::UnknownOperation, "unknown message \"" + op + "\"");
}

} // namespace

// These are the names serverKindFromName accepts, so the two functions have to change together.
const char* serverKindName(ServerKind kind)
{
    switch (kind) {
    case ServerKind::None: return "none";
    case ServerKind::Master: return "master";
    case ServerKind::Game: return "game";
    }
    // Reached only by a value outside the enumerators, since the switch covers all three.
    return "none";
}

// Returns a view of a string literal, so it stays valid after the message is gone. The type
// selects the branch at compile time; JoinFailed alone also looks at a value. An alternative added
// to ServerMessage without a branch here stops the build at the static_assert.
std::string_view operationName(const ServerMessage& message)
{
    return std::visit(
        [](const auto& m) -> std::string_view {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) return "welcome";
            else if constexpr (std::is_same_v<T, ErrorNotice>) return "error";
            else if constexpr (std::is_same_v<T, JoinedLobby>) return "joinedLobby";
            else if constexpr (std::is_same_v<T, LeftLobby>) return "leftLobby";
            else if constexpr (std::is_same_v<T, JoinedRoom>) return "joinedRoom";
            else if constexpr (std::is_same_v<T, JoinFailed>)
                return m.kind == JoinFailureKind::Random ? "joinRandomFailed" : "joinRoomFailed";
            else if constexpr (std::is_same_v<T, LeftRoom>) return "leftRoom";
            else if constexpr (std::is_same_v<T, ActorJoined>) return "actorJoined";
            else if constexpr (std::is_same_v<T, ActorLeft>) return "actorLeft";
            else if constexpr (std::is_same_v<T, EventNotice>) return "event";
            else if constexpr (std::is_same_v<T, RemoteCallNotice>) return "rpcCall";
            else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) return "playerPropertiesChanged";
            else if constexpr (std::is_same_v<T, RoomPropertiesChanged>) return "roomPropertiesChanged";
            else if constexpr (std::is_same_v<T, WebRpcResponse>) return "webRpcResponse";
            else if constexpr (std::is_same_v<T, Pong>) return "pong";
            else static_assert(AlwaysFalse<T>);
        },
        message);
}

// Puts "op" and "id" beside the message's own fields, not around them, so no alternative may use
// those two keys itself. A Pong with id 7 becomes one object with time, serverTime, op "pong" and
// id 7.
Json toJson(const ServerMessage& message, std::optional<std::uint32_t> id)
{
    // The lambda has to declare its return type: several branches return braced lists, from which
    // none can be deduced, and std::visit needs one type for all alternatives.
    Json json = std::visit(
        [](const auto& m) -> Json {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>)
                return {{"protocol", m.protocolVersion},
                        {"connectionId", m.connectionId},
                        {"serverKind", serverKindName(m.serverKind)}};
            else if constexpr (std::is_same_v<T, ErrorNotice>) {
                Json body{{"code", static_cast<int>(m.code)}, {"message", m.message}};
                // Leaves the key out when the failed op is not known; a reader then keeps its
                // empty default.
                if (!m.requestOp.empty())
                    body["requestOp"] = m.requestOp;
                return body;
            } else if constexpr (std::is_same_v<T, JoinedLobby> || std::is_same_v<T, LeftLobby>)
                return {{"lobby", toJson(m.lobby)}};
            else if constexpr (std::is_same_v<T, JoinedRoom>) {
                // Made an array explicitly, because a default Json is null and an empty actor list
                // would otherwise go out as null instead of [].
                Json actors = Json::array();
                for (const ActorState& actor : m.actors)
                    actors.push_back(toJson(actor));
                return {{"room", m.room},
                        {"actor", m.actor},
                        {"created", m.created},
                        {"rejoined", m.rejoined},
                        {"rejoinToken", m.rejoinToken},
                        {"actors", std::move(actors)},
                        {"roomProperties", m.roomProperties},
                        {"maxPlayers", m.maxPlayers},
                        {"isOpen", m.isOpen},
                        {"isVisible", m.isVisible},
                        {"playerTtl", m.playerTtl},
                        {"emptyRoomTtl", m.emptyRoomTtl},
                        {"lobby", toJson(m.lobby)},
                        {"plugins", m.plugins},
                        {"serverKind", serverKindName(m.serverKind)}};
            } else if constexpr (std::is_same_v<T, JoinFailed>)
                return {{"code", static_cast<int>(m.code)}, {"message", m.message}};
            else if constexpr (std::is_same_v<T, LeftRoom>)
                return {{"room", m.room}, {"serverKind", serverKindName(m.serverKind)}};
            else if constexpr (std::is_same_v<T, ActorJoined>)
                return {{"actor", toJson(m.actor)}, {"rejoined", m.rejoined}};
            else if constexpr (std::is_same_v<T, ActorLeft>)
                return {{"actor", m.actor}, {"inactive", m.inactive}};
            else if constexpr (std::is_same_v<T, EventNotice>)
                return {{"code", m.code}, {"content", m.content}, {"sender", m.sender}};
            else if constexpr (std::is_same_v<T, RemoteCallNotice>)
                return {{"sender", m.sender}, {"viewId", m.viewId}, {"method", m.method}, {"args", m.args}};
            else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>)
                return {{"actor", m.actor}, {"properties", m.properties}};
            else if constexpr (std::is_same_v<T, RoomPropertiesChanged>)
                return {{"sender", m.sender}, {"properties", m.properties}};
            else if constexpr (std::is_same_v<T, WebRpcResponse>)
                return {{"name", m.name},
                        {"returnCode", static_cast<int>(m.returnCode)},
                        {"message", m.message},
                        {"parameters", m.parameters}};
            else if constexpr (std::is_same_v<T, Pong>)
                return {{"time", m.time}, {"serverTime", m.serverTime}};
            else
                static_assert(AlwaysFalse<T>);
        },
        message);
    json["op"] = std::string(operationName(message));
    // Tests whether an id is present, not its value, so id 0 is written too.
    if (id)
        json["id"] = *id;
    return json;
}

std::string serialize(const ServerMessage& message, std::optional<std::uint32_t> id)
{
    // Texts from outside reach these messages unchecked (an account service's answer, a
    // header value): a byte that is not UTF-8 becomes U+FFFD instead of an exception, so
    // a Latin-1 answer still reaches the client, readable but for those letters.
    return toJson(message, id).dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

// Checks from the outside in: JSON syntax and outer object, then op, then id, then the fields of
// the message. The first two throw MalformedMessage, an unknown op throws UnknownOperation.
ServerEnvelope parseServerMessage(std::string_view text)
{
    // With exceptions off, bad syntax gives a discarded value, which the next test turns into a
    // ProtocolError instead of a JSON library exception.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        throw ProtocolError(ErrorCode::MalformedMessage, "the message is not a JSON object");
    auto op = json.find("op");
    if (op == json.end() || !op->is_string())
        throw ProtocolError(ErrorCode::MalformedMessage, "the message has no string \"op\"");
    std::string opName = op->get<std::string>();
    FieldReader reader(json, opName);
    // Pong{} only fills the variant until readMessage returns the real message.
    ServerEnvelope envelope{std::nullopt, Pong{}};
    if (reader.has("id")) {
        // Wider than the envelope's id so that the check sees the whole number: 4294967295 passes,
        // 4294967296 is refused before the cast could wrap it to 0.
        std::int64_t id = 0;
        reader.read("id", id, 0, UINT32_MAX);
        envelope.id = static_cast<std::uint32_t>(id);
    }
    envelope.message = readMessage(opName, reader);
    return envelope;
}

} // namespace realtime::protocol
