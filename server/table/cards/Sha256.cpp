/*
 * Writes bytes as lower-case hex and hashes text into that form, with libsodium computing the
 * digest.
 */
#include "server/table/cards/Sha256.h"

#include <sodium.h>

#include <array>

namespace punto::table {

std::string lowerHex(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // The high half goes first and a leading zero is kept, so byte 0x0A becomes "0a" and the
        // length is always twice the input.
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0F]);
    }
    return hex;
}

// Length is not checked and empty text passes, so callers that need a fixed size must test it
// themselves.
bool isLowerHex(std::string_view text)
{
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string sha256Hex(std::string_view text)
{
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest {};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return lowerHex(digest);
}

} // namespace punto::table
