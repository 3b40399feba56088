#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace punto {

// A snapshot of a UI element's placement, taken so that a copy can be put exactly where the
// original was (LibExtensions::Clone fills it). RowIndex and CardIndex are for the caller's
// own bookkeeping and start at 0.
struct TransformClone {
    engine::Vec3 position;                          // world position
    engine::Vec3 localScale = engine::Vec3::one();
    engine::Vec2 pivot { 0.5f, 0.5f };
    engine::Quaternion rotation;                    // world rotation
    engine::Vec2 sizeDelta;                         // the element's width and height
    std::int32_t RowIndex = 0;
    std::int32_t CardIndex = 0;
};

} // namespace punto
