// bare_parse / decode_full_shoe: the record decoder's cost over nlohmann-json's own parse of the
// same body (goal: at most 1.2 x). decode_and_place: a joining player's whole shoe of 80 hands
// decoded and placed on the bead plate, the big road and the three derived roads (goal: at most
// 2 ms).

#include "client/foundation/RecordJson.h"
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "client/scoreboard/records/BeadPlateData.h"
#include "server/table/roads/RoadBook.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

using namespace punto;

namespace {

// The NEW_USER_BEADPLATE body of a shoe of `hands` hands, with the game's odds of each result.
std::string fullShoeBody(int hands)
{
    std::mt19937 random(20261224);
    std::discrete_distribution<int> winner({44.6, 45.9, 9.5});
    std::uniform_int_distribution<int> total(0, 9);
    std::bernoulli_distribution pair(0.075);
    table::RoadBook book;
    for (int i = 0; i < hands; ++i) {
        table::RoundResult result;
        result.winner = static_cast<table::Winner>(winner(random));
        result.total = total(random);
        result.pairs = static_cast<table::Pairs>((pair(random) ? 1 : 0) | (pair(random) ? 2 : 0));
        book.add(result);
    }
    return toJsonText(book.everything());
}

const std::string& body()
{
    static const std::string text = fullShoeBody(80);
    return text;
}

void bareParse(benchmark::State& state)
{
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(body());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

void decodeFullShoe(benchmark::State& state)
{
    for (auto _ : state) {
        auto decoded = fromJsonText<BeadPlateData>(body());
        if (!decoded)
            state.SkipWithError("the body does not decode");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}

void decodeAndPlace(benchmark::State& state)
{
    for (auto _ : state) {
        auto decoded = fromJsonText<BeadPlateData>(body());
        if (!decoded || !decoded.value().BeadPlateDataModel) {
            state.SkipWithError("the body does not decode");
            break;
        }
        ScoreboardPlacement placement;
        auto shoe = placement.addWholeShoe(*decoded.value().BeadPlateDataModel);
        benchmark::DoNotOptimize(shoe);
        benchmark::DoNotOptimize(placement);
    }
}

} // namespace

BENCHMARK(bareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeFullShoe)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeAndPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
