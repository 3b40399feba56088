/*
 * Ties the shared derived-road drawing to the cockroach pig: the constructor passes the road's
 * name for warnings, and placementOf selects the placement that the owner then hands to draw.
 */
#pragma once

#include "client/scoreboard/placement/CockroachPigPlacement.h"
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "client/scoreboard/views/DerivedRoadView.h"

namespace punto {

// The cockroach pig, drawn from the marks of CPList.
class CockroachPigView final : public DerivedRoadView {
public:
    static inline engine::Ref<CockroachPigView> Instance;

    CockroachPigView() : DerivedRoadView(CockroachPigPlacement::Name) { }

    static const CockroachPigPlacement& placementOf(const ScoreboardPlacement& roads) { return roads.cockroachPig(); }

    void onStart() override { Instance = this; }
    void onDestroy() override
    {
        // A newer view may already have registered itself in onStart; its entry must survive this
        // one's end.
        if (Instance.get() == this)
            Instance.reset();
    }
};

} // namespace punto
