#pragma once

#include <cstdint>
#include <span>

namespace punto::table {

// Where a shoe gets its randomness: the system's for real tables, a seeded stream for
// simulations and tests.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A number from 0 to upperBound - 1, every value equally likely (no modulo bias);
    // 0 when upperBound is 0 or 1.
    virtual std::uint32_t uniform(std::uint32_t upperBound) = 0;

    virtual void fill(std::span<std::uint8_t> bytes) = 0;
};

} // namespace punto::table
