/*
 * Fixes a shoe's card order, salt and cut position at construction, then deals by moving next_
 * forward. Dealing does not alter cards_, so the reveal text and commitment come out the same at
 * any point of play.
 */
#include "server/table/cards/Shoe.h"

#include "server/table/cards/Sha256.h"

#include <algorithm>
#include <utility>

namespace punto::table {

// The shuffle, the salt and the cut draw from random in that order; changing it would give a
// different shoe for the same seeded source.
Shoe::Shoe(RandomSource& random, int decks)
{
    decks = std::clamp(decks, 1, MaxDecks);
    cards_.reserve(static_cast<std::size_t>(decks) * Card::DistinctCount);
    for (int deck = 0; deck < decks; ++deck) {
        for (int index = 0; index < Card::DistinctCount; ++index)
            cards_.push_back(Card::fromIndex(index));
    }
    // Fisher-Yates: each position takes a card chosen uniformly from those not yet placed,
    // which makes every order equally likely as long as uniform() is unbiased.
    for (std::size_t i = cards_.size() - 1; i > 0; --i) {
        // The bound i + 1 lets a card stay where it is; with i, orders that leave a card in place
        // could not occur.
        std::size_t j = random.uniform(static_cast<std::uint32_t>(i + 1));
        std::swap(cards_[i], cards_[j]);
    }
    random.fill(salt_);
    // The bound is 16 - 14 + 1 = 3, so 14, 15 or 16 cards lie behind; with 416 cards, cutIndex_ is
    // 400 to 402.
    std::size_t behind = FewestBehindCut + random.uniform(static_cast<std::uint32_t>(MostBehindCut - FewestBehindCut + 1));
    cutIndex_ = cards_.size() - behind;
    burn();
}

Shoe::Shoe(std::vector<Card> cards, const Salt& salt, std::size_t cardsBehindCut)
    : cards_(std::move(cards))
    , salt_(salt)
    , cutIndex_(cards_.size() - cardsBehindCut)
{
    burn();
}

std::optional<Shoe> Shoe::fromOrder(std::vector<Card> order, const Salt& salt, std::size_t cardsBehindCut)
{
    if (order.empty() || cardsBehindCut > order.size())
        return std::nullopt;
    // The burn card and the cards it burns must fit ahead of the cut: a king needs 11 places, so
    // with 14 behind, 25 cards are the fewest accepted. The check above keeps the subtraction from
    // wrapping.
    if (1 + burnLength(order.front()) > order.size() - cardsBehindCut)
        return std::nullopt;
    return Shoe(std::move(order), salt, cardsBehindCut);
}

std::size_t Shoe::burnLength(Card burnCard)
{
    return burnCard.points() == 0 ? 10 : static_cast<std::size_t>(burnCard.points());
}

// Burned cards stay in cards_ and are only skipped: a seven in front puts next_ at 8.
void Shoe::burn()
{
    burnedCount_ = burnLength(cards_.front());
    next_ = 1 + burnedCount_;
}

std::optional<Card> Shoe::draw()
{
    if (next_ >= cards_.size())
        return std::nullopt;
    return takeNext();
}

std::string Shoe::revealText() const
{
    std::string text = lowerHex(salt_);
    text.reserve(text.size() + 1 + cards_.size() * 3);
    text.push_back(':');
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (i > 0)
            text.push_back(',');
        text.append(cards_[i].code());
    }
    return text;
}

std::string Shoe::commitment() const
{
    return sha256Hex(revealText());
}

} // namespace punto::table
