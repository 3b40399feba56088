#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace punto::table {

// Lower-case hex, the form sha256sum prints.
std::string lowerHex(std::span<const std::uint8_t> bytes);

bool isLowerHex(std::string_view text);

// The lower-case hex SHA-256 of the text's bytes: what `printf '%s' TEXT | sha256sum` prints.
std::string sha256Hex(std::string_view text);

} // namespace punto::table
