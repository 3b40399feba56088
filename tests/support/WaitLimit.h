#pragma once

#include <chrono>

namespace punto::testing {

// How long a test waits for something that another thread or a socket brings about. A wait
// ends as soon as its condition holds, so the bound costs nothing when things work; it is this
// generous because a sanitized build on two busy cores runs many times slower than a release
// build. Checks that something does NOT happen keep their own short spans.
inline constexpr std::chrono::seconds WaitLimit { 30 };

} // namespace punto::testing
