#include "client/table/BettingController.h"

#include "client/table/TableView.h"

// Skeleton: the bodies arrive with betting.
namespace punto {

BettingController::BettingController(TableView& table) : table_(table) { }
void BettingController::onCreate() { }
void BettingController::onDestroy() { }
void BettingController::setBetCoinList(const BetCoinList&) { }
void BettingController::areaPress(engine::Vec2) { }
void BettingController::clickPlayerPair() { }
void BettingController::clickPlayer() { }
void BettingController::clickTie() { }
void BettingController::clickBanker() { }
void BettingController::clickBankerPair() { }
void BettingController::makeBet(double, double, BetOn, BetType) { }
void BettingController::betPass() { }
void BettingController::reBetPlayer() { }
void BettingController::reBetBanker() { }
void BettingController::clearBet() { }
void BettingController::betResponse(const BetModel&) { }
void BettingController::clearBetRes(const ClearBetResModel&) { }
void BettingController::betCoinChange(engine::Toggle*) { }
void BettingController::showBetCoins() { }
void BettingController::enableAllCoins(bool) { }
void BettingController::hideAllCoins(bool) { }
void BettingController::ppAnim() { }
void BettingController::pAnim() { }
void BettingController::tAnim() { }
void BettingController::bAnim() { }
void BettingController::pbAnim() { }
void BettingController::SetTextColorBetOn(BetOn, engine::Color) { }
void BettingController::ResetBetOnData() { }

} // namespace punto
