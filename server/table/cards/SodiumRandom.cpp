#include "server/table/cards/SodiumRandom.h"

#include "server/table/cards/Sodium.h"

#include <sodium.h>

namespace punto::table {

std::optional<SodiumRandom> SodiumRandom::open()
{
    if (!sodiumReady())
        return std::nullopt;
    return SodiumRandom();
}

std::uint32_t SodiumRandom::uniform(std::uint32_t upperBound)
{
    // randombytes_uniform rejects the values that would bias the result, and answers 0 for
    // bounds below 2, as this interface promises.
    return randombytes_uniform(upperBound);
}

void SodiumRandom::fill(std::span<std::uint8_t> bytes)
{
    randombytes_buf(bytes.data(), bytes.size());
}

} // namespace punto::table
