// The table's dealer core. simulate_hands gives hands per second on one core (items_per_second);
// open_shoe what a new shoe costs, with the seeded stream and with the system's randomness the
// live tables use; frequencies_10m runs `simulate 10000000` and prints each share's distance
// from the exact eight-deck figure in standard deviations, sqrt(p(1-p)/n).

#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/Shoe.h"
#include "server/table/cards/SodiumRandom.h"
#include "server/table/dealer/SimulateCommand.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace punto;

namespace {

void simulateHands(benchmark::State& state)
{
    table::SeededRandom random(1);
    const auto hands = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        auto counts = dealer::simulateHands(hands, random);
        benchmark::DoNotOptimize(counts);
    }
    // Counts hands, not calls, so items_per_second reads as hands per second: 5 iterations of
    // 1,000,000 hands report 5,000,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * hands));
}
BENCHMARK(simulateHands)->Name("simulate_hands")->Arg(1000000)->Unit(benchmark::kMillisecond);

void openSeededShoe(benchmark::State& state)
{
    table::SeededRandom random(2);
    for (auto _ : state) {
        table::Shoe shoe(random);
        // Handing over the card pointer makes the shoe count as used, so the compiler cannot drop
        // the work of building it.
        benchmark::DoNotOptimize(shoe.cards().data());
    }
}
BENCHMARK(openSeededShoe)->Name("open_shoe/seeded")->Unit(benchmark::kMicrosecond);

void openSystemShoe(benchmark::State& state)
{
    // Opened once before the loop, so the timings cover only the shoes. A failed open has to leave
    // before the loop, since the loop dereferences the result.
    auto random = table::SodiumRandom::open();
    if (!random) {
        state.SkipWithError("libsodium did not start");
        return;
    }
    for (auto _ : state) {
        table::Shoe shoe(*random);
        benchmark::DoNotOptimize(shoe.cards().data());
    }
}
BENCHMARK(openSystemShoe)->Name("open_shoe/system")->Unit(benchmark::kMicrosecond);

void commitment(benchmark::State& state)
{
    table::SeededRandom random(3);
    // Built outside the loop, so only commitment() is timed, each time on this one shoe.
    table::Shoe shoe(random);
    for (auto _ : state) {
        auto hash = shoe.commitment();
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(commitment)->Unit(benchmark::kMicrosecond);

void frequencies(benchmark::State& state)
{
    constexpr std::uint64_t Hands = 10000000;
    // key is both the field looked up in the report and the prefix of the counter's name. share
    // must lie strictly between 0 and 1, or the deviation below divides by zero.
    struct Exact {
        const char* key;
        double share;
    };
    constexpr Exact exact[] = {
        { "banker", 0.458597 },
        { "player", 0.446247 },
        { "tie", 0.095156 },
        { "playerPair", 0.074699 },
        { "bankerPair", 0.074699 },
    };
    for (auto _ : state) {
        std::ostringstream out;
        // out holds the JSON report on success; on a nonzero return its text becomes the skip
        // message instead.
        if (dealer::runSimulate(Hands, 1, out) != 0) {
            state.SkipWithError(out.str().c_str());
            return;
        }
        // Being const, the report cannot gain fields on lookup, so every key in the table above
        // must already be in it.
        const auto report = nlohmann::json::parse(out.str());
        std::printf("simulate %llu (seed %llu):\n", static_cast<unsigned long long>(Hands),
            report["seed"].get<unsigned long long>());
        for (const auto& e : exact) {
            const double measured = report[e.key].get<double>();
            // For banker one deviation is sqrt(0.458597 * 0.541403 / 10000000), about 0.000158, so
            // a measured 0.458912 prints as +2.00 sd.
            const double deviations = (measured - e.share) / std::sqrt(e.share * (1 - e.share) / Hands);
            std::printf("  %-10s %.6f  exact %.6f  %+.2f sd\n", e.key, measured, e.share, deviations);
            state.counters[std::string(e.key) + "_sd"] = deviations;
        }
    }
}
// One fixed iteration stops the library from repeating the run to fill its minimum time, which
// would also print the table again.
BENCHMARK(frequencies)->Name("frequencies_10m")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
