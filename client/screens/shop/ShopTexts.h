#pragma once

#include <string>

namespace punto {

// A package's price as its card shows it: "$" and the amount in its shortest decimal form,
// never in exponent form ("$4.99", "$10", "$1000000").
std::string shopPriceText(double cost);

} // namespace punto
