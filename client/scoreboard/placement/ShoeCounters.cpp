#include "client/scoreboard/placement/ShoeCounters.h"

#include <cstdio>

namespace punto {

void ShoeCounters::count(const CardWinCountModel& result)
{
    ++rounds_;
    switch (result.UserType) {
    case UserType::BANKER:
        ++banker_;
        break;
    case UserType::TIE:
        ++tie_;
        break;
    case UserType::PLAYER:
        ++player_;
        break;
    case UserType::NONE:
        break;
    }
    if (result.isPlayerPair)
        ++playerPair_;
    if (result.isBankerPair)
        ++bankerPair_;
}

void ShoeCounters::clear() { *this = ShoeCounters(); }

std::int32_t ShoeCounters::valueOf(ShoeCounter counter) const
{
    switch (counter) {
    case ShoeCounter::Player:
        return player_;
    case ShoeCounter::PlayerPair:
        return playerPair_;
    case ShoeCounter::Tie:
        return tie_;
    case ShoeCounter::Banker:
        return banker_;
    case ShoeCounter::BankerPair:
        return bankerPair_;
    }
    return 0;
}

std::string ShoeCounters::ratioText(ShoeCounter counter) const
{
    std::int32_t value = valueOf(counter);
    // The share is a single-precision division: near a rounding boundary a double can land on
    // the other side at the second decimal, and the panel shows the float's digits.
    float share = rounds_ > 0 ? static_cast<float>(value) / static_cast<float>(rounds_) * 100.0F : 0.0F;
    char text[64];
    std::snprintf(text, sizeof text, "%d(%.2f %%)", value, static_cast<double>(share));
    return text;
}

} // namespace punto
