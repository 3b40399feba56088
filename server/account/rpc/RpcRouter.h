#pragma once

#include "server/account/core/Messages.h"
#include "server/account/rpc/RpcAnswer.h"
#include "server/account/rpc/RpcCall.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace punto::account {

// Finds the handler of each RPC name and writes its answer in the envelope the game reads:
// {"Method", "Status", "ActionCode", "Message", "Data", "KorMessage"}.
class RpcRouter {
public:
    using Handler = std::function<RpcAnswer(const RpcCall&)>;

    struct Reply {
        std::string body;
        std::string signedInUser; // non-empty: set the sign-in mark for this account
    };

    explicit RpcRouter(const Messages& messages) : messages_(messages) { }

    void add(std::string name, Handler handler);
    bool has(std::string_view name) const { return handlers_.count(std::string(name)) != 0; }

    // Runs the call. An unknown name, a Refusal and any failure of the handler all become
    // answers with Status false; nothing escapes.
    Reply dispatch(const RpcCall& call) const;
    // The envelope of an answer, for a name (also used for the answers to malformed envelopes).
    std::string envelope(std::string_view name, const RpcAnswer& answer) const;

private:
    const Messages& messages_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace punto::account
