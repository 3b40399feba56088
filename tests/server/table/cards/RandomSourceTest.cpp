#include "server/table/cards/SeededRandom.h"
#include "server/table/cards/SodiumRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace punto::table {
namespace {

std::unique_ptr<RandomSource> make(const std::string& kind)
{
    if (kind == "seeded")
        return std::make_unique<SeededRandom>(12345);
    return std::make_unique<SodiumRandom>(SodiumRandom::open().value());
}

class RandomSources : public ::testing::TestWithParam<std::string> { };

TEST_P(RandomSources, UniformStaysBelowTheBound)
{
    auto random = make(GetParam());
    EXPECT_EQ(random->uniform(0), 0u);
    EXPECT_EQ(random->uniform(1), 0u);
    std::array<int, 3> seen {};
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t value = random->uniform(3);
        ASSERT_LT(value, 3u);
        ++seen[value];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(random->uniform(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// With a bound of 3 * 2^30, taking a 32-bit number modulo the bound makes the values below 2^30
// twice as likely as the rest: half the draws instead of a third.
TEST_P(RandomSources, UniformHasNoModuloBias)
{
    auto random = make(GetParam());
    constexpr std::uint32_t Bound = 3u << 30;
    constexpr int Draws = 30000;
    int low = 0;
    for (int i = 0; i < Draws; ++i)
        low += random->uniform(Bound) < (1u << 30);
    // One third, give or take seven standard deviations (0.0027 each).
    EXPECT_NEAR(static_cast<double>(low) / Draws, 1.0 / 3.0, 0.02);
}

TEST_P(RandomSources, FillWritesFreshBytes)
{
    auto random = make(GetParam());
    std::array<std::uint8_t, 64> first {};
    std::array<std::uint8_t, 64> second {};
    random->fill(first);
    random->fill(second);
    EXPECT_NE(first, second);
    EXPECT_NE(first, (std::array<std::uint8_t, 64> {}));
}

INSTANTIATE_TEST_SUITE_P(RandomSource, RandomSources, ::testing::Values("seeded", "sodium"));

TEST(SeededRandom, SameSeedSameStreamAcrossRefills)
{
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom c(43);
    bool differs = false;
    // Well past one refill of the keystream buffer, mixing the two kinds of draw.
    for (int i = 0; i < 5000; ++i) {
        std::array<std::uint8_t, 3> bytesA {};
        std::array<std::uint8_t, 3> bytesB {};
        a.fill(bytesA);
        b.fill(bytesB);
        ASSERT_EQ(bytesA, bytesB) << i;
        const std::uint32_t value = a.uniform(1000000);
        ASSERT_EQ(value, b.uniform(1000000)) << i;
        c.fill(bytesB);
        differs = differs || value != c.uniform(1000000);
    }
    EXPECT_TRUE(differs);
}

// The stream is fixed by the seed for good: simulations quoted with a seed must replay the same
// on any machine and after any rebuild. The figures were worked out apart from this code, from
// the ChaCha20 keystream (RFC 8439, zero nonce, counter 0) under
// SHA-256("punto table seeded random v1" || seed as 8 little-endian bytes).
TEST(SeededRandom, StreamIsPinned)
{
    SeededRandom random(0);
    std::array<std::uint32_t, 4> values {};
    for (auto& value : values)
        value = random.uniform(1000000);
    EXPECT_EQ(values, (std::array<std::uint32_t, 4> { 787202, 521570, 595241, 5480 }));
}

} // namespace
} // namespace punto::table
