#pragma once

#include "engine/ui/ToggleGroup.h"

namespace punto {

// Skeleton: the chip selector's group arrives with betting.
class BetterToggleGroup : public engine::ToggleGroup {
};

} // namespace punto
