#pragma once

namespace punto {

// The game's decimal numbers (amounts divided for display, the table's Cap). C++ has no
// decimal type; long double (64-bit mantissa on the desktop targets) holds every 64-bit chip
// amount exactly and about 19 significant digits, and the text forms round on the shortest
// decimal text of the value (LibExtensions::ToCharDigit), so short decimal inputs such as
// 1.005 round the way a decimal type would. On the wire a Decimal is a JSON number.
using Decimal = long double;

} // namespace punto
