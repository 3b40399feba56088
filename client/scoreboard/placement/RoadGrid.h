#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace punto {

// The cells of one road, laid out in columns of six: cell i lies in column i / 6, row i % 6,
// rows top to bottom, columns left to right. A cell is blank or holds one mark; the grid only
// grows by whole blank columns at its end, so a view can draw it column by column.
template<typename Mark>
class RoadGrid {
public:
    static constexpr int Rows = 6;

    static constexpr int columnOf(int cell) { return cell / Rows; }
    static constexpr int rowOf(int cell) { return cell % Rows; }

    int cellCount() const { return static_cast<int>(cells_.size()); }
    int columnCount() const { return cellCount() / Rows; }

    // A cell outside the grid counts as free: the placement grows the grid before it lands there.
    bool isOccupied(int cell) const { return markAt(cell) != nullptr; }

    // The mark in the cell; null for a blank cell or one outside the grid.
    const Mark* markAt(int cell) const
    {
        if (cell < 0 || cell >= cellCount() || !cells_[static_cast<std::size_t>(cell)])
            return nullptr;
        return &*cells_[static_cast<std::size_t>(cell)];
    }

    int markCount() const { return markCount_; }

    void appendBlankColumn() { cells_.resize(cells_.size() + Rows); }

    // Replaces the blank cell with the mark. The placement rules keep every target inside the
    // grid; should one fall outside, the grid grows to it rather than losing the mark.
    void place(int cell, Mark mark)
    {
        if (cell < 0)
            return;
        while (cell >= cellCount())
            appendBlankColumn();
        auto& target = cells_[static_cast<std::size_t>(cell)];
        if (!target)
            ++markCount_;
        target = std::move(mark);
    }

    // Every cell moves one column to the left; the first column is gone.
    void dropFirstColumn()
    {
        std::size_t dropped = std::min<std::size_t>(Rows, cells_.size());
        for (std::size_t cell = 0; cell < dropped; ++cell)
            markCount_ -= cells_[cell] ? 1 : 0;
        cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(dropped));
    }

    // Blank every cell and keep the grid's length.
    void blankAll()
    {
        for (auto& cell : cells_)
            cell.reset();
        markCount_ = 0;
    }

    void removeAll()
    {
        cells_.clear();
        markCount_ = 0;
    }

private:
    std::vector<std::optional<Mark>> cells_;
    int markCount_ = 0;
};

} // namespace punto
