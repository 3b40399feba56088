/*
 * Drives the ranking card of a live table scene and checks what it shows after a press, a new list
 * or a stretch of time. The usual path is getTopRanks() to open the card, TopRanking() to deliver
 * a list, then a press or a direct call to next() or pre(). The widgets are read back through
 * shownOn(), while the card's own index, current, is -1 when it has no entry to show. A
 * SocialTableScene is built afresh for each run, so no page position or timer carries over from
 * one test to another.
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/table/TableRankingView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace punto::testing {
namespace {

// The fields are derived from the position, so a wrong index shows up in them: entry 1 has level
// 39 and picture "1", entry 2 has level 38 and picture "2". A count of zero gives an empty list.
std::vector<RankingModel> ranking(int count)
{
    std::vector<RankingModel> list;
    for (int k = 1; k <= count; ++k) {
        RankingModel entry;
        entry.Rank = std::to_string(k);
        entry.NickName = "Player " + std::to_string(k);
        entry.Level = std::to_string(40 - k);
        entry.ProfilePic = std::to_string(k);
        list.push_back(entry);
    }
    return list;
}

struct Shown {
    std::string name;
    std::string count;
    std::string size;
    bool next;
    bool pre;
};

// Reads the widgets rather than the card's index, so the checks cover what a player would see.
Shown shownOn(const TableRankingView& card)
{
    return { card.nickNameText->text(), card.currentCount->text(), card.listSize->text(), card.nextButton->interactable(),
        card.preButton->interactable() };
}

// Uses EXPECT throughout, so one wrong page reports all its differences at once; the step text
// tells which press of a loop failed.
void expectShown(const TableRankingView& card, const Shown& expected, const std::string& step)
{
    Shown now = shownOn(card);
    EXPECT_EQ(now.name, expected.name) << step;
    EXPECT_EQ(now.count, expected.count) << step;
    EXPECT_EQ(now.size, expected.size) << step;
    EXPECT_EQ(now.next, expected.next) << step << ": next";
    EXPECT_EQ(now.pre, expected.pre) << step << ": previous";
}

TEST(TableRankingViewTest, OpenShowsTheCardHidesItsButtonAndAsksForTheRanking)
{
    SocialTableScene t;
    TableRankingView& card = *t.social->rankingView;
    EXPECT_FALSE(card.node().activeSelf());
    EXPECT_TRUE(card.TableRankingOpenButton->activeSelf());
    // Goes through the button's own click event, so a button that is not wired to the card fails
    // here.
    card.TableRankingOpenButton->getComponent<engine::Button>()->onClick();
    EXPECT_TRUE(card.node().activeSelf());
    EXPECT_FALSE(card.TableRankingOpenButton->activeSelf());
    auto asked = t.requestsWith(GameEvent::GET_RANKING_REQUEST);
    // Must stop the test on failure, because the next line indexes the first request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body["UserId"], MyUserId);
}

TEST(TableRankingViewTest, AListOfOneShowsOneOfOneAndLeavesPreviousAsItWas)
{
    // Both starting states are needed: with one alone, a card that always forced the previous
    // button to that state would pass too.
    for (bool previousBefore : { false, true }) {
        SocialTableScene t;
        t.social->getTopRanks();
        TableRankingView& card = *t.social->rankingView;
        card.preButton->setInteractable(previousBefore);
        t.social->TopRanking(ranking(1));
        expectShown(card, { "Player 1", "1", "1", false, previousBefore }, "one entry");
        EXPECT_EQ(card.levelText->text(), "39");
        EXPECT_EQ(card.picImage->spriteName(), "1");
    }
}

TEST(TableRankingViewTest, PagesThroughThreeEntries)
{
    SocialTableScene t;
    t.social->getTopRanks();
    TableRankingView& card = *t.social->rankingView;
    // Showing the first entry does not set this button, so its state is fixed here to make the
    // first row below predictable.
    card.preButton->setInteractable(false);
    t.social->TopRanking(ranking(3));

    struct Step {
        const char* press;
        Shown shown;
    };
    // The rows build on each other: a press starts from the page the row before left. The empty
    // press checks the card straight after the list arrives. With three entries, next goes off on
    // page 3 and pre on page 1, and a further press there changes nothing.
    const std::vector<Step> steps {
        { "", { "Player 1", "1", "3", true, false } },
        { "next", { "Player 2", "2", "3", true, true } },
        { "next", { "Player 3", "3", "3", false, true } },
        { "next", { "Player 3", "3", "3", false, true } }, // past the end: nothing moves
        { "pre", { "Player 2", "2", "3", true, true } },
        { "pre", { "Player 1", "1", "3", true, false } },
        { "pre", { "Player 1", "1", "3", true, false } },
    };
    for (const auto& step : steps) {
        if (std::string(step.press) == "next")
            card.nextButton->onClick();
        else if (std::string(step.press) == "pre")
            card.preButton->onClick();
        expectShown(card, step.shown, std::string("after ") + step.press + " -> " + step.shown.name);
    }
}

TEST(TableRankingViewTest, AnEmptyListOrNoListLeavesTheTextsAndOnlyRestartsTheTimer)
{
    SocialTableScene t;
    t.social->getTopRanks();
    TableRankingView& card = *t.social->rankingView;
    // No list has arrived yet, so neither direction may move the index away from -1.
    card.pre();
    card.next();
    EXPECT_EQ(card.current, -1);
    t.social->TopRanking(ranking(2));
    // The empty list replaces two entries: the name of the first stays on screen, but the index
    // falls back to -1, so the pre() below has no old page to step to.
    t.social->TopRanking({});
    EXPECT_EQ(card.nickNameText->text(), "Player 1");
    EXPECT_EQ(card.current, -1);
    card.pre();
    EXPECT_EQ(card.current, -1);
}

TEST(TableRankingViewTest, ClosesThirtySecondsAfterTheLastPress)
{
    SocialTableScene t;
    t.social->getTopRanks();
    t.social->TopRanking(ranking(3));
    TableRankingView& card = *t.social->rankingView;

    t.run(29);
    ASSERT_TRUE(card.node().activeSelf());
    card.next(); // at 29 s: open until 59 s
    // Without a restart the card would have closed at 30 s, so being open at 58.9 s shows that the
    // press moved the deadline. The next 0.2 s crosses it with room for several frames.
    t.run(29.9);
    EXPECT_TRUE(card.node().activeSelf()) << "at 58.9 s";
    EXPECT_FALSE(card.TableRankingOpenButton->activeSelf());
    t.run(0.2);
    EXPECT_FALSE(card.node().activeSelf()) << "at 59.1 s";
    EXPECT_TRUE(card.TableRankingOpenButton->activeSelf());

    // Shown again, it starts a fresh 30 s.
    t.social->getTopRanks();
    t.run(29.9);
    EXPECT_TRUE(card.node().activeSelf());
    t.run(0.2);
    EXPECT_FALSE(card.node().activeSelf());
}

} // namespace
} // namespace punto::testing
