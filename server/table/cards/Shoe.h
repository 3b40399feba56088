#pragma once

#include "server/table/cards/Card.h"
#include "server/table/cards/RandomSource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace punto::table {

struct Hand;

// A shuffled shoe, dealt from the top. It is committed to before its first card: the commitment
// is the SHA-256 of the reveal text (the salt, then every card in dealing order), so once the
// shoe is finished anyone can check that the order was fixed from the start and not changed
// while it was dealt.
//
// On opening, the first card is drawn and shown (the burn card) and as many further cards as its
// points are burned unseen, ten for a ten or a face. The cut card lies 14 to 16 cards from the
// end; the draw that takes the first card behind it brings it out. The hand in play finishes
// from the cards behind the cut, and the table opens a new shoe before the next one.
class Shoe {
public:
    static constexpr int DefaultDecks = 8;
    static constexpr int MaxDecks = 8;
    static constexpr std::size_t FewestBehindCut = 14;
    static constexpr std::size_t MostBehindCut = 16;
    static constexpr std::size_t SaltSize = 32;
    using Salt = std::array<std::uint8_t, SaltSize>;

    // decks outside 1..MaxDecks is clamped into that range.
    explicit Shoe(RandomSource& random, int decks = DefaultDecks);

    // A shoe in the given order (a rigged one in a test, a revealed one replayed), burned as
    // usual. Empty when the order cannot hold its own burn ahead of the cut card.
    static std::optional<Shoe> fromOrder(std::vector<Card> order, const Salt& salt, std::size_t cardsBehindCut);

    // Empty once the shoe is exhausted; dealHand never lets it get that far.
    std::optional<Card> draw();

    std::size_t remaining() const { return cards_.size() - next_; }
    bool cutCardOut() const { return next_ > cutIndex_; }
    std::size_t cardsBehindCut() const { return cards_.size() - cutIndex_; }

    // The whole shuffled order: the burn card, the burned cards, then the cards to deal.
    std::span<const Card> cards() const { return cards_; }
    Card burnCard() const { return cards_.front(); }
    std::span<const Card> burnedCards() const { return std::span(cards_).subspan(1, burnedCount_); }

    const Salt& salt() const { return salt_; }
    // "<salt in lower-case hex>:<code>,<code>,...", every card in dealing order.
    std::string revealText() const;
    // The lower-case hex SHA-256 of revealText().
    std::string commitment() const;

    std::uint64_t handsDealt() const { return handsDealt_; }

private:
    friend std::optional<Hand> dealHand(Shoe& shoe);

    Shoe(std::vector<Card> cards, const Salt& salt, std::size_t cardsBehindCut);
    static std::size_t burnLength(Card burnCard);
    void burn();
    // Only for callers that checked remaining().
    Card takeNext() { return cards_[next_++]; }

    std::vector<Card> cards_;
    Salt salt_ {};
    std::size_t cutIndex_ = 0;
    std::size_t next_ = 0;
    std::size_t burnedCount_ = 0;
    std::uint64_t handsDealt_ = 0;
};

} // namespace punto::table
