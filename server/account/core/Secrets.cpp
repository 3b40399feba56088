/*
 * Wraps libsodium for password hashes, keyed device hashes and random tokens. Each path into the
 * library starts it first: the hasher in its constructor, the free functions on every call. Binary
 * results leave as lower-case hex, while password hashes keep libsodium's own text form.
 */
#include "server/account/core/Secrets.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace punto::account {

namespace {

void startSodium()
{
    // sodium_init answers 1 when the library is already running, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

std::string hex(const unsigned char* bytes, std::size_t size)
{
    // sodium_bin2hex also writes a closing zero, hence the extra character that is removed
    // afterwards: 16 bytes need 33 characters and leave 32.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

} // namespace

PasswordHasher::PasswordHasher(PasswordCost cost)
{
    startSodium();
    opsLimit_ = cost == PasswordCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    memLimit_ = cost == PasswordCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    // The task reads both limits through this, so it may start only after they are set. Using the
    // same limits makes checking the decoy cost as much as checking a real hash.
    decoy_ = std::async(std::launch::async, [this] { return hash(randomToken(16)); }).share();
}

std::string PasswordHasher::hash(std::string_view password) const
{
    char out[crypto_pwhash_STRBYTES];
    // A fresh salt is drawn on each call, so hashing one password twice gives two different
    // strings; compare through verify, not with ==.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool PasswordHasher::verify(const std::string& hash, std::string_view password) const
{
    // Salt and limits are read from the hash itself, so hashes made at another PasswordCost still
    // verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view password) const
{
    (void)verify(decoy_.get(), password);
}

std::string deviceHash(std::string_view key, std::string_view deviceId)
{
    startSodium();
    unsigned char out[32];
    // The key is cut to the longest that crypto_generichash takes. The 32-byte result becomes 64
    // hex digits.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(deviceId.data()), deviceId.size(),
                       reinterpret_cast<const unsigned char*>(key.data()),
                       std::min<std::size_t>(key.size(), crypto_generichash_KEYBYTES_MAX));
    return hex(out, sizeof out);
}

// The size counts random bytes, not characters: 16 gives a token of 32 hex digits.
std::string randomToken(std::size_t bytes)
{
    startSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return hex(buffer.data(), buffer.size());
}

} // namespace punto::account
