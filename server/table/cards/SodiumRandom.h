#pragma once

#include "server/table/cards/RandomSource.h"

#include <optional>

namespace punto::table {

// The system's cryptographic randomness through libsodium: what live shoes are shuffled with.
// It keeps no state, so one instance may serve every table and thread.
class SodiumRandom final : public RandomSource {
public:
    // Empty when libsodium cannot start.
    static std::optional<SodiumRandom> open();

    std::uint32_t uniform(std::uint32_t upperBound) override;
    void fill(std::span<std::uint8_t> bytes) override;

private:
    SodiumRandom() = default;
};

} // namespace punto::table
