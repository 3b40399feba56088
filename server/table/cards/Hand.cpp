/*
 * Plays one whole hand from a shoe in a single call. Every card passes through one lambda that
 * updates the dealing order, the side's cards and its running total together, so the three stay in
 * step.
 */
#include "server/table/cards/Hand.h"

#include "server/table/cards/DrawingRules.h"
#include "server/table/cards/Shoe.h"

namespace punto::table {

namespace {

bool firstTwoPaired(const HandSide& side)
{
    return side.cards[0].rank() == side.cards[1].rank();
}

} // namespace

std::optional<Hand> dealHand(Shoe& shoe)
{
    // This check is what permits the unchecked takeNext() below, as no hand uses more than
    // MaxCards.
    if (shoe.remaining() < Hand::MaxCards)
        return std::nullopt;

    Hand hand;
    auto take = [&](HandSide& side, UserType who) {
        Card card = shoe.takeNext();
        // side.count is read before it is incremented, so it is this card's own position.
        hand.order[hand.orderCount++] = { card, who, side.count };
        side.cards[side.count++] = card;
        // Dropping the tens at each card gives the same digit as dropping them at the end: 7, 8, 9
        // runs 7, 5, 4, and the sum is 24.
        side.total = (side.total + card.points()) % 10;
        return card;
    };

    take(hand.player, UserType::PLAYER);
    take(hand.banker, UserType::BANKER);
    take(hand.player, UserType::PLAYER);
    take(hand.banker, UserType::BANKER);
    hand.player.natural = isNatural(hand.player.total);
    hand.banker.natural = isNatural(hand.banker.total);

    if (!hand.player.natural && !hand.banker.natural) {
        // Stays empty when the Player stands, which bankerDraws treats differently from a third
        // card worth 0 points.
        std::optional<int> playerThird;
        if (playerDraws(hand.player.total))
            playerThird = take(hand.player, UserType::PLAYER).points();
        if (bankerDraws(hand.banker.total, playerThird))
            take(hand.banker, UserType::BANKER);
    }

    if (hand.player.total > hand.banker.total)
        hand.outcome = UserType::PLAYER;
    else if (hand.banker.total > hand.player.total)
        hand.outcome = UserType::BANKER;
    else
        hand.outcome = UserType::TIE;
    hand.playerPair = firstTwoPaired(hand.player);
    hand.bankerPair = firstTwoPaired(hand.banker);
    ++shoe.handsDealt_;
    return hand;
}

} // namespace punto::table
