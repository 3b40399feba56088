#pragma once

#include "engine/scene/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its node to what the node asks for (the preferred size of its layout group or text)
// along the axes chosen; a scroll list's content grows with its rows this way.
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace engine
