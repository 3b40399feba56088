#pragma once

namespace punto::table {

// Starts libsodium once per process, safely from any thread; false when it cannot start
// (the system gives it no randomness).
bool sodiumReady();

} // namespace punto::table
