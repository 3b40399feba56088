#pragma once

#include "realtime/protocol/Json.h"

#include <string>

namespace realtime {

// A web RPC answer the server pushes without a request: the name it goes by and its text.
struct PushedAnswer {
    std::string name;
    std::string text;
};

// Writes the answers the server pushes on its own. What they say and the envelope they
// come in belong to the game that runs on the server; the server only knows when to push
// them. Called from any thread, so it must be thread-safe.
class PushedAnswerFormatter {
public:
    virtual ~PushedAnswerFormatter() = default;

    // To a connection whose user has signed in on another connection.
    virtual PushedAnswer signedInElsewhere() const = 0;
    // To every connection, for the notice an operator posted (a JSON object). Throws
    // std::invalid_argument, saying what is wrong, for a notice it cannot write.
    virtual PushedAnswer maintenance(const Json& notice) const = 0;
};

} // namespace realtime
