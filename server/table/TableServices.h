#pragma once

#include "server/table/AccountLink.h"
#include "server/table/cards/RandomSource.h"
#include "server/table/cards/Shoe.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace punto::table {

class TableRoomKeeper;

// What every table plugin of a server shares. Set up once by whoever starts the server
// (the stack, a test) and handed to the plugin factory; outlives every room.
struct TableServices {
    AccountLink& accounts;
    // The emoji names clients may send (the pictures the clients have).
    std::set<std::string> emoji;
    // The shuffles: libsodium's generator in production, a seeded one in tests.
    std::function<std::unique_ptr<RandomSource>()> shuffleRandom;
    // Seeds the bots' choices (not security relevant).
    std::function<std::uint64_t()> botSeed;
    // Keeps a room open for random joins on each table; null where nobody keeps rooms.
    TableRoomKeeper* keeper = nullptr;
    // Makes each new shoe from the table's shuffle source. Always a real shuffle outside tests;
    // a test may hand out arranged shoes to play particular hands.
    std::function<Shoe(RandomSource&)> newShoe = [](RandomSource& random) { return Shoe(random); };
};

} // namespace punto::table
