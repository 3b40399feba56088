#pragma once

#include "client/scoreboard/placement/BigRoadPlacement.h"
#include "client/scoreboard/views/RoadCellDrawing.h"
#include "client/scoreboard/views/WarnOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace punto {

// The big road, drawn twice from its placement: the main grid, whose marks show their number
// and which scrolls to keep the newest column in view, and the compact top strip of at most
// nine columns, which the placement itself scrolls.
class BigRoadView : public engine::Component {
public:
    static inline engine::Ref<BigRoadView> Instance;

    engine::Ref<engine::Node> container;
    // 0 image, 1 number, 2 Player Pair dot, 3 Banker Pair dot.
    engine::Template itemBoxPref;
    engine::Ref<engine::Node> containerBleatTop;
    // 0 image, 1 Player Pair dot, 2 Banker Pair dot.
    engine::Template itemBleatTopBoxPref;

    void draw(const BigRoadPlacement& road);

    void onCreate() override;
    void onDestroy() override;

private:
    // Set up on the first draw, once the templates are in.
    void prepare();

    RoadCellDrawing<CardWinCountModel> main_;
    RoadCellDrawing<CardWinCountModel> top_;
    bool prepared_ = false;
    WarnOnce missingMain_;
    WarnOnce missingTop_;
};

} // namespace punto
