// The price of a package card as it shows it.
#include "client/screens/shop/ShopTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace punto {

// Compares shopPriceText with literal strings: whole costs show no decimal point, negative zero
// loses its sign, and 1e9 is written out digit by digit.
TEST(ShopTexts, aPackagePriceIsADollarSignAndTheShortestDecimalNeverAnExponent)
{
    const struct {
        double cost;
        const char* shown;
    } cases[] = {
        { 4.99, "$4.99" },
        { 10, "$10" },
        { 0, "$0" },
        { -0.0, "$0" },
        { 199.99, "$199.99" },
        { 0.1, "$0.1" },
        { 100000, "$100000" },
        { 1e9, "$1000000000" },
        { 12.5, "$12.5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shopPriceText(c.cost), c.shown) << c.cost;
    // A cost that is not finite leaves the dollar sign alone, with no nan or inf after it.
    EXPECT_EQ(shopPriceText(std::numeric_limits<double>::quiet_NaN()), "$");
    EXPECT_EQ(shopPriceText(std::numeric_limits<double>::infinity()), "$");
}

} // namespace punto
