/*
 * Records the hands of a shoe and builds the messages that describe them. add() feeds a hand to
 * the big road first and passes the cell it got to the three derived roads; body() then turns that
 * state into records for both everything() and afterLastHand(). Nothing is cached, so a message is
 * rebuilt from the full list of hands.
 */
#include "server/table/roads/RoadBook.h"

#include <string>

namespace punto::table {

namespace {

constexpr std::array derivedKinds { DerivedRoadKind::BigEye, DerivedRoadKind::Small, DerivedRoadKind::CockroachPig };

// The kinds count from 1 and the array from 0; the constructor must list the roads in this same
// order.
std::size_t slotOf(DerivedRoadKind kind) { return static_cast<std::size_t>(kind) - 1; }

bool isKnownWinner(Winner winner)
{
    return winner == Winner::Player || winner == Winner::Banker || winner == Winner::Tie;
}

WinnerData winnerDataOf(const RoundResult& result)
{
    WinnerData data;
    // add() lets no other winner into hands_, so one of the cases matches. "B" is the colour of a
    // Player win but the type of a Banker win.
    switch (result.winner) {
    case Winner::Player:
        data.Type = "P";
        data.Clr = "B";
        break;
    case Winner::Banker:
        data.Type = "B";
        data.Clr = "R";
        break;
    case Winner::Tie:
        data.Type = "T";
        data.Clr = "G";
        break;
    }
    data.No = std::to_string(result.total);
    data.IsPP = hasPlayerPair(result.pairs);
    data.IsBP = hasBankerPair(result.pairs);
    data.WUList.emplace();
    return data;
}

} // namespace

RoadBook::RoadBook()
    : derived_ { DerivedRoad(DerivedRoadKind::BigEye), DerivedRoad(DerivedRoadKind::Small),
        DerivedRoad(DerivedRoadKind::CockroachPig) }
{
}

AddOutcome RoadBook::add(const RoundResult& result)
{
    if (!isKnownWinner(result.winner))
        return AddOutcome::Ignored;
    RoundResult kept = result;
    if (kept.total < 0 || kept.total > 9)
        kept.total = 0;
    hands_.push_back(kept);
    std::optional<BigRoadPosition> placed = bigRoad_.add(kept.winner);
    // A tie comes through here too, with no position, so that the roads drop the flag left by the
    // hand before.
    for (DerivedRoad& road : derived_)
        road.follow(bigRoad_, placed);
    return AddOutcome::Added;
}

void RoadBook::clear()
{
    hands_.clear();
    bigRoad_.clear();
    for (DerivedRoad& road : derived_)
        road.clear();
}

const DerivedRoad& RoadBook::road(DerivedRoadKind kind) const { return derived_[slotOf(kind)]; }

BeadPlateData RoadBook::everything() const { return body(Lists::All); }

BeadPlateData RoadBook::afterLastHand() const { return body(Lists::ChangedInLastHand); }

NextWin RoadBook::nextWin(Winner winner) const
{
    std::array<NullableText, 3> codes;
    // A tie has no position, so the three codes stay empty.
    if (std::optional<BigRoadPosition> position = bigRoad_.positionOf(winner)) {
        for (DerivedRoadKind kind : derivedKinds) {
            if (std::optional<RoadColour> colour = road(kind).colourAt(bigRoad_, *position))
                codes[slotOf(kind)] = std::string(colourCode(*colour));
        }
    }
    NextWin next;
    next.BERR = codes[slotOf(DerivedRoadKind::BigEye)];
    next.SRR = codes[slotOf(DerivedRoadKind::Small)];
    next.CPR = codes[slotOf(DerivedRoadKind::CockroachPig)];
    return next;
}

BeadPlateData RoadBook::body(Lists lists) const
{
    BeadPlateDataModel model;
    auto& beads = model.BPMList.emplace();
    beads.reserve(hands_.size());
    for (const RoundResult& hand : hands_) {
        BeadPlateModel bead;
        bead.Inx = static_cast<std::int32_t>(beads.size() + 1);
        bead.WDList.emplace().push_back(winnerDataOf(hand));
        beads.push_back(std::move(bead));
    }

    auto derivedList = [&](DerivedRoadKind kind) -> std::optional<std::vector<BigEyeRoad>> {
        const DerivedRoad& derived = road(kind);
        // No list at all differs from an empty one: a road that has not started yields an empty
        // list in everything(), and none in afterLastHand().
        if (lists == Lists::ChangedInLastHand && !derived.gainedMarkInLastHand())
            return std::nullopt;
        return derived.entries();
    };
    model.BERList = derivedList(DerivedRoadKind::BigEye);
    model.SRList = derivedList(DerivedRoadKind::Small);
    model.CPList = derivedList(DerivedRoadKind::CockroachPig);
    model.PWin = nextWin(Winner::Player);
    model.BWin = nextWin(Winner::Banker);

    BeadPlateData data;
    data.BeadPlateDataModel = std::move(model);
    return data;
}

} // namespace punto::table
