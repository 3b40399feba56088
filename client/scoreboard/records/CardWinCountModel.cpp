/*
 * Turns one wire result into the form the roads draw: the code becomes a side, the number text an
 * integer, and the pair flags pass through. Input that does not read falls back to NONE or 0, so
 * the conversion itself cannot fail.
 */
#include "client/scoreboard/records/CardWinCountModel.h"

#include <charconv>

namespace punto {

namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

punto::UserType sideOf(const NullableText& type)
{
    if (type == "P")
        return UserType::PLAYER;
    if (type == "B")
        return UserType::BANKER;
    if (type == "T")
        return UserType::TIE;
    return UserType::NONE;
}

} // namespace

std::optional<std::int32_t> readDecimalInt32(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus sign but not a plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    // Catches text that was empty or all white space; a lone "+" is kept above and fails in
    // from_chars instead.
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text must be used up: "12a" stops at the letter and gives none, not 12.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

CardWinCountModel cardWinCountOf(const WinnerData& winner)
{
    CardWinCountModel result;
    result.count = winner.No ? readDecimalInt32(*winner.No).value_or(0) : 0;
    result.UserType = sideOf(winner.Type);
    result.isPlayerPair = winner.IsPP;
    result.isBankerPair = winner.IsBP;
    return result;
}

} // namespace punto
