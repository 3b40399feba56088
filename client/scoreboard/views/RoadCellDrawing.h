#pragma once

#include "client/scoreboard/placement/RoadGrid.h"
#include "client/scoreboard/records/CardWinCountModel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace punto {

// Whether two marks look the same on a road: a cell whose mark did not change keeps its node.
inline bool drawsAlike(const std::string& a, const std::string& b) { return a == b; }
inline bool drawsAlike(const CardWinCountModel& a, const CardWinCountModel& b)
{
    return a.UserType == b.UserType && a.count == b.count && a.isPlayerPair == b.isPlayerPair && a.isBankerPair == b.isBankerPair;
}

// Draws a road grid into a container: child i of the container is cell i, a blank cell or a
// copy of the mark template dressed for its mark. Each draw changes only the cells whose mark
// changed, so a whole shoe costs one node per cell and a round a few; a cell replaced is
// removed at once, so the container's children are the grid again before anyone reads them.
template<typename Mark>
class RoadCellDrawing {
public:
    using Dress = std::function<void(engine::Node& cell, const Mark& mark)>;

    engine::Template blank;
    engine::Template mark;
    Dress dress;

    void draw(engine::Node& container, const RoadGrid<Mark>& grid)
    {
        // Children this drawing did not make (or a container it lost track of) start over.
        if (container.childCount() != shown_.size())
            removeAll(container);
        const auto cells = static_cast<std::size_t>(grid.cellCount());
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const Mark* wanted = grid.markAt(static_cast<int>(cell));
            if (cell < shown_.size()) {
                const std::optional<Mark>& shown = shown_[cell];
                bool same = wanted ? (shown && drawsAlike(*wanted, *shown)) : !shown;
                if (same)
                    continue;
                container.child(cell)->destroyNow();
                shown_[cell].reset();
            } else {
                shown_.emplace_back();
            }
            if (!make(container, cell, wanted))
                return;
            if (wanted)
                shown_[cell] = *wanted;
        }
        while (shown_.size() > cells) {
            container.child(shown_.size() - 1)->destroyNow();
            shown_.pop_back();
        }
    }

private:
    bool make(engine::Node& container, std::size_t cell, const Mark* wanted)
    {
        const engine::Template& from = wanted ? mark : blank;
        std::unique_ptr<engine::Node> node = from ? from() : nullptr;
        if (!node) {
            // Without a cell here every later one would land in the wrong place: draw none.
            removeAll(container);
            return false;
        }
        node->setActive(true);
        node->setLocalScale(engine::Vec3::one());
        engine::Node& placed = container.insertChild(cell, std::move(node));
        if (wanted && dress)
            dress(placed, *wanted);
        return true;
    }

    void removeAll(engine::Node& container)
    {
        while (container.childCount() > 0)
            container.child(container.childCount() - 1)->destroyNow();
        shown_.clear();
    }

    std::vector<std::optional<Mark>> shown_;
};

} // namespace punto
