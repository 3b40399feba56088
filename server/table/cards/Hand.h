#pragma once

#include "client/foundation/UserType.h"
#include "server/table/cards/Card.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace punto::table {

class Shoe;

// One side's cards in a hand.
struct HandSide {
    std::array<Card, 3> cards {};
    std::size_t count = 0;
    int total = 0;
    // 8 or 9 on the first two cards.
    bool natural = false;

    std::span<const Card> dealt() const { return std::span(cards).first(count); }
};

// A card as it was dealt: to which side, and as that side's first, second or third (0, 1, 2).
struct DealtCard {
    Card card;
    UserType side = UserType::PLAYER;
    std::size_t index = 0;
};

// What the bets are settled on.
struct HandResult {
    // PLAYER, BANKER or TIE.
    UserType outcome = UserType::TIE;
    bool playerPair = false;
    bool bankerPair = false;
};

struct Hand {
    static constexpr std::size_t MaxCards = 6;

    HandSide player;
    HandSide banker;
    std::array<DealtCard, MaxCards> order {};
    std::size_t orderCount = 0;
    UserType outcome = UserType::TIE;
    // The side's first two cards are of one rank (a ten and a king are not a pair).
    bool playerPair = false;
    bool bankerPair = false;

    std::span<const DealtCard> dealingOrder() const { return std::span(order).first(orderCount); }
    HandResult result() const { return { outcome, playerPair, bankerPair }; }
};

// Deals one hand from the shoe by the drawing rules: Player, Banker, Player, Banker, then the
// third cards. Empty, with the shoe untouched, when fewer than Hand::MaxCards cards remain: a
// hand is never left half dealt. That cannot happen to a table that opens a new shoe once the
// cut card is out, since at least 14 cards lie behind it.
std::optional<Hand> dealHand(Shoe& shoe);

} // namespace punto::table
