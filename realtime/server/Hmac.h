#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace realtime {

// HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view message);
// Compares without an early exit, so that the time taken tells nothing of where two
// signatures or tokens differ.
bool constantTimeEquals(std::string_view a, std::string_view b);
// `bytes` bytes from the system's secure random source, as hex.
std::string randomHex(std::size_t bytes);

} // namespace realtime
