#pragma once

#include "client/net/TableEvents.h"

#include <functional>

namespace punto {

// Where net finds the open table: a lookup that the app wires once at start-up, asked again at
// every event, so that a table screen opened or destroyed later is seen at once and an event
// for no open table finds none and is dropped by its caller.
//
// A lookup rather than a stored pointer: the table screen already keeps itself as the one open
// screen, emptied when it is destroyed, and a second copy of that here could outlive it.
class TableEventsReceiver {
public:
    // Gives the open table, or null when none is open.
    using Lookup = std::function<TableEvents*()>;

    // Replaces the lookup; an empty one means that no table is ever open.
    static void wire(Lookup lookup);

    // The open table, or null when none is open or nothing was wired.
    static TableEvents* open();

private:
    static inline Lookup lookup_;
};

} // namespace punto
