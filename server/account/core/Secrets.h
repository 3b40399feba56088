#pragma once

#include <future>
#include <string>
#include <string_view>

namespace punto::account {

// How hard a password hash is to compute: argon2id at libsodium's interactive limits (about
// 0.1 s and 64 MiB here), or its minimum, for tests that sign in many times.
enum class PasswordCost { Interactive, Minimum };

// argon2id password hashes (libsodium's own string form, salt and limits included).
class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost);

    // Throws std::runtime_error when the hash cannot be made (out of memory).
    std::string hash(std::string_view password) const;
    bool verify(const std::string& hash, std::string_view password) const;
    // Spends the time of a verification without an account, so that an unknown name and a
    // wrong password take equally long.
    void verifyNothing(std::string_view password) const;

private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
    // Made on a thread of its own from the start, so that a hash (tens of milliseconds) does
    // not hold up the service's start, which runs inside the client; the first verification
    // without an account waits for it.
    std::shared_future<std::string> decoy_;
};

// A keyed hash of a device's id: the service recognises the device bound last without
// keeping its id.
std::string deviceHash(std::string_view key, std::string_view deviceId);

// Random bytes as hex, from the system's secure source.
std::string randomToken(std::size_t bytes);

} // namespace punto::account
