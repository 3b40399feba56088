#pragma once

namespace punto {

// Points the network side's table events at the open table screen (TableView::Instance), once
// at start-up: net declares what it tells the table and the table screen implements it, and
// only the app sees both.
void wireTableEvents();

} // namespace punto
