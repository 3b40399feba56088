#pragma once

namespace punto {

// The most results one shoe can produce: eight decks of 52 cards, at least four cards a hand.
// The roads hold no more than this; a record that claims more is bad input.
inline constexpr int MaxResultsPerShoe = 8 * 52 / 4;

} // namespace punto
