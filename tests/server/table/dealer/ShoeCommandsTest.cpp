/*
 * Runs the simulate and verify commands in-process, giving them string streams to print to, and
 * checks the exit code and the text. The simulated shares are compared with exact probabilities
 * over a long seeded run. Verification is tried on a true shoe and on spoiled input.
 */
#include "server/table/dealer/SimulateCommand.h"
#include "server/table/dealer/VerifyCommand.h"

#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/Shoe.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace punto::dealer {
namespace {

// Parsing throws if anything but a single JSON value was printed, so this also checks that no
// stray text surrounds the report. EXPECT is used because ASSERT cannot return from a function
// that gives a value.
nlohmann::json simulate(std::uint64_t hands, std::optional<std::uint64_t> seed)
{
    std::ostringstream out;
    EXPECT_EQ(runSimulate(hands, seed, out), 0);
    return nlohmann::json::parse(out.str());
}

TEST(SimulateCommand, PrintsOneObjectOfShares)
{
    const auto report = simulate(20000, 1);
    EXPECT_EQ(report["hands"], 20000);
    EXPECT_EQ(report["seed"], 1);
    for (const char* key : { "banker", "player", "tie", "playerPair", "bankerPair" }) {
        ASSERT_TRUE(report[key].is_number_float()) << key;
        EXPECT_GT(report[key].get<double>(), 0.0) << key;
    }
    // Banker, player and tie share out all the hands. Pairs occur alongside any of them and stay
    // out of the sum.
    EXPECT_NEAR(report["banker"].get<double>() + report["player"].get<double>() + report["tie"].get<double>(), 1.0, 1e-12);
}

TEST(SimulateCommand, SeedRepeatsARunAndNoSeedIsPrintedToRepeatIt)
{
    EXPECT_EQ(simulate(5000, 99), simulate(5000, 99));
    EXPECT_NE(simulate(5000, 99)["banker"], simulate(5000, 100)["banker"]);

    // Without a seed the command picks one and reports it. Running again with that seed must give
    // the whole report back, seed included.
    const auto unseeded = simulate(5000, std::nullopt);
    ASSERT_TRUE(unseeded["seed"].is_number_unsigned());
    EXPECT_EQ(simulate(5000, unseeded["seed"].get<std::uint64_t>()), unseeded);
}

TEST(SimulateCommand, NoHandsGiveZeroShares)
{
    // Zero hands must not become a division by zero, which would leave no usable number in the
    // report.
    const auto report = simulate(0, 5);
    EXPECT_EQ(report["hands"], 0);
    EXPECT_EQ(report["banker"], 0.0);
}

// The shares of a long seeded run sit near the exact eight-deck figures; a wrong drawing rule
// or a shoe dealt past its cut moves them by many standard deviations.
TEST(SimulateCommand, SharesMatchTheExactFigures)
{
    table::SeededRandom random(2024);
    constexpr std::uint64_t Hands = 400000;
    const SimulationCounts counts = simulateHands(Hands, random);
    EXPECT_EQ(counts.hands, Hands);
    // About 80 hands to a shoe of 416 cards.
    EXPECT_NEAR(static_cast<double>(Hands) / static_cast<double>(counts.shoes), 80.0, 3.0);
    const std::pair<std::uint64_t, double> shares[] = {
        { counts.banker, 0.458597 },
        { counts.player, 0.446247 },
        { counts.tie, 0.095156 },
        { counts.playerPair, 0.074699 },
        { counts.bankerPair, 0.074699 },
    };
    for (const auto& [count, exact] : shares) {
        // The standard deviation of a share over this many hands. For the banker it is about
        // 0.0008, so the share may stray by about 0.0032.
        const double deviation = std::sqrt(exact * (1 - exact) / Hands);
        EXPECT_NEAR(static_cast<double>(count) / Hands, exact, 4 * deviation) << exact;
    }
}

TEST(VerifyCommand, AcceptsAFinishedShoe)
{
    table::SeededRandom random(3);
    table::Shoe shoe(random);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runVerify(shoe.commitment(), shoe.revealText(), out, err), 0);
    EXPECT_NE(out.str().find("checks out"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
}

TEST(VerifyCommand, GivesTheReasonOnFailure)
{
    table::SeededRandom random(3);
    table::Shoe shoe(random);
    std::ostringstream out;
    std::ostringstream err;
    std::string commitment = shoe.commitment();
    // Changes the first digit but keeps it a hex digit, so the failure comes from the hash and not
    // from the form.
    commitment[0] = commitment[0] == 'a' ? 'b' : 'a';
    EXPECT_EQ(runVerify(commitment, shoe.revealText(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "the shoe does not check out: the SHA-256 of the reveal is not the commitment\n");

    // The stream keeps what was written before, so it is emptied to compare the second message
    // alone. With both texts empty, the commitment is the one complained of.
    err.str("");
    EXPECT_EQ(runVerify("", "", out, err), 1);
    EXPECT_EQ(err.str(), "the shoe does not check out: the commitment \"\" is not 64 hex digits\n");
}

} // namespace
} // namespace punto::dealer
