#pragma once

#include "server/table/cards/Shoe.h"

#include <string_view>
#include <vector>

namespace punto::table::testing {

inline Card card(std::string_view code)
{
    return Card::fromCode(code).value();
}

// A card worth the given points (a king for 0).
inline Card cardWorth(int points, Suit suit = Suit::Hearts)
{
    return Card::make(points == 0 ? 13 : points, suit).value();
}

// A shoe that deals `cards` first: an ace is burned ahead of them (burning one card) and
// spare cards follow, so that dealHand always has enough left.
inline Shoe riggedShoe(const std::vector<Card>& cards)
{
    std::vector<Card> order { card("AD"), card("QD") };
    order.insert(order.end(), cards.begin(), cards.end());
    for (int spare = 0; spare < 8; ++spare)
        order.push_back(card("2C"));
    return Shoe::fromOrder(order, {}, 0).value();
}

inline Shoe riggedShoe(const std::vector<std::string_view>& codes)
{
    std::vector<Card> cards;
    for (auto code : codes)
        cards.push_back(card(code));
    return riggedShoe(cards);
}

} // namespace punto::table::testing
