#pragma once

#include "realtime/protocol/ClientMessages.h"

#include <optional>
#include <string_view>

namespace realtime::protocol {

// Reads the message clients send most, a raiseEvent, straight from its text: the envelope
// is not built into a JSON tree first, only the event's content becomes one.
//
// It takes only what it can read with certainty: an object of known fields, each once,
// with plain ASCII keys and names, integers written as digits alone and a content nested
// no deeper than the message limit allows. For anything else (another op, an unknown or
// repeated field, an escape, a fraction, a null, text that is not JSON) it declines with
// nullopt, and the message is read as a tree, which gives the answer or the error. What it
// does return is what the tree would have given.
std::optional<ClientEnvelope> scanRaiseEvent(std::string_view text);

} // namespace realtime::protocol
