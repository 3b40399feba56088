// Whole rounds played by real clients through the real server on the virtual clock: what
// each player gets, in which order, with which bodies and at which virtual time; a player
// who comes in mid-round, and one who drops and comes back.
#include "client/net/records/BetCoinList.h"
#include "client/net/records/BlankCardModel.h"
#include "client/net/records/CardCountModel.h"
#include "client/net/records/HandIdModel.h"
#include "client/net/records/NewUserGameData.h"
#include "client/net/records/PlayerCardListModel.h"
#include "client/net/records/PlayerData.h"
#include "client/net/records/WiningList.h"
#include "server/table/cards/Hand.h"
#include "tests/server/table/live/LiveTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace punto::table::testing {
namespace {

// One line of an expected event sequence. Several events may share a time, so their place in the
// vector carries the order that the tests also check.
struct Expected {
    milliseconds at;
    GameEvent code;
};

// Both overloads turn events into text such as "6500 BLANK_CARD", so one vector comparison checks
// time, code and order together, and a mismatch prints in readable form. Bodies are left out and
// have to be checked separately.
std::vector<std::string> lines(const std::vector<Expected>& expected)
{
    std::vector<std::string> out;
    for (const auto& e : expected)
        out.push_back(std::to_string(e.at.count()) + " " + std::string(enumName(e.code)));
    return out;
}

std::vector<std::string> lines(const std::vector<TimedEvent>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(std::to_string(e.at.count()) + " " + std::string(enumName(e.code)));
    return out;
}

// What every player at the table gets from the close of betting to the next window, for a
// window that opened at `opened` (a 20 s window: bets stop 15 s before its end).
std::vector<Expected> dealAndResults(const Hand& hand, milliseconds opened)
{
    std::vector<Expected> out;
    // Betting closes 5000 ms after the window opens. No event marks that moment, so the time is
    // advanced without adding an entry.
    milliseconds t = opened + 5000ms;
    // Pauses are relative: each call moves the running time on once, then gives that same time to
    // the codes listed. Changing one pause therefore shifts everything after it, including the end
    // of the round.
    auto at = [&](milliseconds pause, std::initializer_list<GameEvent> codes) {
        t += pause;
        for (GameEvent code : codes)
            out.push_back({t, code});
    };
    // Counted from the opening of the window, the cards go face down at 6500 ms, and the first
    // three are shown at 10500, 11500 and 12500 ms. The tests choose their moments to join, drop
    // and return from these gaps.
    at(1500ms, {GameEvent::BLANK_CARD});
    at(4000ms, {GameEvent::NEW_CARD}); // the Player's first card
    at(1000ms, {GameEvent::NEW_CARD}); // the Banker's first
    at(1000ms, {GameEvent::NEW_CARD}); // the Player's second, squeezed
    // At 18000 ms the count for the Player's two cards comes together with the Banker's second
    // card, whose own count follows at 22500 ms.
    at(5500ms, {GameEvent::CARD_COUNT, GameEvent::NEW_CARD});
    at(4500ms, {GameEvent::CARD_COUNT});
    // Runs once per third card, and not at all for a four-card hand. A third card is shown at the
    // same time as the count before it, hence the zero pause, and its own count comes 4500 ms
    // later. One third card therefore adds 4500 ms to the round.
    for (std::size_t third = 4; third < hand.orderCount; ++third) {
        at(0ms, {GameEvent::NEW_CARD});
        at(4500ms, {GameEvent::CARD_COUNT});
    }
    at(1000ms, {GameEvent::WINNER_HIGHLIGHT, GameEvent::PAIR_WIN_LIST, GameEvent::WINNER,
                GameEvent::UPDATE_PLAYER_SCORE, GameEvent::BEAD_RESPONSE});
    at(6000ms, {GameEvent::RESET_DATA});
    // The next window must stay the last entry, because callers read its opening time from
    // round.back().at. That is 30500 ms after this window opened for a four-card hand, 35000 ms
    // for five cards and 39500 ms for six.
    at(1000ms, {GameEvent::HAND_ID, GameEvent::BET_COINS_LIST});
    return out;
}

// Inserts `block` after every event up to `at`.
void insertAt(std::vector<Expected>& sequence, milliseconds at, std::initializer_list<GameEvent> block)
{
    // The comparison is strict, so the block lands behind events with the same time. The sequence
    // must already be sorted by time; if nothing is later, the block goes at the end.
    auto where = std::find_if(sequence.begin(), sequence.end(), [&](const Expected& e) { return e.at > at; });
    // The block is built apart and inserted in one call, since inserting into the vector event by
    // event would invalidate the position found above.
    std::vector<Expected> added;
    for (GameEvent code : block)
        added.push_back({at, code});
    sequence.insert(where, added.begin(), added.end());
}

// What a Player or Banker stake brings back.
std::int64_t returnedOn(BetOn area, std::int64_t stake, const Hand& hand)
{
    // The result includes the stake itself, so 0 means a lost bet and a tie gives back exactly
    // what was staked.
    if (hand.outcome == UserType::TIE)
        return stake;
    if (area == BetOn::PLAYER)
        return hand.outcome == UserType::PLAYER ? 2 * stake : 0;
    // A Banker win pays 95 percent on top of the stake: 1000 brings back 1950. Multiplying before
    // dividing keeps the integer arithmetic exact for the stakes used here. An area other than
    // PLAYER ends up on this line.
    return hand.outcome == UserType::BANKER ? stake + stake * 95 / 100 : 0;
}

// Counts only the first two cards, as the table does before a third is drawn; the side's total
// already includes the third. Seven and eight points make 15, which counts as 5.
int twoCardTotal(const HandSide& side) { return (side.cards[0].points() + side.cards[1].points()) % 10; }

// Returns a pointer into the caller's vector, so that vector must outlive it. A user without a
// seat gives null, which the tests rule out with an assertion before reading the seat's fields.
const PlayerData* seatOf(const std::vector<PlayerData>& seats, const std::string& userId)
{
    for (const auto& seat : seats)
        if (seat.UserId.text() == userId)
            return &seat;
    return nullptr;
}

class LiveRound : public LiveTable {
protected:
    // Deals from a new shoe shuffled with the same seed as the server's, so the test knows the
    // hand in advance without touching the table's own shoe. Expectations are derived from this
    // hand rather than written out, so they follow a change of seed.
    Hand firstHand() const
    {
        Shoe shoe = tablesFirstShoe();
        return dealHand(shoe).value();
    }
};

// Alice bets early and Bob arrives in the middle of the deal. The full event sequences of both are
// compared first, and the bodies are read afterwards.
TEST_F(LiveRound, APlayerWhoBetsSeesTheWholeRoundInOrderAndOnTime)
{
    const Hand hand = firstHand();
    TablePlayer& alice = newPlayer("alice");
    TablePlayer& bob = newPlayer("bob");
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_EQ(alice.test.joined->name, FirstRoom) << "the random join finds the room the keeper holds open";
    // Sitting down does not move the virtual clock, so this is both the time of Alice's arrival
    // and the time the betting window opened.
    const milliseconds opened = now();

    ASSERT_NO_FATAL_FAILURE(play(1000ms));
    bet(alice, 0, BetOn::PLAYER, 500);
    // Raising the bet does not wait for an answer. Syncing before the clock moves gets the
    // confirmation recorded at 1000 ms, where the expected sequence has it.
    sync();
    ASSERT_NO_FATAL_FAILURE(playUntil(opened + 12000ms));
    // Bob comes in after two cards are shown, while the Player's second is still face down.
    ASSERT_NO_FATAL_FAILURE(sitDown(bob));
    ASSERT_EQ(bob.test.joined->name, FirstRoom);
    std::vector<Expected> round = dealAndResults(hand, opened);
    ASSERT_NO_FATAL_FAILURE(playUntil(round.back().at));

    std::vector<Expected> forAlice{{opened, GameEvent::TABLE_INFO},         {opened, GameEvent::PLAYER_DATA},
                                   {opened, GameEvent::NEW_USER_GAME_UPDATE}, {opened, GameEvent::NEW_USER_BEADPLATE},
                                   {opened, GameEvent::PLAYER_DATA},          {opened, GameEvent::HAND_ID},
                                   {opened, GameEvent::BET_COINS_LIST},       {opened + 1000ms, GameEvent::BET_RESPONSE}};
    // The bet at 1000 ms comes before the first event of the deal at 6500 ms, so appending keeps
    // the sequence sorted, as insertAt needs.
    forAlice.insert(forAlice.end(), round.begin(), round.end());
    // Bob's arrival: the table's state goes to everyone, then the seats once he has his.
    insertAt(forAlice, opened + 12000ms, {GameEvent::TABLE_INFO, GameEvent::PLAYER_DATA, GameEvent::PLAYER_DATA});
    EXPECT_EQ(lines(alice.events), lines(forAlice));

    std::vector<Expected> forBob{{opened + 12000ms, GameEvent::TABLE_INFO},
                                 {opened + 12000ms, GameEvent::PLAYER_DATA},
                                 {opened + 12000ms, GameEvent::NEW_USER_GAME_UPDATE},
                                 {opened + 12000ms, GameEvent::NEW_USER_BEADPLATE},
                                 {opened + 12000ms, GameEvent::PLAYER_DATA}};
    // Bob gets nothing from before his arrival as separate events. His first live one is the
    // Player's second card at 12500 ms; the earlier cards reach him inside NEW_USER_GAME_UPDATE.
    for (const Expected& e : round)
        if (e.at > opened + 12000ms)
            forBob.push_back(e);
    EXPECT_EQ(lines(bob.events), lines(forBob));
    ASSERT_EQ(lines(alice.events).size(), forAlice.size()); // the bodies below index by it

    // The window.
    auto windows = alice.ofCode(GameEvent::BET_COINS_LIST);
    ASSERT_EQ(windows.size(), 2u);
    auto window = windows[0].as<BetCoinList>();
    EXPECT_EQ(window.BetAmountList, (std::vector<std::int32_t>{100, 500, 1000, 5000}));
    EXPECT_EQ(window.TimeForGameStart, 20);
    EXPECT_EQ(window.Round, 1);
    EXPECT_EQ(windows[1].as<BetCoinList>().Round, 2);
    auto handIds = alice.ofCode(GameEvent::HAND_ID);
    std::string firstId = handIds[0].as<HandIdModel>().HandId.text();
    std::string secondId = handIds[1].as<HandIdModel>().HandId.text();
    ASSERT_TRUE(firstId.ends_with("-1")) << firstId;
    // Only the last character is replaced, which works because the check above has made sure that
    // the id ends in "-1".
    EXPECT_EQ(secondId, firstId.substr(0, firstId.size() - 1) + "2") << "the same shoe, the next hand";

    // The bet, confirmed to everyone with the chips left after it.
    auto confirmed = alice.ofCode(GameEvent::BET_RESPONSE).at(0).as<BetModel>();
    EXPECT_EQ(confirmed.Pos, 0);
    EXPECT_EQ(confirmed.UserId.text(), "alice");
    EXPECT_EQ(confirmed.BetType, BetType::BET);
    EXPECT_EQ(confirmed.BetOn, BetOn::PLAYER);
    EXPECT_EQ(confirmed.BetAmount, 500);
    // In a confirmation this field repeats the stake, while in UPDATE_PLAYER_SCORE below the same
    // field holds the player's balance. The balance after this bet is in ScoreAfter: 100000 - 500
    // = 99500.
    EXPECT_EQ(confirmed.Chips, 500);
    EXPECT_EQ(confirmed.ScoreAfter, StartingChips - 500);
    EXPECT_EQ(confirmed.TotalBetOnByMe, 500);
    EXPECT_EQ(confirmed.TotalBetOn, 500);

    // Face down first, then every card in dealing order.
    auto faceDown = alice.ofCode(GameEvent::BLANK_CARD).at(0).as<BlankCardModel>();
    // Only the four opening cards are laid face down, even when the hand goes on to a third card.
    ASSERT_TRUE(faceDown.CardDistributeModel && faceDown.CardDistributeModel->size() == 4);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& card = (*faceDown.CardDistributeModel)[i];
        EXPECT_EQ(card.UserType, hand.order[i].side);
        EXPECT_EQ(card.Index, static_cast<std::int32_t>(hand.order[i].index));
        EXPECT_FALSE(card.Card.has_value() && !card.Card.text().empty()) << "a face-down card has no face";
    }
    auto reveals = alice.ofCode(GameEvent::NEW_CARD);
    ASSERT_EQ(reveals.size(), hand.orderCount);
    for (std::size_t i = 0; i < hand.orderCount; ++i) {
        auto shown = reveals[i].as<PlayerCardListModel>();
        ASSERT_EQ(shown.CardList.size(), 1u);
        const DealtCard& dealt = hand.order[i];
        EXPECT_EQ(shown.CardList[0].UserType, dealt.side) << "card " << i;
        EXPECT_EQ(shown.CardList[0].CurrentCards.Card.text(), dealt.card.code()) << "card " << i;
        EXPECT_EQ(shown.CardList[0].CurrentCards.Index, static_cast<std::int32_t>(dealt.index));
        EXPECT_EQ(shown.CardList[0].Cards.size(), dealt.index + 1) << "the side's cards so far";
        // The index counts within one side, not within the whole hand, so a third card has index 2
        // whether it is dealt fifth or sixth.
        EXPECT_EQ(shown.IsThirdCard, dealt.index == 2);
    }
    auto counts = alice.ofCode(GameEvent::CARD_COUNT);
    // One count per side for the opening cards and one more for each third card, so a six-card
    // hand gives four.
    ASSERT_EQ(counts.size(), 2 + (hand.orderCount - 4));
    EXPECT_EQ(counts[0].as<CardCountModel>().UserType, UserType::PLAYER);
    EXPECT_EQ(counts[0].as<CardCountModel>().Strength, twoCardTotal(hand.player));
    EXPECT_EQ(counts[0].as<CardCountModel>().HandType.text(), hand.player.natural ? "Natural" : "");
    EXPECT_EQ(counts[1].as<CardCountModel>().Strength, twoCardTotal(hand.banker));
    // Either side may be the one that draws, so the expected total is picked by the side named in
    // the message. It is the final total, because a side takes no more than one third card.
    for (std::size_t i = 2; i < counts.size(); ++i) {
        auto count = counts[i].as<CardCountModel>();
        EXPECT_EQ(count.Strength, count.UserType == UserType::PLAYER ? hand.player.total : hand.banker.total);
    }

    // The results, and the same chips at the table and in the account.
    std::int64_t returned = returnedOn(BetOn::PLAYER, 500, hand);
    auto winners = alice.ofCode(GameEvent::WINNER).at(0).as<WiningList>();
    ASSERT_TRUE(winners.WinnerList && winners.WinnerList->size() == 1u) << "only the seat that bet";
    EXPECT_EQ((*winners.WinnerList)[0].UserId.text(), "alice");
    // WinChips is the net result, unlike the returned amount: a stake of 500 gives 500 on a win,
    // -500 on a loss and 0 on a tie.
    EXPECT_EQ((*winners.WinnerList)[0].WinChips, static_cast<float>(returned - 500));
    auto scores = alice.ofCode(GameEvent::UPDATE_PLAYER_SCORE).at(0).as<std::vector<BetModel>>();
    // Unlike the winner list, the score update covers both seats, so Bob appears with his chips
    // unchanged.
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].UserId.text(), "alice");
    EXPECT_EQ(scores[0].Chips, StartingChips - 500 + returned);
    EXPECT_EQ(scores[1].UserId.text(), "bob");
    EXPECT_EQ(scores[1].Chips, StartingChips);
    EXPECT_EQ(accounts.chipsOf("alice"), StartingChips - 500 + returned);
    EXPECT_EQ(accounts.settlementsApplied(), 1) << "alice's seat, once";
    EXPECT_EQ(accounts.escrow(), 0);

    // Bob, in the middle of the round: the bet so far and the two cards shown.
    auto caughtUp = bob.ofCode(GameEvent::NEW_USER_GAME_UPDATE).at(0).as<NewUserGameData>();
    ASSERT_TRUE(caughtUp.PlayerBetList && caughtUp.PlayerBetList->size() == 1u);
    const BetModel& standing = (*caughtUp.PlayerBetList)[0];
    EXPECT_EQ(standing.UserId.text(), "alice");
    EXPECT_EQ(standing.Pos, 0);
    EXPECT_EQ(standing.BetOn, BetOn::PLAYER);
    EXPECT_EQ(standing.BetAmount, 500);
    EXPECT_EQ(standing.TotalBetOn, 500);
    ASSERT_TRUE(caughtUp.Cards);
    // At 12000 ms each side has shown exactly one card, so the two entries line up with the first
    // two cards in dealing order.
    ASSERT_EQ(caughtUp.Cards->CardList.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& side = caughtUp.Cards->CardList[i];
        ASSERT_EQ(side.Cards.size(), 1u);
        EXPECT_EQ(side.UserType, hand.order[i].side);
        EXPECT_EQ(side.Cards[0].Card.text(), hand.order[i].card.code());
    }
    // Bob was sent two seat lists on arrival. The last one is read, as it follows the assignment
    // of his own seat.
    auto seated = bob.ofCode(GameEvent::PLAYER_DATA).back().as<std::vector<PlayerData>>();
    ASSERT_NE(seatOf(seated, "bob"), nullptr);
    EXPECT_EQ(seatOf(seated, "bob")->Pos, 1);
    EXPECT_EQ(seatOf(seated, "bob")->ActorNr, bob.actor());
}

// When the dropped player comes back: while the hand is still being dealt, or only once it
// has been settled and the next window is open.
enum class Return { MidDeal, NextWindow };

// Runs the test body once for each moment of return, each time with a new server, new accounts and
// a new clock.
class LiveDrop : public LiveRound, public ::testing::WithParamInterface<Return> {};

TEST_P(LiveDrop, APlayerWhoDropsKeepsHisSeatAndHisBetsAreSettled)
{
    const Hand hand = firstHand();
    TablePlayer& alice = newPlayer("alice");
    TablePlayer& bob = newPlayer("bob");
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_NO_FATAL_FAILURE(sitDown(bob));
    const milliseconds opened = now();
    bet(alice, 0, BetOn::BANKER, 1000);
    bet(bob, 1, BetOn::PLAYER, 500);
    sync();
    // Each bet is confirmed to the whole table, so Bob holds both Alice's confirmation and his
    // own.
    ASSERT_EQ(bob.ofCode(GameEvent::BET_RESPONSE).size(), 2u);

    ASSERT_NO_FATAL_FAILURE(playUntil(opened + 8000ms)); // the cards are on the table, face down
    const int seatActor = alice.actor();
    // The connection is cut without leaving the room first. Even after a six-card hand Alice is
    // back 32500 ms later, well within the PlayerTTL of 60000 in the table record.
    alice.test.client.abortConnection();
    // Waits for both ends to notice the drop while the virtual clock stands still. The sync that
    // follows then passes over Alice, who is no longer in a room.
    ASSERT_TRUE(waitFor([&] {
        return !alice.test.disconnects.empty() && !bob.test.playersDisconnected.empty();
    }));
    EXPECT_EQ(bob.test.playersDisconnected.front(), seatActor);
    sync();
    auto whileAway = bob.ofCode(GameEvent::PLAYER_DATA).back().as<std::vector<PlayerData>>();
    ASSERT_NE(seatOf(whileAway, "alice"), nullptr) << "the seat waits for him";
    EXPECT_EQ(seatOf(whileAway, "alice")->Pos, 0);

    std::vector<Expected> round = dealAndResults(hand, opened);
    const milliseconds nextWindow = round.back().at;
    // The later return falls 1000 ms into the new window, while bets are still taken, because that
    // branch goes on to place one.
    ASSERT_NO_FATAL_FAILURE(playUntil(GetParam() == Return::MidDeal ? opened + 12000ms : nextWindow + 1000ms));

    // The player's event list carries on across the reconnection, so this count separates what
    // came before the drop from what came after the return.
    std::size_t beforeReturn = alice.events.size();
    ASSERT_NO_FATAL_FAILURE(connect(alice));
    // The room is joined by name, since a random join would not have to lead back to the room that
    // holds the seat.
    ASSERT_NO_FATAL_FAILURE(joinRoom(alice, FirstRoom));
    EXPECT_EQ(alice.actor(), seatActor) << "the server gives the signed-in user his slot back";
    gameInit(alice);
    sync();
    auto back = alice.since(beforeReturn);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back().code, GameEvent::PLAYER_DATA);
    auto seats = back.back().as<std::vector<PlayerData>>();
    ASSERT_NE(seatOf(seats, "alice"), nullptr);
    EXPECT_EQ(seatOf(seats, "alice")->Pos, 0);
    EXPECT_EQ(seatOf(seats, "alice")->ActorNr, seatActor);
    EXPECT_EQ(accounts.seatedUsers(), (std::set<std::string>{"alice", "bob"}));

    // With 1000 on the Banker, Alice ends at 100950 on a win, 99000 on a loss and 100000 on a tie.
    std::int64_t aliceAfter = StartingChips - 1000 + returnedOn(BetOn::BANKER, 1000, hand);
    std::int64_t bobAfter = StartingChips - 500 + returnedOn(BetOn::PLAYER, 500, hand);
    if (GetParam() == Return::MidDeal) {
        auto caughtUp = alice.since(beforeReturn);
        auto update = std::find_if(caughtUp.begin(), caughtUp.end(),
                                   [](const TimedEvent& e) { return e.code == GameEvent::NEW_USER_GAME_UPDATE; });
        ASSERT_NE(update, caughtUp.end());
        auto state = update->as<NewUserGameData>();
        ASSERT_TRUE(state.PlayerBetList);
        EXPECT_EQ(state.PlayerBetList->size(), 2u) << "his bet stands, and so does the other player's";
        // The stake has already left the balance but the hand is not settled yet, so this is 99000
        // whatever the outcome will be.
        EXPECT_EQ(seatOf(seats, "alice")->Chips, StartingChips - 1000);
        ASSERT_NO_FATAL_FAILURE(playUntil(nextWindow));
        auto winners = alice.ofCode(GameEvent::WINNER);
        ASSERT_EQ(winners.size(), 1u) << "he sees the results of the hand he bet in";
        EXPECT_EQ(winners[0].as<WiningList>().WinnerList->size(), 2u);
    } else {
        EXPECT_EQ(seatOf(seats, "alice")->Chips, aliceAfter) << "settled while he was away";
        std::size_t beforeBet = alice.events.size();
        bet(alice, 0, BetOn::PLAYER, 100);
        sync();
        auto answer = alice.since(beforeBet);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].code, GameEvent::BET_RESPONSE);
        EXPECT_EQ(answer[0].as<BetModel>().ScoreAfter, aliceAfter - 100) << "he plays on from his seat";
        // The new stake is taken from the account at once, so the balance expected at the end has
        // to drop with it.
        aliceAfter -= 100;
    }
    auto bobsWinners = bob.ofCode(GameEvent::WINNER).at(0).as<WiningList>();
    ASSERT_TRUE(bobsWinners.WinnerList);
    EXPECT_EQ(bobsWinners.WinnerList->size(), 2u) << "both seats that bet";
    EXPECT_EQ(accounts.chipsOf("alice"), aliceAfter);
    EXPECT_EQ(accounts.chipsOf("bob"), bobAfter);
    // In the later return Alice's extra bet of 100 belongs to a hand that is still open, so it
    // adds no settlement here.
    EXPECT_EQ(accounts.settlementsApplied(), 2) << "one per seat that bet, each once";
}

// The last argument names the two runs, so test reports show MidDeal and NextWindow instead of
// index numbers.
INSTANTIATE_TEST_SUITE_P(Returns, LiveDrop, ::testing::Values(Return::MidDeal, Return::NextWindow),
                         [](const auto& named) { return named.param == Return::MidDeal ? "MidDeal" : "NextWindow"; });

} // namespace
} // namespace punto::table::testing
