#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace realtime {

// Error codes carried by "error", "joinRoomFailed", "joinRandomFailed" and
// "webRpcResponse" messages. The numbers are part of the wire format: never renumber.
enum class ErrorCode : std::int32_t {
    Ok = 0,
    // The message itself is wrong.
    MalformedMessage = 1,   // not JSON, not an object, or no "op"
    UnknownOperation = 2,   // "op" names no operation
    InvalidArgument = 3,    // a field is missing, of the wrong type or out of range
    NotReady = 4,           // an operation sent before "hello" was answered
    RateLimited = 5,        // too many messages in too short a time; the message was dropped
    InternalError = 6,
    // Rooms and lobbies.
    NotInRoom = 10,
    AlreadyInRoom = 11,
    RoomNotFound = 12,
    RoomExists = 13,
    RoomFull = 14,
    RoomClosed = 15,
    NoMatchFound = 16,
    ActorNotFound = 17,     // a rejoin found no inactive slot for this connection
    ActorStillActive = 18,  // a rejoin names a slot that another connection still holds
    PluginNotFound = 19,
    PluginMismatch = 20,
    UnsupportedFilter = 21,
    TooManyRooms = 22,      // the connection's or the server's room limit is reached
    // Web RPCs.
    WebRpcNotConfigured = 30,
    WebRpcFailed = 31,
    WebRpcBusy = 32,
};

// The lower-camel-case name of a code, as written in logs ("roomFull").
std::string_view errorCodeName(ErrorCode code);

// A message that cannot be honoured, with the code the peer is told.
class ProtocolError : public std::runtime_error {
public:
    ProtocolError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

} // namespace realtime
