/*
 * Keeps results in a fixed array indexed by round minus one, so add and slot make the same range
 * check before touching it.
 */
#include "client/scoreboard/placement/BeadPlatePlacement.h"

namespace punto {

namespace {
// slot returns a reference, so its empty answer has to be an object that outlives the call.
const std::optional<CardWinCountModel> noBead;
}

BeadPicture beadPictureOf(UserType side)
{
    switch (side) {
    case UserType::BANKER:
        return BeadPicture::Banker;
    case UserType::PLAYER:
        return BeadPicture::Player;
    case UserType::TIE:
        return BeadPicture::Tie;
    case UserType::NONE:
        break;
    }
    return BeadPicture::Template;
}

std::optional<int> BeadPlatePlacement::add(const CardWinCountModel& result, std::string_view roundText)
{
    // Text that gives no number becomes 0, so the range check below refuses it together with zero
    // and negative rounds.
    int round = readDecimalInt32(roundText).value_or(0);
    if (round < 1 || round > SlotCount)
        return std::nullopt;
    slots_[static_cast<std::size_t>(round - 1)] = result;
    return round;
}

void BeadPlatePlacement::clear() { slots_.fill(std::nullopt); }

const std::optional<CardWinCountModel>& BeadPlatePlacement::slot(int round) const
{
    if (round < 1 || round > SlotCount)
        return noBead;
    return slots_[static_cast<std::size_t>(round - 1)];
}

int BeadPlatePlacement::filledSlotCount() const
{
    int filled = 0;
    for (const auto& bead : slots_)
        filled += bead ? 1 : 0;
    return filled;
}

} // namespace punto
