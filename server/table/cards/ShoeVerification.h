#pragma once

#include "server/table/cards/Shoe.h"

#include <string>
#include <string_view>

namespace punto::table {

enum class ShoeCheck {
    Valid,
    BadCommitment,
    BadShape,
    BadSalt,
    BadCard,
    WrongCardCount,
    WrongCardFrequency,
    HashMismatch,
};

struct ShoeVerdict {
    ShoeCheck check = ShoeCheck::Valid;
    // Empty when valid; otherwise one sentence naming what is wrong and where.
    std::string reason;

    bool valid() const { return check == ShoeCheck::Valid; }
};

// Checks a finished shoe against the commitment published before it was dealt: the reveal must
// be well formed (a salt of 64 lower-case hex digits, a colon, then decks * 52 card codes
// separated by commas, every card exactly `decks` times) and hash to the commitment, which is
// taken in either case of hex. The first fault found is reported.
ShoeVerdict verifyShoe(std::string_view commitment, std::string_view reveal, int decks = Shoe::DefaultDecks);

} // namespace punto::table
