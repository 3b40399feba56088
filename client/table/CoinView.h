#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace punto {

// The amount of one chip button of the selector.
class CoinView : public engine::Component {
public:
    std::int32_t value = 0;
};

} // namespace punto
