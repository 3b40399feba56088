#include "client/screens/shop/ShopTexts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace punto {

std::string shopPriceText(double cost)
{
    std::string text = "$";
    if (!std::isfinite(cost))
        return text;
    if (cost == 0)
        cost = 0; // no "-0"
    // The largest double has 309 digits before its point; the shortest text that reads back
    // as the same value, in fixed form.
    std::array<char, 400> buffer {};
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), cost, std::chars_format::fixed);
    if (written.ec == std::errc {})
        text.append(buffer.data(), written.ptr);
    return text;
}

} // namespace punto
