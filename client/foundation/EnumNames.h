#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace punto {

// Names and numbers of an enumeration. Each enumeration of the game specialises EnumTraits
// next to its declaration with the table of its members:
//
//     template<> struct EnumTraits<BetOn> {
//         static constexpr std::string_view typeName = "BetOn";
//         static constexpr std::array members { EnumMember<BetOn> { BetOn::PLAYERPAIR, "PLAYERPAIR" }, ... };
//     };
//
// The names are the ones the wire carries and the log lines show, so they are written out
// exactly, odd spellings included.
template<typename E>
struct EnumMember {
    E value;
    std::string_view name;
};

template<typename E>
struct EnumTraits; // specialised per enumeration

template<typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::typeName;
    EnumTraits<E>::members;
};

namespace detail {

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace detail

template<NamedEnum E>
constexpr std::int64_t enumNumber(E value)
{
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

// The member's name; empty when the value is not a member (a number cast into the enum).
template<NamedEnum E>
constexpr std::string_view enumName(E value)
{
    for (const auto& member : EnumTraits<E>::members) {
        if (member.value == value)
            return member.name;
    }
    return {};
}

template<NamedEnum E>
constexpr bool isEnumMember(E value)
{
    return !enumName(value).empty();
}

// The member with that number, if there is one.
template<NamedEnum E>
constexpr std::optional<E> enumFromNumber(std::int64_t number)
{
    for (const auto& member : EnumTraits<E>::members) {
        if (enumNumber(member.value) == number)
            return member.value;
    }
    return std::nullopt;
}

// The member with that name, ASCII case ignored ("banker" finds BANKER).
template<NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name)
{
    for (const auto& member : EnumTraits<E>::members) {
        if (detail::equalsIgnoringAsciiCase(member.name, name))
            return member.value;
    }
    return std::nullopt;
}

// A name, or a number written in decimal digits with an optional minus sign, the way a text
// form of an enumeration may arrive from outside.
template<NamedEnum E>
std::optional<E> enumFromText(std::string_view text)
{
    if (auto byName = enumFromName<E>(text))
        return byName;
    std::int64_t number = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return enumFromNumber<E>(number);
}

} // namespace punto
