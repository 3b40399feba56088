#pragma once

#include "client/foundation/Colors.h"
#include "client/foundation/Decimal.h"
#include "client/foundation/EnumNames.h"
#include "client/foundation/Result.h"
#include "client/foundation/TransformClone.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Node;
}

namespace punto {

// The kinds of pointer event an object can be given an action for.
enum class TriggerEventKind { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, Select };

// Text extensions: rich-text tags, shortening, replacement, word and number forms, and the
// placement snapshot of a UI element. Every text operation returns a new text and leaves its
// input alone. Texts are UTF-8.
struct LibExtensions {
    // "<color=red>message</color>"; the last five colours use their fixed codes instead of a
    // name (boldRed gives "<color=#76131300>message</color>").
    static std::string Colored(std::string_view message, Colors color);
    static std::string Colored(std::string_view message, std::string_view colorCode);
    // The colour text a Colors value stands for in a colour tag.
    static std::string_view colorText(Colors color);

    static std::string Sized(std::string_view message, int size);
    static std::string Bold(std::string_view message);
    static std::string Italics(std::string_view message);

    // The text without the ASCII white space at its ends; when that has `length` characters
    // (code points) or more, its first `length` characters followed by "...". A negative
    // length counts as 0.
    static std::string ToShortner(std::string_view value, int length);

    // Every occurrence of the character replaced by a space.
    static std::string ToRemoveChar(std::string_view value, char32_t removeChar);

    // Every occurrence of replaceValue replaced by replaceTo, scanning left to right without
    // overlaps. An empty replaceValue matches nothing and the text comes back unchanged.
    static std::string ToReplace(std::string_view value, std::string_view replaceValue, std::string_view replaceTo);

    // 1 to 10 as "One" to "Ten", any other number as its decimal digits.
    static std::string ToWord(std::int64_t value);

    // The short number form (ToCharDigit) of a number given as text ("1500000", " -2.5 ",
    // "1,250" with group commas). Text that is not a number is an error result.
    static Result<std::string> ToNumberFormat(std::string_view value, bool IsConvertToChar);

    // The same for a number; see toDecimal for how it becomes a decimal.
    template<typename Number>
        requires std::is_arithmetic_v<Number>
    static std::string ToNumberFormat(Number value, bool IsConvertToChar)
    {
        return ToCharDigit(value, IsConvertToChar);
    }

    // With the flag off, the number with at most two decimals and no trailing decimal zeros
    // (the format "0.##", rounding half away from zero). With it on, the first of:
    // number >= 10,000,000 gives number / 1,000,000,000 in that format + "B" (so 10,000,000
    // gives "0.01B"); >= 1,000,000 gives number / 1,000,000 + "M"; >= 100,000 gives
    // number / 1,000 + "K"; otherwise the number itself. The divisions are done on the
    // decimal, not on integers. A value that rounds to zero is written "0" without a sign;
    // NaN and infinities as "NaN", "Infinity" and "-Infinity".
    template<typename Number>
        requires std::is_arithmetic_v<Number>
    static std::string ToCharDigit(Number number, bool IsConvertToChar)
    {
        return charDigit(toDecimal(number), IsConvertToChar);
    }

    // The decimal a number stands for. A float or double is taken at its shortest decimal
    // text (0.1f is 0.1 and the double 1.005 is 1.005, as a conversion to a decimal type
    // gives them); integers and Decimal values are taken exactly.
    template<typename Number>
        requires std::is_arithmetic_v<Number>
    static Decimal toDecimal(Number value)
    {
        if constexpr (std::is_same_v<Number, float> || std::is_same_v<Number, double>)
            return decimalOf(value);
        else
            return static_cast<Decimal>(value);
    }

    // The member of E with that number (none if E has no such member).
    template<NamedEnum E>
    static std::optional<E> ToEnum(std::int64_t value)
    {
        return enumFromNumber<E>(value);
    }

    // The member of E with that name, ASCII case ignored; a number in decimal digits is also
    // taken, as it is everywhere an enumeration is read from text.
    template<NamedEnum E>
    static std::optional<E> ToEnum(std::string_view value)
    {
        return enumFromText<E>(value);
    }

    static Decimal decimalOf(float value);
    static Decimal decimalOf(double value);

    // A snapshot of the element's placement: world position, local scale, pivot, world
    // rotation and the width and height of its rectangle; RowIndex and CardIndex stay 0.
    static TransformClone Clone(const engine::Node& element);

    // Gives the object an action run when a pointer goes down on it. The entry is always a
    // pointer-down one, whatever kind is asked for: the game's callers rely on the press, not
    // on a release.
    static void ToAddEvent(engine::Node& object, TriggerEventKind kind, std::function<void()> action);

    // "0.##": at most two decimals, rounded half away from zero on the shortest decimal text
    // of the value, trailing decimal zeros dropped.
    static std::string formatUpToTwoDecimals(Decimal value);

private:
    static std::string charDigit(Decimal number, bool IsConvertToChar);
};

} // namespace punto
