#pragma once

#include "client/scoreboard/placement/ShoeLimits.h"
#include "client/scoreboard/records/CardWinCountModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace punto {

// Which of the three bead pictures a result shows; Template keeps the bead template's own
// picture, for a result of no known side.
enum class BeadPicture : std::uint8_t {
    Banker,
    Player,
    Tie,
    Template,
};

BeadPicture beadPictureOf(UserType side);

// The bead plate: one fixed slot per round of the shoe, numbered from 1, each holding the
// result of its round. The slots are counted out once for the largest shoe, so every round of
// a real shoe has one.
class BeadPlatePlacement {
public:
    static constexpr int SlotCount = MaxResultsPerShoe;

    // Puts the result in the slot of the round given as text (white space around it allowed)
    // and returns the slot; none, with the plate unchanged, when the text is not a round
    // number from 1 to SlotCount. A round placed again shows its newest result.
    std::optional<int> add(const CardWinCountModel& result, std::string_view roundText);
    void clear();

    // The result in a slot; none for an empty slot or a number outside 1 to SlotCount.
    const std::optional<CardWinCountModel>& slot(int round) const;
    int filledSlotCount() const;

private:
    std::array<std::optional<CardWinCountModel>, SlotCount> slots_ {};
};

} // namespace punto
