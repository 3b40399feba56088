#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Image;
class Node;
}

namespace punto {

class PlayerCardController;
class TableView;

// Cards and hand totals: the face-down deal from the deck, the first card's flip, the Player's
// squeeze and the Banker's uncover of the second card in the middle of the table, the third
// card, and the totals with their "Natural" mark. The server deals; this only shows.
class CardDealer {
public:
    explicit CardDealer(TableView& table);

    // The current copies of the two card panels (made again by every reset).
    engine::Ref<engine::Node> playerCardsContainer;
    engine::Ref<engine::Node> bankerCardsContainer;

    // The controller of the Player panel (UserType 2) or of the Banker panel (any other).
    PlayerCardController* panelOf(std::int32_t userType) const;
    PlayerCardController* playerCards() const;
    PlayerCardController* bankerCards() const;

    void setBlankCards(const BlankCardModel& blankCards);
    void setCard(const PlayerCardListModel& cards);
    void setCountCount(const CardCountModel& count);
    void ResetCardPos();

    void cardAnimFromDeck(std::int32_t userType, std::int32_t Index);
    void cardFlipAnim(const CardModel& cardModel, std::int32_t userType);
    void Leftcard2AnimToCenter(const CardModel& cardModel, std::int32_t userType);
    void Rightcard2AnimToCenter(const CardModel& cardModel, std::int32_t userType);
    engine::Routine card3AnimToCenter(CardModel cardModel, std::int32_t userType);
    engine::Routine FadeOut(engine::Ref<engine::Image> image);

private:
    engine::Routine dealBlankCards(BlankCardModel blankCards);

    TableView& table_;
};

} // namespace punto
