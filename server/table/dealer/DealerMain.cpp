// punto-dealer: the table's dealing and roads, offline. Simulates hands through real shoes,
// turns a list of results into the road bodies the table sends, and checks a shoe's reveal
// against its commitment.
#include "server/table/dealer/RoadsCommand.h"
#include "server/table/dealer/SimulateCommand.h"
#include "server/table/dealer/VerifyCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    CLI::App app{"punto-dealer: the baccarat table's dealer, offline"};
    app.require_subcommand(1);

    // A billion hands take about a minute on one core; more is surely a typing mistake.
    constexpr std::uint64_t MostHands = 1'000'000'000;
    std::uint64_t hands = 0;
    std::optional<std::uint64_t> seed;
    auto* simulate = app.add_subcommand("simulate", "deal hands through real eight-deck shoes and print the "
                                                    "frequencies of each outcome as one JSON object");
    simulate->add_option("--hands", hands, "how many hands to deal")->required()->check(CLI::Range(std::uint64_t{1}, MostHands));
    simulate->add_option("--seed", seed, "seed of the shuffles, for a repeatable run");

    app.add_subcommand("roads", "read results (P, B or T, an optional total digit, then p and/or b for the pairs, "
                                "e.g. \"B Pp T5 B7pb\") from standard input and print the road bodies as JSON: "
                                "\"joiner\" (what a joining player gets) and \"last\" (the last hand's update)");

    std::string commitment;
    std::string reveal;
    auto* verify = app.add_subcommand("verify", "check a shoe's reveal against the commitment published when it "
                                                "started");
    verify->add_option("COMMITMENT", commitment, "lower-case hex SHA-256 published at the shoe's start")->required();
    verify->add_option("REVEAL", reveal, "the text published at the shoe's end: <salt hex>:<card codes>")->required();

    CLI11_PARSE(app, argc, argv);

    if (app.got_subcommand("simulate"))
        return punto::dealer::runSimulate(hands, seed, std::cout);
    if (app.got_subcommand("roads"))
        return punto::dealer::runRoads(std::cin, std::cout, std::cerr);
    return punto::dealer::runVerify(commitment, reveal, std::cout, std::cerr);
}
