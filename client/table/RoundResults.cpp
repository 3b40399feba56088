#include "client/table/RoundResults.h"

#include "client/table/PlayerCardController.h"
#include "client/table/PlayerView.h"
#include "client/table/TableView.h"

// Skeleton: the bodies arrive with the results.
namespace punto {

RoundResults::RoundResults(TableView& table) : table_(table) { }
void RoundResults::WinnerHighLightEvent(const std::vector<WinnerHighLight>&) { }
void RoundResults::WinnerHighEvent(const WinnerHigh&) { }
void RoundResults::Winner(const WiningList&) { }
engine::Routine RoundResults::imageHighlightAnim(engine::Ref<engine::Node>) { co_return; }
void RoundResults::cardHighlightAnim(PlayerCardController&) { }
engine::Routine RoundResults::cardHighlightOnTieAnim(engine::Ref<engine::Node>) { co_return; }
engine::Routine RoundResults::PairHighLight(engine::Ref<PlayerCardController>) { co_return; }
void RoundResults::textAnim(const punto::Winner&) { }
engine::Routine RoundResults::OffParticalAnim(engine::Ref<PlayerView>) { co_return; }

} // namespace punto
