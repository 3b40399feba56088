#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace punto::account {

// One web RPC as the realtime service forwarded it, its signature checked.
struct RpcCall {
    std::string name;        // the RPC name, in lower case
    std::string requestId;   // the forwarder's id of this request
    std::string vouchedUser; // the account signed in on the caller's connection; empty: none
    nlohmann::json data;     // the request envelope's "Data"
};

} // namespace punto::account
