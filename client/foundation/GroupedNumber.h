#pragma once

#include "client/foundation/Decimal.h"

#include <optional>
#include <string>
#include <string_view>

namespace punto {

// The number form the lobby's dialogs show amounts in: digits in groups of three parted by
// commas and always two decimals ("1,234,567.00", "-0.50"), rounded half away from zero on the
// shortest decimal text of the value. Both languages of the game write numbers this way.
struct GroupedNumber {
    static std::string of(Decimal value);
    // A number given as text (the service sends some amounts as text): optional sign, digits,
    // a decimal point and an exponent, with white space around it. None for anything else,
    // for an empty text and for infinities and NaN.
    static std::optional<Decimal> read(std::string_view text);
    // The text read as above and written in the grouped form; none when it is no number.
    static std::optional<std::string> ofText(std::string_view text);
};

} // namespace punto
