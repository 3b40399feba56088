/*
 * Turns numbers and number texts into a display form with grouped thousands and two decimals. A
 * value is rounded by LibExtensions first, then split at the point so that the whole part can be
 * grouped and the decimals padded. Text is trimmed, checked and parsed in one method, and another
 * chains that parse to the formatting, passing on an empty result when the parse fails. No state
 * is kept between calls.
 */
#include "client/foundation/GroupedNumber.h"

#include "client/foundation/LibExtensions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace punto {

namespace {

// Expects bare digits, since a sign would be counted as one. The first group takes the one or two
// digits left over, or three when the length divides evenly, so no comma leads: "1234567" starts
// with "1", then adds ",234" and ",567".
std::string grouped(const std::string& digits)
{
    std::string out;
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string GroupedNumber::of(Decimal value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // The two-decimal text of LibExtensions (fixed notation, rounded on the shortest decimal
    // text of the value) drops trailing zeros, which are put back here.
    std::string text = LibExtensions::formatUpToTwoDecimals(value);
    // The sign comes off before grouping and goes back on at the end.
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    std::string whole = text;
    std::string fraction;
    if (auto point = text.find('.'); point != std::string::npos) {
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
    }
    // Pads "5" to "50" and an absent fraction to "00".
    fraction.resize(2, '0');
    if (whole.empty())
        whole = "0";
    negative = negative && (whole != "0" || fraction != "00");
    return (negative ? "-" : "") + grouped(whole) + "." + fraction;
}

std::optional<Decimal> GroupedNumber::read(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    // from_chars accepts no leading plus, so it is removed here.
    if (text.front() == '+') {
        text.remove_prefix(1);
        // One sign only: "+-5" is no number.
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    // Only plain decimal forms: no hexadecimal, "inf" or "nan".
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+')
            return std::nullopt;
    double read = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // The end check refuses texts such as "1-2", which pass the character filter but parse only in
    // part; "1e999" fails as out of range.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read))
        return std::nullopt;
    return LibExtensions::decimalOf(read);
}

std::optional<std::string> GroupedNumber::ofText(std::string_view text)
{
    std::optional<Decimal> value = read(text);
    if (!value)
        return std::nullopt;
    return of(*value);
}

} // namespace punto
