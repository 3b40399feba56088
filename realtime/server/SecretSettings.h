#pragma once

#include <string>

#include <map>
#include <set>

namespace realtime {

// Reads a secrets file of "key = value" lines ("#" starts a comment), warning when others
// may read it. Throws std::runtime_error when it cannot be read, or for a line that is not
// "key = value" or whose key is not one of `keys`.
std::map<std::string, std::string> readSecretsFile(const std::string& filePath, const std::set<std::string>& keys);

// The secrets of a realtime server. They come from a settings file and from the
// environment, never from the command line (where other users of the machine can read
// them) and never from a built-in value; they are never logged.
//
// File: lines "key = value"; "#" starts a comment. Keys: shared_secret, operator_token.
// Environment (wins over the file): PUNTO_REALTIME_SHARED_SECRET,
// PUNTO_REALTIME_OPERATOR_TOKEN.
struct SecretSettings {
    static constexpr std::size_t MinimumLength = 16;

    // Shared with the account web service: signs what the server vouches for and
    // verifies the sign-in marks of the answers.
    std::string sharedSecret;
    // Guards the operator's admin endpoint.
    std::string operatorToken;

    // Throws std::runtime_error when the file cannot be read, has a line that is not
    // "key = value" or an unknown key, or a secret is shorter than MinimumLength.
    static SecretSettings load(const std::string& filePath);
};

} // namespace realtime
