/*
 * Turns the loosely typed JSON of a call into texts a handler can use. The constructor checks
 * every entry once, so the lookups afterwards need no type check. Failures are thrown as Refusal,
 * which RpcRouter::dispatch turns into an answer. The body only refers to the JSON, so the call's
 * data must outlive it.
 */
#include "server/account/rpc/RequestBody.h"

#include "server/account/core/MessageIds.h"
#include "server/account/rpc/RpcAnswer.h"

#include <algorithm>

namespace punto::account {

RequestBody::RequestBody(const nlohmann::json& data, std::initializer_list<std::string_view> keys) : data_(data)
{
    if (!data.is_object())
        throw Refusal(message::MalformedRequest, std::string("the request data is ") + data.type_name() + ", not an object");
    for (const auto& [key, value] : data.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            throw Refusal(message::MalformedRequest, "unknown key \"" + key + "\"");
        if (!value.is_null() && !value.is_string())
            throw Refusal(message::MalformedRequest, "\"" + key + "\" is " + value.type_name() + ", not a text");
        // The limit is in bytes: 342 Korean syllables of three bytes make 1026 and are refused.
        if (value.is_string() && value.get_ref<const std::string&>().size() > LongestText)
            throw Refusal(message::MalformedRequest, "\"" + key + "\" is too long");
    }
}

std::optional<std::string> RequestBody::text(std::string_view key) const
{
    auto found = data_.find(key);
    if (found == data_.end() || found->is_null())
        return std::nullopt;
    return found->get<std::string>();
}

std::string RequestBody::required(std::string_view key) const
{
    std::optional<std::string> value = text(key);
    if (!value)
        throw Refusal(message::MalformedRequest, "\"" + std::string(key) + "\" is missing");
    return *value;
}

std::string signedInUser(const RpcCall& call, const RequestBody& body)
{
    if (call.vouchedUser.empty())
        throw Refusal(message::NotSignedIn, "the connection has not signed in");
    // A handler that calls this must list "UserId" among its keys, or a body that carries one is
    // already refused by the constructor.
    std::optional<std::string> claimed = body.text("UserId");
    if (claimed && *claimed != call.vouchedUser)
        throw Refusal(message::UserMismatch, "the body names \"" + *claimed + "\", the connection is \"" + call.vouchedUser + "\"");
    return call.vouchedUser;
}

} // namespace punto::account
