/*
 * Builds and reshapes display texts (rich-text tags, shortened and replaced strings, rounded and
 * abbreviated numbers), and also attaches press actions to nodes and copies their placement.
 * Number formatting runs in stages: input text is reduced to plain digits and parsed, or a binary
 * float goes through its shortest decimal text; a suffix is then chosen and the result rounded on
 * its decimal digits. The text and number operations keep no state, while attaching an action
 * changes the node it is given.
 */
#include "client/foundation/LibExtensions.h"

#include "engine/scene/Node.h"
#include "engine/ui/PointerDownTrigger.h"

#include <array>
#include <charconv>
#include <cmath>

namespace punto {

namespace {

bool isAsciiSpace(char c)
{
    // Spelled out rather than taken from std::isspace, so the result does not depend on the locale
    // and the bytes of multi-byte characters are never trimmed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimAsciiSpace(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Length in bytes of the UTF-8 sequence starting at text[at]. A byte that does not start a
// well-formed sequence counts as one character of its own, so a broken text is still
// shortened, and never cut inside a well-formed character.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto lead = byte(at);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 1;
    // The text ends before the sequence is complete, so the lead byte stands alone; this also
    // keeps the reads below within bounds.
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        // Continuation bytes have the bit form 10xxxxxx.
        if ((byte(at + i) & 0xC0) != 0x80)
            return 1;
    }
    // Overlong forms, surrogates and code points above U+10FFFF are not well formed.
    auto second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F))
        return 1;
    return length;
}

// Expects a code point up to U+10FFFF that is no surrogate; ToRemoveChar checks this before
// calling. The lead byte holds the top bits and each further byte six more: U+00E9 becomes C3 A9.
std::string encodeUtf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string wrap(std::string_view open, std::string_view message, std::string_view close)
{
    std::string out;
    out.reserve(open.size() + message.size() + close.size());
    out += open;
    out += message;
    out += close;
    return out;
}

// Accepts what a player or a server would write as a number: optional sign, digits with
// optional group commas after the first digit, optional decimal point and decimals. Returns
// the text without the commas, ready for from_chars, or none.
std::optional<std::string> plainNumberText(std::string_view text)
{
    text = trimAsciiSpace(text);
    std::string plain;
    std::size_t i = 0;
    // A minus is kept but a plus is dropped, because from_chars refuses a leading plus. " +1,250.5
    // " thus becomes "1250.5".
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            // Set by digits on either side of the point, so ".5" is accepted while "-" or "."
            // alone is not. Before the first digit a comma ends the scan and the text is refused.
            digits = true;
        } else if (c == ',' && digits) {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += '.';
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            plain += text[i];
            digits = true;
        }
    }
    // Leftover characters mean the text is no number; an exponent as in "1e5" or a comma among the
    // decimals ends up here.
    if (!digits || i != text.size())
        return std::nullopt;
    return plain;
}

} // namespace

// The returned view points at string literals or at the names in the enumeration's member table,
// so it needs no owner. The default branch uses the member's own name as the colour, which is
// empty for a value outside the enumeration.
std::string_view LibExtensions::colorText(Colors color)
{
    switch (color) {
    case Colors::boldYellow:
        return "#DEAD2D";
    case Colors::boldGreen:
        return "#0D7A1F00";
    case Colors::boldRed:
        return "#76131300";
    case Colors::boldBlue:
        return "#00438500";
    case Colors::hintgreen:
        return "#1E7B00";
    default:
        return enumName(color);
    }
}

std::string LibExtensions::Colored(std::string_view message, Colors color)
{
    return Colored(message, colorText(color));
}

std::string LibExtensions::Colored(std::string_view message, std::string_view colorCode)
{
    return wrap(std::string("<color=") + std::string(colorCode) + ">", message, "</color>");
}

std::string LibExtensions::Sized(std::string_view message, int size)
{
    return wrap("<size=" + std::to_string(size) + ">", message, "</size>");
}

std::string LibExtensions::Bold(std::string_view message) { return wrap("<b>", message, "</b>"); }

std::string LibExtensions::Italics(std::string_view message) { return wrap("<i>", message, "</i>"); }

// Counts characters while stepping by whole UTF-8 sequences, so the cut always falls between two
// of them. With length 3, "abcde" sets the cut at byte 3 when the fourth character is reached and
// gives "abc...".
std::string LibExtensions::ToShortner(std::string_view value, int length)
{
    std::string_view trimmed = trimAsciiSpace(value);
    std::size_t wanted = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::size_t characters = 0;
    std::size_t cut = 0; // byte offset after the first `wanted` characters
    for (std::size_t at = 0; at < trimmed.size(); at += sequenceLength(trimmed, at)) {
        if (characters == wanted)
            cut = at;
        ++characters;
    }
    // A text of exactly the wanted length never meets the check inside the loop, so its cut is set
    // here: "abc" with length 3 gives "abc...".
    if (characters == wanted)
        cut = trimmed.size();
    if (characters < wanted)
        return std::string(trimmed);
    return std::string(trimmed.substr(0, cut)) + "...";
}

std::string LibExtensions::ToRemoveChar(std::string_view value, char32_t removeChar)
{
    // Only a real code point can occur in a text; anything else matches nothing.
    if (removeChar > 0x10FFFF || (removeChar >= 0xD800 && removeChar <= 0xDFFF))
        return std::string(value);
    return ToReplace(value, encodeUtf8(removeChar), " ");
}

std::string LibExtensions::ToReplace(std::string_view value, std::string_view replaceValue, std::string_view replaceTo)
{
    // Needed for the loop to end: an empty pattern is found at every position and the search would
    // never advance.
    if (replaceValue.empty())
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    std::size_t from = 0;
    // Searching resumes after the match in the source text, so inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t found; (found = value.find(replaceValue, from)) != std::string_view::npos; from = found + replaceValue.size()) {
        out += value.substr(from, found - from);
        out += replaceTo;
    }
    out += value.substr(from);
    return out;
}

std::string LibExtensions::ToWord(std::int64_t value)
{
    static constexpr std::array<std::string_view, 10> Words {
        "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
    };
    if (value >= 1 && value <= 10)
        return std::string(Words[static_cast<std::size_t>(value - 1)]);
    return std::to_string(value);
}

Result<std::string> LibExtensions::ToNumberFormat(std::string_view value, bool IsConvertToChar)
{
    auto plain = plainNumberText(value);
    Decimal number = 0;
    if (plain) {
        const char* last = plain->data() + plain->size();
        auto [end, error] = std::from_chars(plain->data(), last, number);
        // A number beyond the range of Decimal also becomes "no number", so both failures share
        // the message below.
        if (error != std::errc() || end != last)
            plain.reset();
    }
    if (!plain) {
        // Limits how much of the input, in bytes, the error message repeats.
        constexpr std::size_t Limit = 40;
        std::string shown(value.substr(0, Limit));
        return Result<std::string>::failure("\"" + shown + (value.size() > Limit ? "..." : "") + "\" is not a number");
    }
    return Result<std::string>::success(charDigit(number, IsConvertToChar));
}

namespace {

// Going through text drops the binary error of the source type: 0.1f is written "0.1" and read
// back as 0.1, where a plain cast would give about 0.10000000149.
template<typename Binary>
Decimal decimalOfShortestText(Binary value)
{
    // Infinities and NaN skip the text step and are cast directly.
    if (!std::isfinite(value))
        return static_cast<Decimal>(value);
    // Large enough for the shortest text of any double in scientific form.
    std::array<char, 64> text {};
    auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    Decimal number = 0;
    std::from_chars(text.data(), written.ptr, number);
    return number;
}

} // namespace

// Has its own overload because widening a float to double first would make its binary error part
// of the shortest text.
Decimal LibExtensions::decimalOf(float value) { return decimalOfShortestText(value); }

Decimal LibExtensions::decimalOf(double value) { return decimalOfShortestText(value); }

std::string LibExtensions::formatUpToTwoDecimals(Decimal value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // The shortest fixed-point text that reads back as the same value; the largest long
    // double has 4933 integer digits.
    std::array<char, 5000> buffer {};
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));

    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::size_t point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));

    // The third decimal alone decides, since a 5 there already means half or more. For 1.005 the
    // fraction "005" rounds up, and the digits "100" become "101", giving "1.01".
    bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(std::min<std::size_t>(fraction.size(), 2));
    fraction.resize(2, '0');
    if (roundUp) {
        // Add one in the last kept place, carrying through the fraction into the integer part.
        std::string digits = integer + fraction;
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        // The carry ran out of the first digit only if that digit is now 0, as an incremented
        // digit is at least 1. 9.999 turns "999" into "000", then "1000", which gives "10".
        if (i == 0 && digits[0] == '0')
            digits.insert(digits.begin(), '1');
        integer = digits.substr(0, digits.size() - 2);
        fraction = digits.substr(digits.size() - 2);
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    // Checked after rounding, so that -0.001 is written "0" and not "-0".
    bool zero = integer.find_first_not_of('0') == std::string::npos && fraction.empty();
    std::string out = (negative && !zero) ? "-" : "";
    out += integer.empty() ? "0" : integer;
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

// The thresholds must be tested from the largest down, or the first match would hide the larger
// units. 150,000 gives "150K" and 1,500,000 gives "1.5M". Rounding happens after the unit is
// chosen, so 999,999 gives "1000K". Negative numbers reach no threshold and are written in full.
std::string LibExtensions::charDigit(Decimal number, bool IsConvertToChar)
{
    if (!IsConvertToChar)
        return formatUpToTwoDecimals(number);
    if (number >= 10'000'000)
        return formatUpToTwoDecimals(number / 1'000'000'000) + "B";
    if (number >= 1'000'000)
        return formatUpToTwoDecimals(number / 1'000'000) + "M";
    if (number >= 100'000)
        return formatUpToTwoDecimals(number / 1'000) + "K";
    return formatUpToTwoDecimals(number);
}

void LibExtensions::ToAddEvent(engine::Node& object, TriggerEventKind kind, std::function<void()> action)
{
    (void)kind;
    // Returns before a trigger is added, so an empty action leaves the node unchanged; calling an
    // empty std::function would throw.
    if (!action)
        return;
    // An existing trigger is reused, so repeated calls add subscriptions to it instead of adding
    // further components.
    auto* trigger = object.getComponent<engine::PointerDownTrigger>();
    if (!trigger)
        trigger = &object.addComponent<engine::PointerDownTrigger>();
    // The handler owns the action, but whatever the action refers to must still exist when the
    // press arrives.
    trigger->onPress.subscribe([action = std::move(action)](const engine::PointerEvent&) { action(); });
}

TransformClone LibExtensions::Clone(const engine::Node& element)
{
    // Position and rotation are taken in world terms but scale in local terms, so code that
    // applies the snapshot must not treat all three as one space.
    TransformClone clone;
    clone.position = element.worldPosition();
    clone.localScale = element.localScale();
    clone.pivot = element.pivot();
    clone.rotation = element.worldRotation();
    clone.sizeDelta = element.size();
    return clone;
}

} // namespace punto
