#include "server/table/cards/SeededRandom.h"

#include "server/table/cards/Sodium.h"

#include <sodium.h>

#include <algorithm>
#include <string_view>

namespace punto::table {

namespace {

constexpr std::string_view KeyContext = "punto table seeded random v1";

} // namespace

SeededRandom::SeededRandom(std::uint64_t seed)
{
    // Starting libsodium only picks its fastest ChaCha20 code; the stream is the same either way.
    sodiumReady();
    std::array<std::uint8_t, KeyContext.size() + 8> material {};
    std::copy(KeyContext.begin(), KeyContext.end(), material.begin());
    for (std::size_t i = 0; i < 8; ++i)
        material[KeyContext.size() + i] = static_cast<std::uint8_t>(seed >> (8 * i));
    static_assert(crypto_hash_sha256_BYTES == 32);
    crypto_hash_sha256(key_.data(), material.data(), material.size());
}

void SeededRandom::refill()
{
    static_assert(sizeof(buffer_) % 64 == 0, "the stream advances in whole ChaCha20 blocks");
    static const std::array<std::uint8_t, crypto_stream_chacha20_ietf_NONCEBYTES> nonce {};
    static const std::array<std::uint8_t, sizeof(buffer_)> zeros {};
    // The IETF variant counts blocks in 32 bits: 2^32 blocks of 64 bytes (256 GiB) before the
    // stream would repeat, far beyond any simulation; past that the key is stepped forward.
    if (block_ + sizeof(buffer_) / 64 > 0xFFFFFFFFull) {
        crypto_hash_sha256(key_.data(), key_.data(), key_.size());
        block_ = 0;
    }
    crypto_stream_chacha20_ietf_xor_ic(buffer_.data(), zeros.data(), zeros.size(), nonce.data(),
        static_cast<std::uint32_t>(block_), key_.data());
    block_ += sizeof(buffer_) / 64;
    used_ = 0;
}

std::uint32_t SeededRandom::next32()
{
    if (used_ + 4 > buffer_.size())
        refill();
    const std::uint8_t* bytes = buffer_.data() + used_;
    used_ += 4;
    // Little-endian by construction, so a seed means the same numbers on any machine.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint32_t SeededRandom::uniform(std::uint32_t upperBound)
{
    if (upperBound < 2)
        return 0;
    // Lemire's multiply-and-shift: the high half of x * upperBound is uniform once the low half
    // avoids the (2^32 mod upperBound) values that would favour some results.
    std::uint64_t product = static_cast<std::uint64_t>(next32()) * upperBound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < upperBound) {
        const std::uint32_t threshold = (0u - upperBound) % upperBound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(next32()) * upperBound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

void SeededRandom::fill(std::span<std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (used_ == buffer_.size())
            refill();
        std::size_t take = std::min(bytes.size() - done, buffer_.size() - used_);
        std::copy_n(buffer_.data() + used_, take, bytes.data() + done);
        used_ += take;
        done += take;
    }
}

} // namespace punto::table
