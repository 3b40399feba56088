#pragma once

#include <filesystem>
#include <string>

namespace punto::stack {

// The secrets the stack's services share with one another: the realtime service's signature
// on what it vouches for (shared with the account service), the table server's bearer token,
// the key of the device hashes and the operator's token.
struct StackSecrets {
    std::string sharedSecret;
    std::string tableSecret;
    std::string deviceKey;
    std::string operatorToken;
};

// Reads the secrets file of the data directory ("key = value" lines: shared_secret,
// table_secret, device_key, operator_token), writing one with fresh random secrets, readable by
// its owner alone, on first start. The PUNTO_ACCOUNT_* variables of the environment win over
// the file. Throws std::runtime_error naming the file when it cannot be read or written.
StackSecrets loadOrCreateStackSecrets(const std::filesystem::path& file);

} // namespace punto::stack
