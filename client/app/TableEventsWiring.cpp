#include "client/app/TableEventsWiring.h"

#include "client/net/TableEventsReceiver.h"
#include "client/table/TableView.h"

namespace punto {

void wireTableEvents()
{
    // Asked at every event, so a screen destroyed meanwhile counts as absent.
    TableEventsReceiver::wire([]() -> TableEvents* { return TableView::Instance.get(); });
}

} // namespace punto
