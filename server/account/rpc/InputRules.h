#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// The input rules the client checks before it sends, checked again here: a client is only a
// program on someone else's machine. Lengths count characters, on the text without white
// space at both ends unless a rule says "as typed".
namespace rules {

std::string trimmed(std::string_view text);
// Characters (code points) of a UTF-8 text.
std::size_t characters(std::string_view text);

bool signInUserName(std::string_view userName);     // 4 to 30
bool signInPassword(std::string_view password);     // 5 to 30
bool newUserName(std::string_view userName);        // 4 to 16
bool nickName(std::string_view nickName);           // 4 to 30
bool newMobile(std::string_view mobile);            // 10 or more
bool newPassword(std::string_view password);        // 5 to 16
bool accountNumberLength(std::string_view account); // 7 to 20, as typed
bool withdrawalMobile(std::string_view mobile);     // 10 or 11
// A number for password recovery: exactly ten digits.
bool recoveryNumber(std::string_view mobile);
// A positive whole number of chips, at most 10^12; none otherwise.
std::optional<std::int64_t> chipAmount(std::string_view amount);

} // namespace rules
} // namespace punto::account
