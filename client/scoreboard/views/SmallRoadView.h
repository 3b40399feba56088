/*
 * Ties the shared derived-road drawing to the small road: the constructor passes the road's name
 * for warnings, and placementOf selects the placement that the owner then hands to draw.
 */
#pragma once

#include "client/scoreboard/placement/SmallRoadPlacement.h"
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "client/scoreboard/views/DerivedRoadView.h"

namespace punto {

// The small road, drawn from the marks of SRList.
class SmallRoadView final : public DerivedRoadView {
public:
    static inline engine::Ref<SmallRoadView> Instance;

    SmallRoadView() : DerivedRoadView(SmallRoadPlacement::Name) { }

    static const SmallRoadPlacement& placementOf(const ScoreboardPlacement& roads) { return roads.smallRoad(); }

    void onStart() override { Instance = this; }
    void onDestroy() override
    {
        // Another view may have registered since; its entry must stay.
        if (Instance.get() == this)
            Instance.reset();
    }
};

} // namespace punto
