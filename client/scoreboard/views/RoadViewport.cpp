/*
 * Sizes and shifts a road's container in whole columns of its grid layout.
 */
#include "client/scoreboard/views/RoadViewport.h"

#include "engine/scene/Node.h"
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace punto {

void keepColumnInView(engine::Node& container, int column, int columnCount)
{
    auto* grid = container.getComponent<engine::GridLayoutGroup>();
    engine::Node* viewport = container.parent();
    if (!grid || !viewport || grid->cellSize.x <= 0)
        return;
    const float cell = grid->cellSize.x;
    // The small addition keeps a quotient such as 11.9999 from losing a column to rounding.
    const int visible = std::max(1, static_cast<int>(std::floor(viewport->size().x / cell + 0.001f)));
    // With 12 visible and the newest column 14, first is 4: columns 4 to 15 show, 15 being blank.
    const int first = std::max(0, column + 2 - visible);
    engine::Vec2 size = container.size();
    size.x = static_cast<float>(std::max(columnCount, visible)) * cell;
    container.setSize(size);
    engine::Vec3 position = container.localPosition();
    position.x = -viewport->size().x * 0.5f - static_cast<float>(first) * cell;
    container.setLocalPosition(position);
}

} // namespace punto
