#pragma once

#include "client/scoreboard/placement/ShoeCounters.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace punto {

// The five ratio texts of the statistics panel, "3(25.00 %)": each counter and its share of
// the results counted. They keep the scene's texts until the first update.
class BeatPlatHelp : public engine::Component {
public:
    static inline engine::Ref<BeatPlatHelp> Instance;

    engine::Ref<engine::Text> playerValue;
    engine::Ref<engine::Text> playerPairValue;
    engine::Ref<engine::Text> tieValue;
    engine::Ref<engine::Text> bankerValue;
    engine::Ref<engine::Text> bankerPairValue;

    void updateBeadPlatRatio(const ShoeCounters& counters);

    void onStart() override;
    void onDestroy() override;
};

} // namespace punto
