/*
 * Turns an error code into the fixed text used for it in logs, by one switch that ends in a
 * fallback.
 */
#include "realtime/protocol/ErrorCode.h"

namespace realtime {

// The views point at string literals, so a caller may keep one for as long as the program runs.
std::string_view errorCodeName(ErrorCode code)
{
    // No default case, so a compiler that checks switches over enums can point out an enumerator
    // added without a name here.
    switch (code) {
    case ErrorCode::Ok: return "ok";
    case ErrorCode::MalformedMessage: return "malformedMessage";
    case ErrorCode::UnknownOperation: return "unknownOperation";
    case ErrorCode::InvalidArgument: return "invalidArgument";
    case ErrorCode::NotReady: return "notReady";
    case ErrorCode::RateLimited: return "rateLimited";
    case ErrorCode::InternalError: return "internalError";
    case ErrorCode::NotInRoom: return "notInRoom";
    case ErrorCode::AlreadyInRoom: return "alreadyInRoom";
    case ErrorCode::RoomNotFound: return "roomNotFound";
    case ErrorCode::RoomExists: return "roomExists";
    case ErrorCode::RoomFull: return "roomFull";
    case ErrorCode::RoomClosed: return "roomClosed";
    case ErrorCode::NoMatchFound: return "noMatchFound";
    case ErrorCode::ActorNotFound: return "actorNotFound";
    case ErrorCode::ActorStillActive: return "actorStillActive";
    case ErrorCode::PluginNotFound: return "pluginNotFound";
    case ErrorCode::PluginMismatch: return "pluginMismatch";
    case ErrorCode::UnsupportedFilter: return "unsupportedFilter";
    case ErrorCode::TooManyRooms: return "tooManyRooms";
    case ErrorCode::WebRpcNotConfigured: return "webRpcNotConfigured";
    case ErrorCode::WebRpcFailed: return "webRpcFailed";
    case ErrorCode::WebRpcBusy: return "webRpcBusy";
    }
    // Reached by a number cast to ErrorCode that matches no enumerator, such as 9.
    return "unknown";
}

} // namespace realtime
