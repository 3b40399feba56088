#pragma once

#include "client/scoreboard/placement/ShoeCounters.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace punto {

// The five counters of the shoe on the table's top plate: Player, Player Pair, Tie, Banker and
// Banker Pair, as plain decimal texts. The counting itself is the big road's.
class BeadPlate : public engine::Component {
public:
    static inline engine::Ref<BeadPlate> Instance;

    engine::Ref<engine::Text> pCount;
    engine::Ref<engine::Text> ppCount;
    engine::Ref<engine::Text> tCount;
    engine::Ref<engine::Text> bCount;
    engine::Ref<engine::Text> bpCount;

    void updateTopBeatPlatValues(const ShoeCounters& counters);

    // On its first frame the texts show the counters, "0" before any result. A whole shoe can
    // arrive before that frame: its counts are kept rather than overwritten.
    void onStart() override;
    void onDestroy() override;

private:
    ShoeCounters shown_;
};

} // namespace punto
