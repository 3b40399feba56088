#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <string_view>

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

    // Shows the face of a card code on the image: the sprite "Cards/" + code, or the back
    // (and an error logged) when there is no such sprite.
    static void showFace(engine::Image& image, std::string_view code);

    // Durations of the choreography, in seconds.
    static constexpr double DealInterval = 1.0;
    static constexpr double DeckFlightTime = 0.6;
    static constexpr float DeckFlightStartScale = 0.3f;
    static constexpr double FlipHalfTime = 0.3;
    static constexpr double RevealStepTime = 1.0;
    static constexpr double ThirdCardDelay = 1.0;
    static constexpr double FadeOutTime = 1.0;
    static constexpr double BurstTime = 0.3;
    static constexpr float BurstScale = 5.0f;

private:
    engine::Routine dealBlankCards(BlankCardModel blankCards);
    // One card of a setCard event, by its index.
    void reveal(const CardModel& cardModel, std::int32_t userType);
    // Replaces one hand's panel (and the layout's first copy) with a fresh hidden copy.
    void freshPanel(engine::Ref<engine::Node>& current, engine::Ref<engine::Node>& layoutCopy,
        const engine::Template& make, const engine::Ref<engine::Node>& parent, std::string_view side);
    // The world rotation of the table screen's node, which the sideways cards turn from.
    engine::Vec3 screenRotation() const;
    void disableClearButton();

    TableView& table_;
};

} // namespace punto
