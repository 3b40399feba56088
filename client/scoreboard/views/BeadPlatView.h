#pragma once

#include "client/scoreboard/placement/BeadPlatePlacement.h"
#include "client/scoreboard/views/WarnOnce.h"
#include "engine/platform/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <optional>
#include <vector>

namespace punto {

// The bead plate: one fixed slot per round, and in each filled slot a bead showing its side's
// picture and letter, with a dot for each pair. It draws the bead plate's placement and
// scrolls so that the newest bead's column is in view.
class BeadPlatView : public engine::Component {
public:
    static inline engine::Ref<BeadPlatView> Instance;

    // Its children are the slots, round 1 first.
    engine::Ref<engine::Node> container;
    // A bead: its image shows the side; child 0 the Banker Pair dot, 1 the Player Pair dot,
    // 2 the side's letter.
    engine::Template itemBoxPref;
    std::optional<engine::Sprite> bSprite;
    std::optional<engine::Sprite> pSprite;
    std::optional<engine::Sprite> tSprite;

    void draw(const BeadPlatePlacement& plate);

    void onCreate() override;
    void onDestroy() override;

private:
    void placeBead(engine::Node& slot, const CardWinCountModel& result);

    std::vector<std::optional<CardWinCountModel>> shown_;
    WarnOnce missing_;
};

} // namespace punto
