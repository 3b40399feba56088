#pragma once

#include "server/table/roads/RoundResult.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace punto::table::road_sequence {

// "BBPT": one result per letter, in order; any other letter is skipped.
inline std::vector<RoundResult> resultsOf(std::string_view letters)
{
    std::vector<RoundResult> results;
    for (char letter : letters) {
        if (letter == 'P')
            results.push_back({ Winner::Player, 0, Pairs::None });
        else if (letter == 'B')
            results.push_back({ Winner::Banker, 0, Pairs::None });
        else if (letter == 'T')
            results.push_back({ Winner::Tie, 0, Pairs::None });
    }
    return results;
}

// A long shoe with the usual mix (about one tie in ten, some pairs), the same every run.
inline std::vector<RoundResult> sampleShoe(std::size_t count)
{
    std::vector<RoundResult> results;
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 16;
    };
    for (std::size_t index = 0; index < count; ++index) {
        std::uint32_t roll = next() % 100;
        Winner winner = roll < 10 ? Winner::Tie : roll < 55 ? Winner::Banker : Winner::Player;
        auto pairs = static_cast<Pairs>(next() % 8 < 2 ? next() % 4 : 0);
        results.push_back({ winner, static_cast<int>(next() % 10), pairs });
    }
    return results;
}

} // namespace punto::table::road_sequence
