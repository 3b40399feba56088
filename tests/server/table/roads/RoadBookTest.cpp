/*
 * Plays shoes into a RoadBook and checks the message bodies it builds against the roads it keeps.
 * The body after each hand carries only the derived roads that gained a mark, and those marks,
 * strung together, must equal what the full body draws. Predictions for the next hand are checked
 * by playing that hand on a copy of the book. The remaining tests pin the JSON of single beads, an
 * unknown winner and the reset between shoes.
 */
#include "server/table/roads/RoadBook.h"
#include "client/foundation/RecordJson.h"
#include "tests/server/table/roads/RoadSequence.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace punto::table {
namespace {

constexpr std::array kinds { DerivedRoadKind::BigEye, DerivedRoadKind::Small, DerivedRoadKind::CockroachPig };

// Returns a reference into the model, so the model must outlive it. The last kind breaks out to
// the final return, which leaves no path without a value.
const std::optional<std::vector<BigEyeRoad>>& listOf(const BeadPlateDataModel& model, DerivedRoadKind kind)
{
    switch (kind) {
    case DerivedRoadKind::BigEye:
        return model.BERList;
    case DerivedRoadKind::Small:
        return model.SRList;
    case DerivedRoadKind::CockroachPig:
        break;
    }
    return model.CPList;
}

const NullableText& codeOf(const NextWin& next, DerivedRoadKind kind)
{
    switch (kind) {
    case DerivedRoadKind::BigEye:
        return next.BERR;
    case DerivedRoadKind::Small:
        return next.SRR;
    case DerivedRoadKind::CockroachPig:
        break;
    }
    return next.CPR;
}

// What the client draws when a player joins: every colour of every entry, in order.
std::string drawnOnJoining(const std::vector<BigEyeRoad>& entries)
{
    // An entry without a list adds nothing, but a mark without a colour adds "?", so it shows up
    // as a difference instead of vanishing.
    std::string drawn;
    for (const BigEyeRoad& entry : entries) {
        for (const ColorData& mark : entry.ClrList.value_or(std::vector<ColorData> {}))
            drawn += mark.Clr.value_or("?");
    }
    return drawn;
}

struct NamedShoe {
    const char* name;
    std::vector<RoundResult> results;
};

void PrintTo(const NamedShoe& shoe, std::ostream* out) { *out << shoe.name; }

// GetParam hands each of these to both RoadBookShoes tests.
const NamedShoe shoes[] = {
    { "Dragon", road_sequence::resultsOf("BBPPPBPPBBBBBBBB") },
    { "TiesFirstAndBetween", road_sequence::resultsOf("TTBBTPPPTBPTPBBBTBBBBBTTPB") },
    // Longer than any shoe holds.
    { "OneHundredAndFiftyHands", road_sequence::sampleShoe(150) },
};

class RoadBookShoes : public ::testing::TestWithParam<NamedShoe> { };

TEST_P(RoadBookShoes, AfterLastHandSendsExactlyTheNewMarks)
{
    RoadBook book;
    std::array<std::string, 3> drawnAfterHands;
    std::size_t hand = 0;
    for (const RoundResult& result : GetParam().results) {
        ++hand;
        // Taken before add, because afterwards the old lengths are gone and a gained mark could
        // not be told from an earlier one.
        std::array<std::size_t, 3> marksBefore {};
        for (std::size_t index = 0; index < kinds.size(); ++index)
            marksBefore[index] = book.road(kinds[index]).marks().size();
        ASSERT_EQ(book.add(result), AddOutcome::Added);

        BeadPlateData after = book.afterLastHand();
        ASSERT_TRUE(after.BeadPlateDataModel.has_value());
        const BeadPlateDataModel& model = *after.BeadPlateDataModel;
        ASSERT_TRUE(model.BPMList.has_value());
        // The bead list holds the whole shoe so far, ties included, and its numbering starts at 1.
        ASSERT_EQ(model.BPMList->size(), hand);
        EXPECT_EQ(model.BPMList->back().Inx, static_cast<std::int32_t>(hand));
        EXPECT_TRUE(model.PWin.has_value());
        EXPECT_TRUE(model.BWin.has_value());

        for (std::size_t index = 0; index < kinds.size(); ++index) {
            const std::vector<RoadColour>& marks = book.road(kinds[index]).marks();
            const auto& list = listOf(model, kinds[index]);
            bool gained = marks.size() > marksBefore[index];
            // The list must be absent when the road gained nothing: a client that draws the last
            // colour of any list it receives would otherwise draw an old mark again.
            ASSERT_EQ(list.has_value(), gained) << "hand " << hand << ", road " << index + 1;
            if (!gained)
                continue;
            // One hand adds at most one mark to a road, so sending the last one is enough.
            EXPECT_EQ(marks.size(), marksBefore[index] + 1);
            ASSERT_FALSE(list->empty());
            ASSERT_TRUE(list->back().ClrList.has_value() && !list->back().ClrList->empty());
            // The client draws the last colour of the last entry.
            const NullableText& drawn = list->back().ClrList->back().Clr;
            EXPECT_EQ(drawn, colourCode(marks.back())) << "hand " << hand << ", road " << index + 1;
            drawnAfterHands[index] += drawn.value_or("?");
        }
    }

    // Someone who joins now must see the same marks, in the same order, as someone who followed
    // every hand.
    BeadPlateData all = book.everything();
    ASSERT_TRUE(all.BeadPlateDataModel.has_value());
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const auto& list = listOf(*all.BeadPlateDataModel, kinds[index]);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(drawnOnJoining(*list), drawnAfterHands[index]) << "road " << index + 1;
    }
}

TEST_P(RoadBookShoes, NextWinIsWhatTheNextHandAdds)
{
    RoadBook book;
    std::size_t hand = 0;
    for (const RoundResult& result : GetParam().results) {
        // Both sides are tried before each hand, starting with the empty book, whichever side the
        // shoe really gives next.
        for (Winner side : { Winner::Player, Winner::Banker }) {
            NextWin predicted = book.nextWin(side);
            BeadPlateData body = book.everything();
            EXPECT_EQ(toJsonText(side == Winner::Player ? body.BeadPlateDataModel->PWin : body.BeadPlateDataModel->BWin),
                toJsonText(predicted));
            // The trial hand goes into a copy, so the real book stays at the current hand and the
            // second side starts from the same state.
            RoadBook then = book;
            then.add({ side, 0, Pairs::None });
            for (DerivedRoadKind kind : kinds) {
                const DerivedRoad& road = then.road(kind);
                // Stays null unless the trial hand gained a mark. Without that question,
                // marks().back() could return the mark of an earlier hand, or be called on an
                // empty list.
                NullableText added;
                if (road.gainedMarkInLastHand())
                    added = std::string(colourCode(road.marks().back()));
                EXPECT_EQ(codeOf(predicted, kind), added)
                    << "after hand " << hand << ", side " << static_cast<int>(side) << ", road " << static_cast<int>(kind);
            }
        }
        // The real result goes in only after both predictions have been checked.
        book.add(result);
        ++hand;
    }
}

INSTANTIATE_TEST_SUITE_P(Shoes, RoadBookShoes, ::testing::ValuesIn(shoes),
    [](const ::testing::TestParamInfo<NamedShoe>& param) { return std::string(param.param.name); });

TEST(RoadBook, NextWinOfAnEarlyShoe)
{
    RoadBook book;
    // Columns 2 3: a Player lengthens column 1 past column 0 (row 3: absent twice, red); a
    // Banker opens column 2 after two unequal columns (blue). The other roads have not started.
    for (const RoundResult& result : road_sequence::resultsOf("BBPPP"))
        book.add(result);
    // Fields without a value are left out of the JSON, so this text also proves that the small
    // road and the cockroach pig predict nothing yet.
    EXPECT_EQ(toJsonText(book.nextWin(Winner::Player)), R"({"BERR":"R"})");
    EXPECT_EQ(toJsonText(book.nextWin(Winner::Banker)), R"({"BERR":"B"})");
    // A tie changes nothing; nor does the side of the tie result asked about.
    book.add({ Winner::Tie, 3, Pairs::Both });
    EXPECT_EQ(toJsonText(book.nextWin(Winner::Player)), R"({"BERR":"R"})");
    EXPECT_EQ(toJsonText(book.nextWin(Winner::Tie)), "{}");
}

struct BeadCase {
    const char* name;
    RoundResult result;
    const char* winnerData;
};

void PrintTo(const BeadCase& beadCase, std::ostream* out) { *out << beadCase.name; }

class RoadBookBeads : public ::testing::TestWithParam<BeadCase> { };

TEST_P(RoadBookBeads, CarryTheResult)
{
    RoadBook book;
    // A hand before the tested one makes its bead number 2, so the test shows that back() is the
    // newest bead and that numbering goes on.
    book.add({ Winner::Banker, 1, Pairs::None });
    ASSERT_EQ(book.add(GetParam().result), AddOutcome::Added);
    BeadPlateData body = book.afterLastHand();
    const BeadPlateModel& bead = body.BeadPlateDataModel->BPMList->back();
    EXPECT_EQ(bead.Inx, 2);
    EXPECT_EQ(toJsonText(bead.WDList), GetParam().winnerData);
}

// Type is the side and Clr the colour, so the letter B means Banker in one and blue in the other:
// a Player bead has Type P and Clr B. Totals outside 0 to 9 are written as "0", as 42 and -3 show.
const BeadCase beadCases[] = {
    { "Player", { Winner::Player, 8, Pairs::None },
        R"([{"Type":"P","No":"8","Clr":"B","IsBP":false,"IsPP":false,"WUList":[]}])" },
    { "BankerWithBankerPair", { Winner::Banker, 6, Pairs::Banker },
        R"([{"Type":"B","No":"6","Clr":"R","IsBP":true,"IsPP":false,"WUList":[]}])" },
    { "TieWithBothPairs", { Winner::Tie, 5, Pairs::Both },
        R"([{"Type":"T","No":"5","Clr":"G","IsBP":true,"IsPP":true,"WUList":[]}])" },
    { "TotalAboveNineIsUnknown", { Winner::Banker, 42, Pairs::Player },
        R"([{"Type":"B","No":"0","Clr":"R","IsBP":false,"IsPP":true,"WUList":[]}])" },
    { "NegativeTotalIsUnknown", { Winner::Player, -3, Pairs::None },
        R"([{"Type":"P","No":"0","Clr":"B","IsBP":false,"IsPP":false,"WUList":[]}])" },
};

INSTANTIATE_TEST_SUITE_P(Cases, RoadBookBeads, ::testing::ValuesIn(beadCases),
    [](const ::testing::TestParamInfo<BeadCase>& param) { return std::string(param.param.name); });

TEST(RoadBook, IgnoresAWinnerItDoesNotKnow)
{
    RoadBook book;
    book.add({ Winner::Banker, 4, Pairs::None });
    // The full body is kept as text, so any trace of the ignored hand, in beads, roads or
    // predictions, would show in the comparison.
    std::string before = toJsonText(book.everything());
    EXPECT_EQ(book.add({ static_cast<Winner>(7), 4, Pairs::None }), AddOutcome::Ignored);
    EXPECT_EQ(book.handCount(), 1U);
    EXPECT_EQ(toJsonText(book.everything()), before);
}

TEST(RoadBook, ClearStartsANewShoe)
{
    RoadBook book;
    for (const RoundResult& result : road_sequence::sampleShoe(60))
        book.add(result);
    book.clear();
    // Comparing with a fresh book catches state that clear leaves behind; the literal text below
    // then fixes that an empty book sends empty lists rather than omitting them.
    EXPECT_EQ(toJsonText(book.everything()), toJsonText(RoadBook().everything()));
    EXPECT_EQ(toJsonText(book.everything()),
        R"({"BeadPlateDataModel":{"BPMList":[],"BERList":[],"SRList":[],"CPList":[],"PWin":{},"BWin":{}}})");
    // The first hand of the new shoe is hand 1 and gains no derived mark.
    book.add({ Winner::Player, 2, Pairs::None });
    BeadPlateData after = book.afterLastHand();
    EXPECT_EQ(after.BeadPlateDataModel->BPMList->size(), 1U);
    EXPECT_EQ(after.BeadPlateDataModel->BPMList->front().Inx, 1);
    // Unlike the full body, which sends an empty list, the body after a hand has no list at all
    // for a road without a new mark.
    EXPECT_FALSE(after.BeadPlateDataModel->BERList.has_value());
}

} // namespace
} // namespace punto::table
