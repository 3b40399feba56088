#pragma once

#include <string_view>

namespace engine {

// Orders names as a person would: runs of digits compare by their number ("2" before "10",
// "Avatar9" before "Avatar10"), other characters compare ignoring ASCII case. Names that are
// equal that way ("07" and "7", "a" and "A") fall back to plain byte order, so the order is
// total and stable whatever the file system lists first.
bool naturalLess(std::string_view a, std::string_view b);

} // namespace engine
