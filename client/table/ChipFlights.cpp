#include "client/table/ChipFlights.h"

#include "client/table/TableView.h"

// Skeleton: the bodies arrive with the chip flights.
namespace punto {

ChipFlights::ChipFlights(TableView& table) : table_(table) { }
void ChipFlights::betAnim(double, std::int32_t, BetOn) { }
engine::Routine ChipFlights::betAnimEnumer(double, std::int32_t, BetOn) { co_return; }
void ChipFlights::betAnims(double, std::int32_t, BetOn) { }
engine::Routine ChipFlights::WinChipAnimEnumer(double, BetOn) { co_return; }
void ChipFlights::WinChipsAnims(double, BetOn) { }
void ChipFlights::removeChipCoin() { }
void ChipFlights::clearBetAnim(std::int32_t, BetOn) { }
void ChipFlights::applyStackRule(engine::Node&, double, const TableView&) { }

} // namespace punto
