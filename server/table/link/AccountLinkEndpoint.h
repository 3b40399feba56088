#pragma once

#include "server/table/AccountLink.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace punto::table {

// The account service's end of the table's account link: it checks the table secret, reads
// the call's arguments strictly, carries the call out on an AccountLink and writes the answer
// (AccountLinkWire.h). It knows nothing of HTTP, so the service mounts it on its own server:
//
//     POST <base>/internal/table/<call>  ->  handle(<call>, Authorization header, body)
//
// and sends back the reply's status and body as application/json. handle() may be called
// from many threads at once; it waits for the link's completion, whichever thread runs it.
class AccountLinkEndpoint {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    // How long handle() waits for the link to complete a call before it answers 503.
    static constexpr std::chrono::milliseconds DefaultAnswerWithin { 10000 };

    // Why the secret cannot be used, or none; the constructor throws std::invalid_argument
    // with this text, so check first where a thrown setting is unwelcome.
    static std::optional<std::string> settingsProblem(std::string_view secret);

    AccountLinkEndpoint(AccountLink& accounts, std::string secret,
                        std::chrono::milliseconds answerWithin = DefaultAnswerWithin);

    // `call` is the last part of the path ("reserveBet"), `authorization` the header's value
    // (empty when there is none). Statuses: 200 with {"ok":true,"value":...} or, when the
    // accounts refuse, {"ok":false,"error":...}; 401 for a missing or wrong secret; 404 for an
    // unknown call; 400 for a body that is not the call's shape; 503 when the accounts did
    // not answer in time, 500 when they failed outright. Never throws.
    Reply handle(std::string_view call, std::string_view authorization, std::string_view body) const;

private:
    template<typename Shape>
    Reply serve(std::string_view call, std::string_view body) const;

    AccountLink& accounts_;
    std::string expectedAuthorization_;
    std::chrono::milliseconds answerWithin_;
};

} // namespace punto::table
