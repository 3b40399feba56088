#pragma once

#include "client/foundation/RecordJson.h"
#include "client/scoreboard/records/BeadPlateData.h"
#include "server/table/cards/Hand.h"
#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/Shoe.h"
#include "server/table/roads/RoadBook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace punto::dealt_shoe {

// A shoe dealt by the table server's own dealer code, hand by hand until the cut card comes
// out or `hands` hands are dealt, with the road record bodies the table sends: the
// BEAD_RESPONSE body after each hand, and the NEW_USER_BEADPLATE body of the whole shoe.
struct Shoe {
    std::vector<std::string> beadResponses;
    std::string newUserBeadPlate;
};

inline table::RoundResult roadResultOf(const table::Hand& hand)
{
    table::RoundResult road;
    road.winner = hand.outcome == UserType::PLAYER ? table::Winner::Player
        : hand.outcome == UserType::BANKER          ? table::Winner::Banker
                                                    : table::Winner::Tie;
    road.total = hand.outcome == UserType::BANKER ? hand.banker.total : hand.player.total;
    road.pairs = static_cast<table::Pairs>((hand.playerPair ? 1 : 0) | (hand.bankerPair ? 2 : 0));
    return road;
}

inline Shoe deal(std::uint64_t seed, std::size_t hands)
{
    table::SeededRandom random(seed);
    table::Shoe cards(random);
    table::RoadBook book;
    Shoe shoe;
    while (shoe.beadResponses.size() < hands && !cards.cutCardOut()) {
        auto hand = table::dealHand(cards);
        if (!hand)
            break;
        book.add(roadResultOf(*hand));
        shoe.beadResponses.push_back(toJsonText(book.afterLastHand()));
    }
    shoe.newUserBeadPlate = toJsonText(book.everything());
    return shoe;
}

// A body as the game event router hands it over.
inline BeadPlateDataModel decoded(const std::string& body)
{
    auto data = fromJsonText<BeadPlateData>(body);
    return data && data.value().BeadPlateDataModel ? *data.value().BeadPlateDataModel : BeadPlateDataModel {};
}

} // namespace punto::dealt_shoe
