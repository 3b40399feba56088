#pragma once

#include "client/scoreboard/placement/RoadGrid.h"
#include "client/scoreboard/records/CardWinCountModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace punto::grid_cells {

// The occupied cells of a grid in cell order, each as its number and a letter: "0B 1T 6P".
template<typename Mark, typename LetterOf>
std::string cellsText(const RoadGrid<Mark>& grid, LetterOf letterOf)
{
    std::string text;
    for (int cell = 0; cell < grid.cellCount(); ++cell) {
        const Mark* mark = grid.markAt(cell);
        if (!mark)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(cell);
        text += letterOf(*mark);
    }
    return text;
}

// The column of the rightmost mark; -1 for a grid without marks.
template<typename Mark>
int lastMarkedColumn(const RoadGrid<Mark>& grid)
{
    for (int cell = grid.cellCount() - 1; cell >= 0; --cell)
        if (grid.isOccupied(cell))
            return RoadGrid<Mark>::columnOf(cell);
    return -1;
}

inline char sideLetter(const CardWinCountModel& result)
{
    switch (result.UserType) {
    case UserType::BANKER:
        return 'B';
    case UserType::PLAYER:
        return 'P';
    case UserType::TIE:
        return 'T';
    case UserType::NONE:
        break;
    }
    return 'N';
}

inline std::string sideCells(const RoadGrid<CardWinCountModel>& grid) { return cellsText(grid, sideLetter); }

// "BBPT": one result per letter; N is a result of no known side.
inline std::vector<CardWinCountModel> resultsOf(std::string_view letters)
{
    std::vector<CardWinCountModel> results;
    for (char letter : letters) {
        CardWinCountModel result;
        result.UserType = letter == 'B' ? UserType::BANKER
            : letter == 'P'             ? UserType::PLAYER
            : letter == 'T'             ? UserType::TIE
                                        : UserType::NONE;
        results.push_back(result);
    }
    return results;
}

} // namespace punto::grid_cells
