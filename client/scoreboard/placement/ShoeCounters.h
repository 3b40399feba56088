#pragma once

#include "client/scoreboard/records/CardWinCountModel.h"

#include <cstdint>
#include <string>

namespace punto {

// The five counters of the statistics panel.
enum class ShoeCounter : std::uint8_t {
    Player,
    PlayerPair,
    Tie,
    Banker,
    BankerPair,
};

// What the statistics panel counts: every result the big road took, each side, each pair.
class ShoeCounters {
public:
    void count(const CardWinCountModel& result);
    void clear();

    // Results counted since the last clear, whatever their side: the ratios' denominator.
    std::int32_t rounds() const { return rounds_; }
    std::int32_t valueOf(ShoeCounter counter) const;

    // "3(25.00 %)": the counter, then its share of the rounds with two decimals. With no
    // rounds yet every share reads 0.00 rather than a division by zero.
    std::string ratioText(ShoeCounter counter) const;

private:
    std::int32_t rounds_ = 0;
    std::int32_t player_ = 0;
    std::int32_t playerPair_ = 0;
    std::int32_t tie_ = 0;
    std::int32_t banker_ = 0;
    std::int32_t bankerPair_ = 0;
};

} // namespace punto
