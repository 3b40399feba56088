// Whole rounds on the virtual clock: what the table sends, to whom, in which order and when.
#include "client/net/records/BetCoinList.h"
#include "client/net/records/BlankCardModel.h"
#include "client/net/records/CardCountModel.h"
#include "client/net/records/HandIdModel.h"
#include "client/net/records/NewUserGameData.h"
#include "client/net/records/PairWins.h"
#include "client/net/records/PlayerCardListModel.h"
#include "client/net/records/WinnerHighLight.h"
#include "client/net/records/WiningList.h"
#include "client/scoreboard/records/BeadPlateData.h"
#include "server/table/cards/Sha256.h"
#include "tests/server/table/plugin/TableFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace punto::table::testing {
namespace {

using G = GameEvent;

// One expected CARD_COUNT: the side, its total so far, and whether the hand type reads "Natural"
// or is empty.
struct Count {
    UserType side;
    int total;
    bool natural;
};

// One scripted hand and all that the table should send for it. The hand is dealt from a rigged
// shoe, so times, totals and payouts are fixed.
struct RoundCase {
    const char* name;
    std::vector<std::string_view> cards; // dealing order
    BetOn area;
    std::int64_t stake;
    // What comes back in all, stake included: 200 for 100 at 1:1, 900 for 100 on a tie at 8:1.
    std::int64_t returned;
    // After the bet: every event, by milliseconds from the opening of the window.
    std::vector<std::pair<int, G>> events;
    // In the order they are sent, so a side that draws a third card appears twice.
    std::vector<Count> counts;
    std::vector<BetOn> highlighted;
    std::vector<BetOn> pairs;
};

// Each second or third card is counted 4500 ms or more after it is turned, and the count and the
// next card share a time. Two third cards add 2 x 4500 ms, which moves the results from 23500 to
// 32500. The reset follows 6000 ms after the results and the next window 1000 ms after that. In
// the tie, 2 + 3 and K + 5 both make 5, and a 4 each makes 9, which is no natural because it took
// three cards.
const std::vector<RoundCase> RoundCases{
    {"NaturalWithPair", PlayerNaturalPair, BetOn::PLAYER, 100, 200,
     {{6500, G::BLANK_CARD}, {10500, G::NEW_CARD}, {11500, G::NEW_CARD}, {12500, G::NEW_CARD},
      {18000, G::CARD_COUNT}, {18000, G::NEW_CARD}, {22500, G::CARD_COUNT},
      {23500, G::WINNER_HIGHLIGHT}, {23500, G::PAIR_WIN_LIST}, {23500, G::WINNER}, {23500, G::UPDATE_PLAYER_SCORE},
      {23500, G::BEAD_RESPONSE}, {29500, G::RESET_DATA}, {30500, G::HAND_ID}, {30500, G::BET_COINS_LIST}},
     {{UserType::PLAYER, 8, true}, {UserType::BANKER, 5, false}},
     {BetOn::PLAYER, BetOn::PLAYERPAIR},
     {BetOn::PLAYERPAIR}},
    {"TieOnThirdCards", TieOnThirdCards, BetOn::TIE, 100, 900,
     {{6500, G::BLANK_CARD}, {10500, G::NEW_CARD}, {11500, G::NEW_CARD}, {12500, G::NEW_CARD},
      {18000, G::CARD_COUNT}, {18000, G::NEW_CARD}, {22500, G::CARD_COUNT}, {22500, G::NEW_CARD},
      {27000, G::CARD_COUNT}, {27000, G::NEW_CARD}, {31500, G::CARD_COUNT},
      {32500, G::WINNER_HIGHLIGHT}, {32500, G::PAIR_WIN_LIST}, {32500, G::WINNER}, {32500, G::UPDATE_PLAYER_SCORE},
      {32500, G::BEAD_RESPONSE}, {38500, G::RESET_DATA}, {39500, G::HAND_ID}, {39500, G::BET_COINS_LIST}},
     {{UserType::PLAYER, 5, false}, {UserType::BANKER, 5, false}, {UserType::PLAYER, 9, false},
      {UserType::BANKER, 9, false}},
     {BetOn::TIE},
     {}},
};

void PrintTo(const RoundCase& round, std::ostream* out) { *out << round.name; }

class WholeRound : public TableFixture, public ::testing::WithParamInterface<RoundCase> {};

// Turns events into lines such as "6500 BLANK_CARD", so one comparison checks order and time
// together and a failure can be read at once.
std::vector<std::string> timedCodes(const std::vector<SentEvent>& events, std::chrono::milliseconds origin)
{
    std::vector<std::string> lines;
    for (const auto& event : events)
        lines.push_back(std::to_string((event.at - origin).count()) + " " + codeName(event.code));
    return lines;
}

// Follows one hand from the empty table to the opening of the second window, first checking the
// order and times of all events and then the contents of each.
TEST_P(WholeRound, SendsEveryStepInOrderAtItsTime)
{
    const RoundCase& round = GetParam();
    scriptHands(round.cards);
    openTable();
    ASSERT_TRUE(host.sent().empty()) << "nobody is seated: no window opens";

    signIn(1, "u1");
    // Signing in does not move the clock and the window opens at once, so this is the origin for
    // the times in the case.
    const auto opened = host.now();
    std::vector<std::string> joined;
    for (const auto& event : host.sent())
        joined.push_back(codeName(event.code) + (event.receivers == std::vector<int>{1} ? " to him" : ""));
    // PLAYER_DATA comes twice, once on joining and once when the seat is taken; the window opens
    // only after the second.
    EXPECT_EQ(joined, (std::vector<std::string>{"TABLE_INFO to him", "PLAYER_DATA to him", "NEW_USER_GAME_UPDATE to him",
                                                "NEW_USER_BEADPLATE to him", "PLAYER_DATA to him", "HAND_ID to him",
                                                "BET_COINS_LIST to him"}));
    auto info = bodyOf<TableInfo>(eventsOf(G::TABLE_INFO).front());
    EXPECT_EQ(info.MinBlind, 100) << "limits come from the account side, not the room's TableInfo";
    EXPECT_EQ(info.MaxBlind, 1000);
    auto window = bodyOf<BetCoinList>(eventsOf(G::BET_COINS_LIST).front());
    EXPECT_EQ(window.Round, 1);
    EXPECT_EQ(window.TimeForGameStart, 20);
    EXPECT_EQ(window.BetAmountList, (std::vector<std::int32_t>{50, 100, 500, 1000}));
    // The hand id ends in the number of the hand within its shoe.
    auto firstHand = bodyOf<HandIdModel>(eventsOf(G::HAND_ID).front()).HandId.text();
    EXPECT_TRUE(firstHand.ends_with("-1")) << firstHand;

    // A second player arrives during the window: the joiner's state goes to him alone, the
    // seats to everyone, and the window does not open again.
    std::size_t mark = host.sent().size();
    signIn(2, "u2");
    std::vector<std::string> second;
    for (const auto& event : sentSince(mark))
        second.push_back(codeName(event.code) + (event.receivers == std::vector<int>{2} ? " to him" : " to all"));
    EXPECT_EQ(second, (std::vector<std::string>{"TABLE_INFO to all", "PLAYER_DATA to all", "NEW_USER_GAME_UPDATE to him",
                                                "NEW_USER_BEADPLATE to him", "PLAYER_DATA to all"}));
    EXPECT_EQ(seatOf("u1")->Pos, 0);
    EXPECT_EQ(seatOf("u2")->Pos, 1);

    mark = host.sent().size();
    bet(1, 0, "u1", round.area, round.stake);
    auto afterBet = sentSince(mark);
    // A single event: an accepted bet sends neither a notice nor a new list of seats.
    ASSERT_EQ(afterBet.size(), 1u);
    EXPECT_EQ(afterBet[0].code, static_cast<std::uint8_t>(G::BET_RESPONSE));
    EXPECT_EQ(afterBet[0].receivers, (std::vector<int>{1, 2}));
    auto response = bodyOf<BetModel>(afterBet[0]);
    EXPECT_EQ(response.Pos, 0);
    EXPECT_EQ(response.UserId.text(), "u1");
    EXPECT_EQ(response.BetOn, round.area);
    EXPECT_EQ(response.BetAmount, round.stake);
    EXPECT_EQ(response.TotalBetOnByMe, round.stake);
    EXPECT_EQ(response.TotalBetOn, round.stake);
    EXPECT_EQ(response.ScoreAfter, 5000 - round.stake);
    EXPECT_EQ(link.chipsOf("u1"), 5000 - round.stake);
    EXPECT_EQ(link.escrow(), round.stake);

    mark = host.sent().size();
    // Stops exactly at the last expected event, which is still due at that moment, so anything
    // later stays out of the comparison.
    host.advance(opened + std::chrono::milliseconds(round.events.back().first) - host.now());
    auto played = sentSince(mark);
    std::vector<std::string> expected;
    for (const auto& [at, code] : round.events)
        expected.push_back(std::to_string(at) + " " + codeName(static_cast<std::uint8_t>(code)));
    // Must hold before the checks below, which take the first or last event of a kind and would
    // have nothing to read if one were missing.
    ASSERT_EQ(timedCodes(played, opened), expected);
    for (const auto& event : played)
        EXPECT_EQ(event.receivers, (std::vector<int>{1, 2})) << codeName(event.code) << " goes to everyone";

    auto faceDown = bodyOf<BlankCardModel>(eventsOf(G::BLANK_CARD).front());
    ASSERT_TRUE(faceDown.CardDistributeModel);
    std::vector<std::pair<UserType, int>> places;
    for (const auto& dealt : *faceDown.CardDistributeModel) {
        places.emplace_back(dealt.UserType, dealt.Index);
        EXPECT_FALSE(dealt.Card.has_value()) << "a face-down card shows no face";
    }
    // Four places in dealing order, starting with the Player; third cards are not announced here,
    // so a drawing hand gives no hint.
    EXPECT_EQ(places, (std::vector<std::pair<UserType, int>>{
                          {UserType::PLAYER, 0}, {UserType::BANKER, 0}, {UserType::PLAYER, 1}, {UserType::BANKER, 1}}));

    auto newCards = eventsOf(G::NEW_CARD);
    ASSERT_EQ(newCards.size(), round.cards.size());
    for (std::size_t i = 0; i < newCards.size(); ++i) {
        auto shown = bodyOf<PlayerCardListModel>(newCards[i]);
        ASSERT_EQ(shown.CardList.size(), 1u);
        EXPECT_EQ(shown.CardList[0].CurrentCards.Card.text(), round.cards[i]) << "card " << i;
        // The first four cards are the two hands, so indexes 4 and 5 are the third cards.
        EXPECT_EQ(shown.IsThirdCard, i >= 4) << "card " << i;
        // Strict alternation holds because both cases deal four or six cards. A case in which only
        // the Banker draws would have his card at index 4 and fail here.
        EXPECT_EQ(shown.CardList[0].UserType, i % 2 == 0 ? UserType::PLAYER : UserType::BANKER)
            << "card " << i;
    }

    auto counts = eventsOf(G::CARD_COUNT);
    ASSERT_EQ(counts.size(), round.counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        auto count = bodyOf<CardCountModel>(counts[i]);
        EXPECT_EQ(count.UserType, round.counts[i].side) << "count " << i;
        EXPECT_EQ(count.Taem, round.counts[i].total) << "count " << i;
        EXPECT_EQ(count.HandType.text(), round.counts[i].natural ? "Natural" : "") << "count " << i;
    }

    std::vector<BetOn> lit;
    for (const auto& highlight : bodyOf<std::vector<WinnerHighLight>>(eventsOf(G::WINNER_HIGHLIGHT).front()))
        lit.push_back(highlight.Winner);
    // The pair is lit together with the winning side, in this order; a tie lights neither Player
    // nor Banker.
    EXPECT_EQ(lit, round.highlighted);
    EXPECT_EQ(bodyOf<PairWins>(eventsOf(G::PAIR_WIN_LIST).front()).PairWinList.value_or(std::vector<BetOn>{}),
              round.pairs);

    auto winners = bodyOf<WiningList>(eventsOf(G::WINNER).front()).WinnerList.value_or(std::vector<punto::Winner>{});
    ASSERT_EQ(winners.size(), 1u) << "only the seat that bet has a result";
    EXPECT_EQ(winners[0].UserId.text(), "u1");
    // The net win, as a float: 200 - 100 = 100 for the natural, 900 - 100 = 800 for the tie.
    EXPECT_EQ(winners[0].WinChips, static_cast<float>(round.returned - round.stake));

    // 5000 - 100 + 200 = 5100 for the natural and 5000 - 100 + 900 = 5800 for the tie.
    const std::int64_t paid = 5000 - round.stake + round.returned;
    EXPECT_EQ(link.chipsOf("u1"), paid);
    EXPECT_EQ(link.escrow(), 0);
    // Keyed by user, so the check does not depend on the order of the seats in the list.
    std::map<std::string, std::int64_t> scores;
    for (const auto& score : bodyOf<std::vector<BetModel>>(eventsOf(G::UPDATE_PLAYER_SCORE).front()))
        scores[score.UserId.text()] = score.Chips;
    // The score list covers the seat that did not bet as well, unlike the winner list.
    EXPECT_EQ(scores, (std::map<std::string, std::int64_t>{{"u1", paid}, {"u2", 5000}}));

    auto bead = bodyOf<BeadPlateData>(eventsOf(G::BEAD_RESPONSE).front());
    EXPECT_TRUE(bead.BeadPlateDataModel.has_value());

    // The last event of the run opened this window, so back() is the second hand's.
    auto next = bodyOf<BetCoinList>(eventsOf(G::BET_COINS_LIST).back());
    EXPECT_EQ(next.Round, 2);
    auto nextHand = bodyOf<HandIdModel>(eventsOf(G::HAND_ID).back()).HandId.text();
    // Same shoe, next number: only the last character changes, which works because both numbers
    // have one digit.
    EXPECT_EQ(nextHand, firstHand.substr(0, firstHand.size() - 1) + "2");
}

INSTANTIATE_TEST_SUITE_P(Hands, WholeRound, ::testing::ValuesIn(RoundCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

class NewShoe : public TableFixture {};

// Checks the change of shoes from both ends: the events that lead to the first window of the new
// one, and the room properties that let players verify the old one.
TEST_F(NewShoe, OpensAfterTheHandThatBringsOutTheCutCardAndRevealsTheOldOne)
{
    // One hand per shoe, so the cut card is out with the fourth card and the very first hand ends
    // the shoe.
    scriptHands(PlayerNaturalPair, 1);
    openTable();
    ASSERT_TRUE(host.roomProperties().contains("ShoeCommitment"));
    // A copy, not a reference: the table overwrites this property when the new shoe opens, and the
    // old values are compared below.
    const auto oldShoe = host.roomProperties()["ShoeCommitment"];
    const std::string oldCommitment = oldShoe["Commitment"].get<std::string>();
    // Nothing may be revealed while the shoe is still in play.
    EXPECT_FALSE(host.roomProperties().contains("LastShoeReveal"));

    signIn(1, "u1");
    bet(1, 0, "u1", BetOn::PLAYER, 100);
    std::size_t mark = host.sent().size();
    // Reset at 29500 ms, new shoe at 30500, first window at 31500: a second later than after an
    // ordinary hand.
    host.advance(ResultsOfTwoCardHand + 6000ms + 1000ms + 1000ms);

    std::vector<std::string> codes;
    std::vector<std::chrono::milliseconds> times;
    for (const auto& event : sentSince(mark))
        if (event.at >= ResultsOfTwoCardHand + 6000ms) {
            codes.push_back(codeName(event.code));
            times.push_back(event.at);
        }
    ASSERT_EQ(codes, (std::vector<std::string>{"RESET_DATA", "GAME_REFRESH", "HAND_ID", "BET_COINS_LIST"}));
    EXPECT_EQ(times[1] - times[0], 1000ms) << "the new shoe follows the reset";
    EXPECT_EQ(times[2] - times[1], 1000ms) << "the roads are cleared before the first window";
    // The round count starts again with the shoe.
    EXPECT_EQ(bodyOf<BetCoinList>(eventsOf(G::BET_COINS_LIST).back()).Round, 1);

    const auto& properties = host.roomProperties();
    ASSERT_TRUE(properties.contains("LastShoeReveal"));
    const auto& reveal = properties["LastShoeReveal"];
    EXPECT_EQ(reveal["ShoeId"], oldShoe["ShoeId"]);
    EXPECT_EQ(reveal["Commitment"], oldCommitment);
    // Players can repeat this check: the hash of the revealed text must equal the commitment
    // published before the first card.
    EXPECT_EQ(sha256Hex(reveal["Reveal"].get<std::string>()), oldCommitment);
    const auto& fresh = properties["ShoeCommitment"];
    EXPECT_NE(fresh["ShoeId"], oldShoe["ShoeId"]);
    // Both rigged shoes deal the same cards and differ in their salt, so equal cards must not lead
    // to an equal commitment.
    EXPECT_NE(fresh["Commitment"], oldCommitment);
    auto hand = bodyOf<HandIdModel>(eventsOf(G::HAND_ID).back()).HandId.text();
    // The hand id is built from the id of the shoe that was just committed, and its numbering
    // starts at 1.
    EXPECT_EQ(hand, fresh["ShoeId"].get<std::string>() + "-1");

    auto shoes = link.shoes();
    ASSERT_EQ(shoes.count(oldShoe["ShoeId"].get<std::string>()), 1u);
    // The account side keeps the same reveal as the room, so the two records of a finished shoe
    // agree.
    EXPECT_EQ(shoes.at(oldShoe["ShoeId"].get<std::string>()).reveal, reveal["Reveal"].get<std::string>());
    EXPECT_EQ(link.chipsOf("u1"), 5100) << "the last hand of a shoe is settled like any other";
}

} // namespace
} // namespace punto::table::testing
