/*
 * Translates cards to and from their two-character codes. Both directions read the same two letter
 * strings, so a change to either string alters writing and parsing together.
 */
#include "server/table/cards/Card.h"

#include <array>
#include <string>

namespace punto::table {

namespace {

constexpr std::string_view RankLetters = "A23456789TJQK";
// The order must match the enumerators of Suit, because a position here is cast straight to a
// Suit: in "KD", K at 12 gives rank 13 and D at 2 gives Diamonds.
constexpr std::string_view SuitLetters = "SHDC";

// Every code, kept once so that code() hands out views without building strings.
const std::array<std::string, Card::DistinctCount>& allCodes()
{
    static const auto codes = [] {
        std::array<std::string, Card::DistinctCount> built;
        for (int index = 0; index < Card::DistinctCount; ++index) {
            Card card = Card::fromIndex(index);
            built[static_cast<std::size_t>(index)] = { RankLetters[static_cast<std::size_t>(card.rank() - 1)],
                SuitLetters[static_cast<std::size_t>(card.suit())] };
        }
        return built;
    }();
    // The array is static, so views returned by code() outlive the card they came from.
    return codes;
}

} // namespace

std::optional<Card> Card::fromCode(std::string_view code)
{
    if (code.size() != 2)
        return std::nullopt;
    auto rank = RankLetters.find(code[0]);
    auto suit = SuitLetters.find(code[1]);
    if (rank == std::string_view::npos || suit == std::string_view::npos)
        return std::nullopt;
    return Card::make(static_cast<int>(rank) + 1, static_cast<Suit>(suit));
}

std::string_view Card::code() const
{
    return allCodes()[static_cast<std::size_t>(index())];
}

} // namespace punto::table
