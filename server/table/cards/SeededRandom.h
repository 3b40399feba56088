#pragma once

#include "server/table/cards/RandomSource.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace punto::table {

// A reproducible stream from a 64-bit seed: the ChaCha20 keystream under a key hashed from the
// seed. The same seed gives the same numbers on every machine, so a simulation or a test can be
// run again exactly. Not for live shoes: a seed of 64 bits can be searched.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);

    std::uint32_t uniform(std::uint32_t upperBound) override;
    void fill(std::span<std::uint8_t> bytes) override;

private:
    std::uint32_t next32();
    void refill();

    std::array<std::uint8_t, 32> key_ {};
    std::uint64_t block_ = 0;
    // Keystream is made a few kilobytes at a time: libsodium's vector code is fastest on long
    // runs, and a shuffle takes four bytes per card.
    std::array<std::uint8_t, 4096> buffer_ {};
    std::size_t used_ = buffer_.size();
};

} // namespace punto::table
