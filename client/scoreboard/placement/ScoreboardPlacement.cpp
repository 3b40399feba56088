/*
 * Takes a road record along one of two paths: addNewestRound places the last element of each list,
 * addWholeShoe walks them all. Both go through addResult for the bead plate and big road and
 * addMark for the derived roads, which share one problem tally by reference. report then makes at
 * most one warning of it.
 */
#include "client/scoreboard/placement/ScoreboardPlacement.h"

#include <spdlog/spdlog.h>

#include <string>

namespace punto {

namespace {

bool holdsAny(const auto& list) { return list.has_value() && !list->empty(); }

void report(std::string_view event, const RoadRecordProblems& problems)
{
    if (problems.any())
        spdlog::warn("ScoreboardPlacement: {} placed in part: {}", event, problems.describe());
}

} // namespace

// The big road goes first because it refuses results once the shoe is full, which keeps them off
// the bead plate too. A bad round text costs the bead alone.
void ScoreboardPlacement::addResult(const WinnerData& winner, std::string_view roundText, RoadRecordProblems& problems)
{
    CardWinCountModel result = cardWinCountOf(winner);
    if (result.UserType == UserType::NONE)
        ++problems.unknownSides;
    // A result the big road refuses would have no round on the table either.
    if (!bigRoad_.add(result)) {
        ++problems.beyondShoe;
        return;
    }
    if (!beadPlate_.add(result, roundText))
        ++problems.beadsWithoutSlot;
}

void ScoreboardPlacement::addMark(DerivedRoadPlacement& road, const ColorData& colour, RoadRecordProblems& problems)
{
    if (!isKnownColourCode(colour.Clr.text()))
        ++problems.unknownColours;
    if (!road.add(colour.Clr))
        ++problems.beyondShoe;
}

template<typename Road>
void ScoreboardPlacement::addNewestMark(Road& road, const BeadPlateDataModel& roads, RoadRecordProblems& problems)
{
    const auto& entries = Road::marksOf(roads);
    if (!holdsAny(entries))
        return;
    const BigEyeRoad& newest = entries->back();
    if (!holdsAny(newest.ClrList)) {
        ++problems.entriesWithoutColours;
        return;
    }
    // With entries R, R and then B, R, only the final R is placed; the earlier marks are expected
    // on the road already.
    addMark(road, newest.ClrList->back(), problems);
}

template<typename Road>
void ScoreboardPlacement::addEveryMark(Road& road, const BeadPlateDataModel& roads, RoadRecordProblems& problems)
{
    const auto& entries = Road::marksOf(roads);
    if (!entries)
        return;
    for (const BigEyeRoad& entry : *entries) {
        if (!holdsAny(entry.ClrList)) {
            ++problems.entriesWithoutColours;
            continue;
        }
        for (const ColorData& colour : *entry.ClrList)
            addMark(road, colour, problems);
    }
}

RoadRecordProblems ScoreboardPlacement::addNewestRound(const BeadPlateDataModel& roads, std::string_view roundText)
{
    RoadRecordProblems problems;
    // An empty or missing list is how the server says that a road gained nothing; only an
    // entry that is there but empty is wrong.
    if (holdsAny(roads.BPMList)) {
        const BeadPlateModel& newest = roads.BPMList->back();
        if (holdsAny(newest.WDList))
            addResult(newest.WDList->back(), roundText, problems);
        else
            ++problems.entriesWithoutResults;
    }
    addNewestMark(bigEye_, roads, problems);
    addNewestMark(smallRoad_, roads, problems);
    addNewestMark(cockroachPig_, roads, problems);
    // Each side is replaced only when present, so the other can keep the colours of an earlier
    // record.
    if (roads.PWin)
        playerWin_ = NextWinColours::of(*roads.PWin);
    if (roads.BWin)
        bankerWin_ = NextWinColours::of(*roads.BWin);
    report("BEAD_RESPONSE", problems);
    return problems;
}

// Nothing is cleared first: on roads that still hold marks, the beads would be overwritten from
// round 1 while the other roads went on growing.
ScoreboardPlacement::WholeShoe ScoreboardPlacement::addWholeShoe(const BeadPlateDataModel& roads)
{
    WholeShoe shoe;
    if (roads.BPMList) {
        int round = 0;
        for (const BeadPlateModel& entry : *roads.BPMList) {
            if (!holdsAny(entry.WDList)) {
                ++shoe.problems.entriesWithoutResults;
                continue;
            }
            for (const WinnerData& winner : *entry.WDList) {
                // Rounds follow results, not entries: entries with 2, 0 and 1 results give rounds
                // 1, 2 and 3.
                ++round;
                addResult(winner, std::to_string(round), shoe.problems);
            }
        }
        // Three results give 4, and a list that is present but empty gives 1.
        shoe.nextRound = round + 1;
    }
    addEveryMark(bigEye_, roads, shoe.problems);
    addEveryMark(smallRoad_, roads, shoe.problems);
    addEveryMark(cockroachPig_, roads, shoe.problems);
    report("NEW_USER_BEADPLATE", shoe.problems);
    return shoe;
}

// The roads end in different shapes: the bead plate and big road keep their length with blank
// cells, while the derived roads have no cells left.
void ScoreboardPlacement::clear()
{
    beadPlate_.clear();
    bigRoad_.clear();
    bigEye_.clear();
    smallRoad_.clear();
    cockroachPig_.clear();
}

} // namespace punto
