#pragma once

#include "server/account/rpc/RpcCall.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

// The "Data" of a call, read strictly: an object that holds only the keys the RPC takes,
// each a text or null. Anything else is a Refusal with the message "malformed_request"
// (and the reason in the log): unknown keys, other types, texts longer than a field can be.
class RequestBody {
public:
    static constexpr std::size_t LongestText = 1024;

    RequestBody(const nlohmann::json& data, std::initializer_list<std::string_view> keys);

    // The text under the key; none when the key is missing or null.
    std::optional<std::string> text(std::string_view key) const;
    // The text, or "" when missing or null.
    std::string textOrEmpty(std::string_view key) const { return text(key).value_or(""); }
    // The text; a missing or null one is malformed.
    std::string required(std::string_view key) const;

private:
    const nlohmann::json& data_;
};

// The account the call acts for: the vouched user, refused when the connection has not
// signed in ("not_signed_in") or when the body's "UserId" names another account
// ("user_mismatch"). A "UserId" that is missing or null is no claim.
std::string signedInUser(const RpcCall& call, const RequestBody& body);

} // namespace punto::account
