/*
 * Checks texts from players against length and digit rules. The range rules share lengthWithin,
 * which trims ASCII white space and then counts characters instead of bytes, so a Korean syllable
 * of three bytes counts once. The rules only give a verdict and leave the caller's text as it was:
 * a caller that stores or compares the text has to trim it itself. chipAmount is the one rule that
 * hands back the value it read.
 */
#include "server/account/rpc/InputRules.h"

#include <algorithm>

namespace punto::account::rules {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool lengthWithin(std::string_view text, std::size_t low, std::size_t high)
{
    std::size_t length = characters(trimmed(text));
    return length >= low && length <= high;
}

} // namespace

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::size_t characters(std::string_view text)
{
    // Every byte that does not continue a sequence starts a character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool signInUserName(std::string_view userName) { return lengthWithin(userName, 4, 30); }
bool signInPassword(std::string_view password) { return lengthWithin(password, 5, 30); }
bool newUserName(std::string_view userName) { return lengthWithin(userName, 4, 16); }
bool nickName(std::string_view nickName) { return lengthWithin(nickName, 4, 30); }
bool newMobile(std::string_view mobile) { return characters(trimmed(mobile)) >= 10; }
bool newPassword(std::string_view password) { return lengthWithin(password, 5, 16); }

bool accountNumberLength(std::string_view account)
{
    std::size_t length = characters(account);
    return length >= 7 && length <= 20;
}

bool withdrawalMobile(std::string_view mobile) { return lengthWithin(mobile, 10, 11); }

// Counting bytes is enough here, because a text that passes holds only one-byte digits.
bool recoveryNumber(std::string_view mobile)
{
    std::string number = trimmed(mobile);
    return number.size() == 10 && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int64_t> chipAmount(std::string_view amount)
{
    std::string digits = trimmed(amount);
    // The cap of 13 digits fits 10^12 and keeps the sum below far from overflowing 64 bits.
    // Leading zeros count towards it.
    if (digits.empty() || digits.size() > 13)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Thirteen digits can still reach 9,999,999,999,999, so the upper limit needs its own test.
    if (value <= 0 || value > 1'000'000'000'000)
        return std::nullopt;
    return value;
}

} // namespace punto::account::rules
