#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace punto::table {

enum class Suit : std::uint8_t {
    Spades,
    Hearts,
    Diamonds,
    Clubs,
};

// One playing card. Its code is two characters, rank then suit ("AS", "TH", "KD"): short and safe
// in a file name, because the client shows a card as the picture "Cards/<code>".
class Card {
public:
    static constexpr int RankCount = 13;
    static constexpr int SuitCount = 4;
    static constexpr int DistinctCount = RankCount * SuitCount;

    // The ace of spades; only there so that cards fit in fixed arrays.
    constexpr Card() = default;

    // Empty unless rank is 1 (ace) to 13 (king).
    static constexpr std::optional<Card> make(int rank, Suit suit)
    {
        if (rank < 1 || rank > RankCount || static_cast<int>(suit) >= SuitCount)
            return std::nullopt;
        return Card(static_cast<std::uint8_t>(rank), suit);
    }

    // Exactly a code as code() writes it: upper case, no spaces, "T" for ten.
    static std::optional<Card> fromCode(std::string_view code);

    // The cards of one deck in a fixed order (suit by suit, ace to king); index() is the position.
    static constexpr Card fromIndex(int index)
    {
        return Card(static_cast<std::uint8_t>(index % RankCount + 1), static_cast<Suit>(index / RankCount));
    }
    constexpr int index() const { return static_cast<int>(suit_) * RankCount + (rank_ - 1); }

    constexpr int rank() const { return rank_; }
    constexpr Suit suit() const { return suit_; }

    // Baccarat points: ace 1, two to nine their face value, ten and the faces 0.
    constexpr int points() const { return rank_ >= 10 ? 0 : rank_; }

    std::string_view code() const;

    constexpr auto operator<=>(const Card&) const = default;

private:
    constexpr Card(std::uint8_t rank, Suit suit)
        : rank_(rank)
        , suit_(suit)
    {
    }

    std::uint8_t rank_ = 1;
    Suit suit_ = Suit::Spades;
};

} // namespace punto::table
