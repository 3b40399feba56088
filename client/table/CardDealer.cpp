#include "client/table/CardDealer.h"

#include "client/table/PlayerCardController.h"
#include "client/table/TableView.h"

// Skeleton: the bodies arrive with the cards.
namespace punto {

CardDealer::CardDealer(TableView& table) : table_(table) { }
PlayerCardController* CardDealer::panelOf(std::int32_t userType) const { return userType == 2 ? playerCards() : bankerCards(); }
PlayerCardController* CardDealer::playerCards() const { return playerCardsContainer ? playerCardsContainer->getComponent<PlayerCardController>() : nullptr; }
PlayerCardController* CardDealer::bankerCards() const { return bankerCardsContainer ? bankerCardsContainer->getComponent<PlayerCardController>() : nullptr; }
void CardDealer::setBlankCards(const BlankCardModel&) { }
void CardDealer::setCard(const PlayerCardListModel&) { }
void CardDealer::setCountCount(const CardCountModel&) { }
void CardDealer::ResetCardPos() { }
void CardDealer::cardAnimFromDeck(std::int32_t, std::int32_t) { }
void CardDealer::cardFlipAnim(const CardModel&, std::int32_t) { }
void CardDealer::Leftcard2AnimToCenter(const CardModel&, std::int32_t) { }
void CardDealer::Rightcard2AnimToCenter(const CardModel&, std::int32_t) { }
engine::Routine CardDealer::card3AnimToCenter(CardModel, std::int32_t) { co_return; }
engine::Routine CardDealer::FadeOut(engine::Ref<engine::Image>) { co_return; }
engine::Routine CardDealer::dealBlankCards(BlankCardModel) { co_return; }

} // namespace punto
