/*
 * Deals hands from shuffled shoes, counts their outcomes and pairs, and prints the counts as
 * shares. The seed is settled first, then one SeededRandom is built from it and serves every shoe
 * of the run, so seed and number of hands together decide the result. Failures are printed to out
 * as a JSON object too, with exit code 1.
 */
#include "server/table/dealer/SimulateCommand.h"

#include "server/table/cards/Hand.h"
#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/Shoe.h"
#include "server/table/cards/SodiumRandom.h"

#include <nlohmann/json.hpp>

#include <array>
#include <exception>

namespace punto::dealer {

using table::Shoe;

SimulationCounts simulateHands(std::uint64_t hands, table::RandomSource& random)
{
    SimulationCounts counts;
    Shoe shoe(random);
    // The first shoe is opened before the loop, so a run of 0 hands still reports one shoe.
    counts.shoes = 1;
    while (counts.hands < hands) {
        auto hand = table::dealHand(shoe);
        // With 14 or more cards behind the cut a hand always fits; the check only keeps a
        // broken shoe from stopping the run.
        if (!hand) {
            // The failed hand has not been counted, so the loop deals it again from the new shoe.
            shoe = Shoe(random);
            ++counts.shoes;
            continue;
        }
        ++counts.hands;
        counts.banker += hand->outcome == UserType::BANKER;
        counts.player += hand->outcome == UserType::PLAYER;
        counts.tie += hand->outcome == UserType::TIE;
        counts.playerPair += hand->playerPair;
        counts.bankerPair += hand->bankerPair;
        // The number of hands is tested again so that a run whose last hand brings out the cut
        // card does not open, and count, a shoe that deals nothing.
        if (shoe.cutCardOut() && counts.hands < hands) {
            shoe = Shoe(random);
            ++counts.shoes;
        }
    }
    return counts;
}

namespace {

// Without the test, 0 hands would divide zero by zero and give a NaN, which JSON has no number
// for.
double share(std::uint64_t count, std::uint64_t hands)
{
    return hands == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(hands);
}

std::optional<std::uint64_t> systemSeed()
{
    auto system = table::SodiumRandom::open();
    if (!system)
        return std::nullopt;
    std::array<std::uint8_t, 8> bytes {};
    system->fill(bytes);
    // The first byte ends up highest: 0x01 followed by 0x02 makes 0x0102 after two steps.
    std::uint64_t seed = 0;
    for (std::uint8_t byte : bytes)
        seed = seed << 8 | byte;
    return seed;
}

} // namespace

int runSimulate(std::uint64_t hands, std::optional<std::uint64_t> seed, std::ostream& out)
{
    try {
        // The system's randomness costs a system call per number, too slow for millions of hands;
        // a ChaCha20 stream seeded from it deals just as fairly and can be replayed.
        if (!seed)
            seed = systemSeed();
        if (!seed) {
            out << nlohmann::ordered_json { { "error", "no system randomness to seed the simulation" } }.dump() << '\n';
            return 1;
        }
        table::SeededRandom random(*seed);
        const SimulationCounts counts = simulateHands(hands, random);
        nlohmann::ordered_json report {
            { "hands", counts.hands },
            { "seed", *seed },
            { "shoes", counts.shoes },
            { "banker", share(counts.banker, counts.hands) },
            { "player", share(counts.player, counts.hands) },
            { "tie", share(counts.tie, counts.hands) },
            { "playerPair", share(counts.playerPair, counts.hands) },
            { "bankerPair", share(counts.bankerPair, counts.hands) },
        };
        out << report.dump() << '\n';
        return 0;
    } catch (const std::exception& error) {
        out << nlohmann::ordered_json { { "error", error.what() } }.dump() << '\n';
        return 1;
    }
}

} // namespace punto::dealer
