#pragma once

#include "realtime/protocol/Json.h"

#include <cstdint>
#include <string>

namespace realtime {

// The text of an event notice ({"code","content","op":"event","sender"}), written straight
// from its parts: the content is dumped once, not copied into a message and again into
// that message's JSON object first. The same bytes as protocol::serialize gives the
// notice, which a room sends to every member of a fan-out.
std::string eventNoticeText(std::uint8_t code, const Json& content, int sender);

} // namespace realtime
