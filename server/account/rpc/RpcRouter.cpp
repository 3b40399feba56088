/*
 * Looks up the handler for an RPC name, runs it and wraps the outcome in the JSON envelope.
 * Handlers are registered first with add, and dispatch then only reads the map. Exceptions from a
 * handler end in dispatch: a Refusal keeps its own message id, while other failures are logged and
 * shown as a general service error.
 */
#include "server/account/rpc/RpcRouter.h"

#include "server/account/core/MessageIds.h"
#include "server/account/storage/SqlSession.h"

#include <spdlog/spdlog.h>

namespace punto::account {

// Adding a name a second time replaces the first handler. The lookup is exact and call names
// arrive in lower case, so the name must be registered in lower case.
void RpcRouter::add(std::string name, Handler handler)
{
    handlers_[std::move(name)] = std::move(handler);
}

RpcRouter::Reply RpcRouter::dispatch(const RpcCall& call) const
{
    auto found = handlers_.find(call.name);
    if (found == handlers_.end()) {
        spdlog::warn("account service: unknown web RPC \"{}\"", call.name);
        return {envelope(call.name, RpcAnswer::refusal(message::UnknownRpc)), {}};
    }
    RpcAnswer answer;
    try {
        // Refusal is itself a std::exception, so its catch must stay ahead of the general one, or
        // each refusal would reach the player as a service error.
        answer = found->second(call);
    } catch (const Refusal& refusal) {
        if (!refusal.detail().empty())
            spdlog::info("account service: {} refused for \"{}\": {}", call.name, call.vouchedUser, refusal.detail());
        answer = RpcAnswer::refusal(refusal.messageId());
    } catch (const SqlError& error) {
        spdlog::error("account service: {} failed in the database: {}", call.name, error.what());
        answer = RpcAnswer::refusal(message::ServiceError);
    } catch (const std::exception& error) {
        spdlog::error("account service: {} failed: {}", call.name, error.what());
        answer = RpcAnswer::refusal(message::ServiceError);
    }
    // The sign-in mark leaves only with a successful answer, even if a handler filled it in on a
    // refusal.
    return {envelope(call.name, answer), answer.status ? answer.signedInUser : std::string()};
}

std::string RpcRouter::envelope(std::string_view name, const RpcAnswer& answer) const
{
    const Message& text = messages_[answer.messageId];
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["Method"] = name;
    out["Status"] = answer.status;
    out["ActionCode"] = 0;
    out["Message"] = text.english;
    out["Data"] = answer.data;
    out["KorMessage"] = text.korean;
    // Texts from players may hold bytes that are not UTF-8: replace them rather than fail.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace punto::account
