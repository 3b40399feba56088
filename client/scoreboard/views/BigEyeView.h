/*
 * Ties the shared derived road view to the big eye road: it hands the base that road's name, picks
 * its placement out of the scoreboard's, and registers itself in Instance while it is alive.
 */
#pragma once

#include "client/scoreboard/placement/BigEyePlacement.h"
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "client/scoreboard/views/DerivedRoadView.h"

namespace punto {

// The big eye road, drawn from the marks of BERList.
class BigEyeView final : public DerivedRoadView {
public:
    static inline engine::Ref<BigEyeView> Instance;

    BigEyeView() : DerivedRoadView(BigEyePlacement::Name) { }

    static const BigEyePlacement& placementOf(const ScoreboardPlacement& roads) { return roads.bigEye(); }

    void onStart() override { Instance = this; }
    void onDestroy() override
    {
        if (Instance.get() == this)
            Instance.reset();
    }
};

} // namespace punto
