#include "server/table/cards/Sodium.h"

#include <sodium.h>

namespace punto::table {

bool sodiumReady()
{
    // A function-local static is initialised exactly once even when threads race here;
    // sodium_init answers 1 when something else in the process started it already.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace punto::table
