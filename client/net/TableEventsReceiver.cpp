/*
 * Holds one lookup shared by the whole program and runs it afresh at each request.
 */
#include "client/net/TableEventsReceiver.h"

#include <utility>

namespace punto {

void TableEventsReceiver::wire(Lookup lookup)
{
    lookup_ = std::move(lookup);
}

TableEvents* TableEventsReceiver::open()
{
    return lookup_ ? lookup_() : nullptr;
}

} // namespace punto
