// Bets: what is refused and how, repeats and clears, and how bets are settled when the
// player drops or the account side fails.
#include "client/net/records/ClearBetResModel.h"
#include "client/net/records/MsgModel.h"
#include "client/net/records/NewUserGameData.h"
#include "client/net/records/WiningList.h"
#include "server/table/TableNotices.h"
#include "tests/server/table/plugin/TableFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto::table::testing {
namespace {

using G = GameEvent;

// One bet of u1 that the table must accept before the refused request is sent.
struct Placed {
    BetOn area;
    std::int64_t amount;
};

// AfterCutOff moves the clock to the cut-off between the accepted bets and the refused request.
enum class When { InWindow, AfterCutOff };

// One request the table must turn down, with the state it needs and the notice expected. The rows
// are brace lists, so the fields with defaults stand last; LateBet has to spell out 5000 to reach
// the field behind it.
struct RefusalCase {
    const char* name;
    std::vector<Placed> before; // bets of u1 that are taken first
    GameEvent code;
    realtime::Json content;
    Notice notice;
    // What u1 signs in with, before the bets in `before` are taken from it.
    std::int64_t balance = 5000;
    When when = When::InWindow;
};

// Wraps the body as a JSON string, the form in which the table expects a request; the inner text
// need not be valid JSON, which the broken cases use.
realtime::Json text(std::string body) { return realtime::Json(std::move(body)); }
realtime::Json betOf(int position, const std::string& user, BetOn area, std::int64_t amount)
{
    return text(betBody(position, user, area, amount));
}

// The setup's default limits are 100 to 1000 and its chips 50, 100, 500 and 1000, and each row is
// meant to break one rule. 50 is an offered chip but under the minimum; 1000 + 100 on one area
// passes the maximum; 1400 - 1000 leaves 400, too little for 500. An amount that is no chip, such
// as 200 or -100, gets the chip notice. Bodies that cannot be read as a bet get the general
// BetFailed.
const std::vector<RefusalCase> RefusalCases{
    {"BelowMinimum", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, 50), notices::BelowMinimum},
    {"AboveTheAreasLimit", {{BetOn::PLAYER, 1000}}, G::PLAYER_BET, betOf(0, "u1", BetOn::PLAYER, 100),
     notices::AboveLimit},
    {"MoreThanTheBalance", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, 500), notices::NotEnoughChips, 400},
    {"MoreThanWhatIsLeft", {{BetOn::BANKER, 1000}}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, 500),
     notices::NotEnoughChips, 1400},
    {"PlayerAfterBanker", {{BetOn::BANKER, 100}}, G::PLAYER_BET, betOf(0, "u1", BetOn::PLAYER, 100),
     notices::PlayerOrBanker},
    {"BankerAfterPlayer", {{BetOn::PLAYER, 100}}, G::PLAYER_BET, betOf(0, "u1", BetOn::BANKER, 100),
     notices::PlayerOrBanker},
    {"UnofferedChip", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, 200), notices::ChipNotOffered},
    {"NegativeAmount", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, -100), notices::ChipNotOffered},
    {"NoArea", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::NONE, 100), notices::UnknownArea},
    {"AreaNumberOutOfRange", {}, G::PLAYER_BET,
     text(R"({"Pos":0,"UserId":"u1","BetType":"BET","BetAmount":100,"BetOn":9})"), notices::UnknownArea},
    {"LateBet", {}, G::PLAYER_BET, betOf(0, "u1", BetOn::TIE, 100), notices::BettingClosed, 5000, When::AfterCutOff},
    {"AnotherSeat", {}, G::PLAYER_BET, betOf(1, "u1", BetOn::TIE, 100), notices::NotYourSeat},
    {"AnotherUser", {}, G::PLAYER_BET, betOf(0, "u2", BetOn::TIE, 100), notices::NotYourSeat},
    {"RebetWithNothingToRepeat", {}, G::REBET_PLAYER, text(R"({"UserId":"u1"})"), notices::NothingToRepeat},
    {"BodyNotAText", {}, G::PLAYER_BET,
     realtime::Json{{"Pos", 0}, {"UserId", "u1"}, {"BetType", "BET"}, {"BetAmount", 100}, {"BetOn", "TIE"}},
     notices::BetFailed},
    {"BodyNotJson", {}, G::PLAYER_BET, text(R"({"Pos":0,"UserId":"u1",)"), notices::BetFailed},
    {"BodyNotAnObject", {}, G::PLAYER_BET, text("[100]"), notices::BetFailed},
    {"AmountOfWrongType", {}, G::PLAYER_BET,
     text(R"({"Pos":0,"UserId":"u1","BetType":"BET","BetAmount":"lots","BetOn":"TIE"})"), notices::BetFailed},
    {"UserIdNull", {}, G::PLAYER_BET,
     text(R"({"Pos":0,"UserId":null,"BetType":"BET","BetAmount":100,"BetOn":"TIE"})"), notices::BetFailed},
    {"AreaMissing", {}, G::PLAYER_BET, text(R"({"Pos":0,"UserId":"u1","BetType":"BET","BetAmount":100})"),
     notices::BetFailed},
};

// Found by GoogleTest through the argument's namespace, so a failing case is printed by name and
// not as raw bytes.
void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedBet : public TableFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Each case runs three steps: set up the accepted bets, send the refused request and compare
// balance and escrow, then place a good bet to show that the refusal left nothing behind.
TEST_P(RefusedBet, TellsTheBettorAloneAndChangesNothing)
{
    const RefusalCase& refusal = GetParam();
    openTable();
    signIn(1, "u1", refusal.balance);
    // The second player is there to show who hears what: a refusal reaches actor 1 alone, an
    // accepted bet reaches both.
    signIn(2, "u2");
    std::int64_t staked = 0;
    for (const Placed& placed : refusal.before) {
        bet(1, 0, "u1", placed.area, placed.amount);
        staked += placed.amount;
    }
    // Stops here if the setup bets failed, since the refusal would then have another cause than
    // the one tested.
    ASSERT_EQ(link.chipsOf("u1"), refusal.balance - staked) << "the bets before are taken";
    if (refusal.when == When::AfterCutOff)
        host.advance(CutOff);

    // Both sides of the account are kept: chips taken from the balance would otherwise go
    // unnoticed if they were only moved to escrow.
    const std::int64_t balance = link.chipsOf("u1");
    const std::int64_t escrow = link.escrow();
    std::size_t mark = host.sent().size();
    raise(1, refusal.code, refusal.content);
    auto answer = sentSince(mark);
    // Exactly two events: the notice first, then an empty bet response that unlocks the bettor. A
    // broadcast or a PLAYER_DATA here would fail the count.
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0].code, static_cast<std::uint8_t>(G::FLASH_MESSAGE));
    EXPECT_EQ(answer[0].receivers, std::vector<int>{1});
    auto message = bodyOf<MsgModel>(answer[0]);
    EXPECT_EQ(message.Msg.text(), refusal.notice.english);
    EXPECT_EQ(message.KoreMsg.text(), refusal.notice.korean);
    EXPECT_EQ(answer[1].code, static_cast<std::uint8_t>(G::BET_RESPONSE));
    EXPECT_EQ(answer[1].receivers, std::vector<int>{1});
    auto unlock = bodyOf<BetModel>(answer[1]);
    // NONE with zero amounts marks the response as no bet, whatever area and amount the request
    // named.
    EXPECT_EQ(unlock.BetOn, BetOn::NONE);
    EXPECT_EQ(unlock.BetAmount, 0);
    EXPECT_EQ(unlock.TotalBetOn, 0);
    EXPECT_EQ(link.chipsOf("u1"), balance);
    EXPECT_EQ(link.escrow(), escrow);

    // The table still takes a good bet, and the refused one counts nowhere.
    if (refusal.when == When::AfterCutOff) {
        // The current window is closed for good, so the good bet has to wait for the next one.
        advanceToNextWindow();
        // Bets of the finished hand no longer count against the balance; the late case has none in
        // any case.
        staked = 0;
    }
    mark = host.sent().size();
    bet(1, 0, "u1", BetOn::TIE, 100);
    auto accepted = eventsOf(G::BET_RESPONSE, mark);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].receivers, (std::vector<int>{1, 2}));
    auto response = bodyOf<BetModel>(accepted[0]);
    EXPECT_EQ(response.BetOn, BetOn::TIE);
    // No case bets on TIE beforehand, so a total of exactly 100 shows that a refused TIE amount
    // was not added.
    EXPECT_EQ(response.TotalBetOn, 100);
    EXPECT_EQ(response.ScoreAfter, link.chipsOf("u1"));
    // For MoreThanWhatIsLeft this is 1400 - 1000 - 100 = 300.
    EXPECT_EQ(link.chipsOf("u1"), refusal.balance - staked - 100);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedBet, ::testing::ValuesIn(RefusalCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

class Bets : public TableFixture {};

// The balance is followed through three windows: 600 bet and pushed, 600 repeated and then cleared
// along with a Tie bet, and 600 repeated once more from the first round.
TEST_F(Bets, RebetRepeatsTheLastRoundOnThatAreaAndClearGivesTheChipsBack)
{
    scriptHands(TieOnThirdCards); // a tie pushes the Player bets: the balance stays round
    openTable();
    signIn(1, "u1");
    signIn(2, "u2");
    bet(1, 0, "u1", BetOn::PLAYER, 100);
    // A second chip on the same area makes the round's total, 600, differ from each single bet, so
    // the rebet shows which of them it repeats.
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    advanceToNextWindow();
    // Both hands end at 9, so the 600 comes back and the balance is 5000 again.
    ASSERT_EQ(link.chipsOf("u1"), 5000);

    std::size_t mark = host.sent().size();
    raise(1, G::REBET_PLAYER, userBody("u1"));
    auto repeated = eventsOf(G::BET_RESPONSE, mark);
    ASSERT_EQ(repeated.size(), 1u);
    auto response = bodyOf<BetModel>(repeated[0]);
    EXPECT_EQ(response.BetOn, BetOn::PLAYER);
    EXPECT_EQ(response.BetAmount, 600) << "the round's total on the area, though 600 is no chip";
    EXPECT_EQ(response.TotalBetOnByMe, 600);
    EXPECT_EQ(link.chipsOf("u1"), 4400);

    mark = host.sent().size();
    raise(1, G::REBET_BANKER, userBody("u1"));
    // The refused rebet must leave the Player bet in place; the escrow of 700 checked below
    // depends on it.
    ASSERT_EQ(eventsOf(G::FLASH_MESSAGE, mark).size(), 1u);
    EXPECT_EQ(bodyOf<MsgModel>(eventsOf(G::FLASH_MESSAGE, mark)[0]).Msg.text(), notices::NothingToRepeat.english)
        << "he bet nothing on Banker last round";

    bet(1, 0, "u1", BetOn::TIE, 100);
    // 600 repeated on Player plus 100 on Tie.
    ASSERT_EQ(link.escrow(), 700);
    mark = host.sent().size();
    raise(1, G::CLEAR_BET, userBody("u1"));
    auto cleared = eventsOf(G::CLEAR_BET_RESPONSE, mark);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].receivers, (std::vector<int>{1, 2}));
    // The response names each area that was cleared with its new total, so both come back with 0
    // and untouched areas are left out.
    std::vector<std::pair<BetOn, std::int64_t>> areas;
    for (const auto& state : bodyOf<ClearBetResModel>(cleared[0]).PlayerBetResponseModels.value_or(std::vector<BetModel>{})) {
        EXPECT_EQ(state.Pos, 0);
        areas.emplace_back(state.BetOn, state.TotalBetOn);
    }
    EXPECT_EQ(areas, (std::vector<std::pair<BetOn, std::int64_t>>{{BetOn::PLAYER, 0}, {BetOn::TIE, 0}}));
    EXPECT_EQ(link.chipsOf("u1"), 5000);
    EXPECT_EQ(link.escrow(), 0);
    EXPECT_EQ(seatOf("u1")->Chips, 5000) << "the seats show the released chips";

    // A cleared round is no round to repeat, and nothing of it is settled.
    mark = host.sent().size();
    // This hand is played out with no bets on the table, so its WINNER list has to be empty.
    advanceToNextWindow();
    auto winners = bodyOf<WiningList>(eventsOf(G::WINNER, mark).front()).WinnerList.value_or(std::vector<punto::Winner>{});
    EXPECT_TRUE(winners.empty());
    // Had the cleared window replaced the remembered round, this would be refused and the balance
    // would stay at 5000.
    raise(1, G::REBET_PLAYER, userBody("u1"));
    EXPECT_EQ(link.chipsOf("u1"), 4400) << "the last round he played counts: still 600 on Player";
}

// Three bets of one seat, two of them on the same area, must end in one settlement that pays all
// of them.
TEST_F(Bets, TwoBetsOfOneSeatInOneHandAreBothSettled)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    bet(1, 0, "u1", BetOn::PLAYER, 100);
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    bet(1, 0, "u1", BetOn::PLAYERPAIR, 100);
    auto responses = eventsOf(G::BET_RESPONSE);
    ASSERT_EQ(responses.size(), 3u);
    // The second response carries the running total 100 + 500, not the amount just placed.
    EXPECT_EQ(bodyOf<BetModel>(responses[1]).TotalBetOnByMe, 600);
    EXPECT_EQ(bodyOf<BetModel>(responses[1]).TotalBetOn, 600);
    // 100 + 500 + 100, all held until the results.
    EXPECT_EQ(link.escrow(), 700) << "one reservation per bet";

    host.advance(ResultsOfTwoCardHand);
    // Player wins 1:1 on 600, the pair 11:1 on 100.
    EXPECT_EQ(link.chipsOf("u1"), 5000 - 700 + 1200 + 1200);
    EXPECT_EQ(link.escrow(), 0);
    // Three reservations, but the hand is settled for the seat in a single call.
    EXPECT_EQ(link.settlementsApplied(), 1);
    auto winners = bodyOf<WiningList>(eventsOf(G::WINNER).front()).WinnerList.value_or(std::vector<punto::Winner>{});
    ASSERT_EQ(winners.size(), 1u);
    // The net win: 2400 comes back for 700 staked.
    EXPECT_EQ(winners[0].WinChips, 1700.0f);
}

// The hand goes on while the payment is still owed, and the retries must neither lose the payment
// nor make it twice.
TEST_F(Bets, SettlementRetriedAfterAccountFailuresPaysOnce)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    // The call at the results and the first retry fail; the second retry goes through.
    link.failNext(InMemoryAccountLink::Call::Settle, 2);

    host.advance(ResultsOfTwoCardHand);
    // The table announces the winner on time although the payment has failed and the 500 is still
    // in escrow.
    ASSERT_EQ(eventsOf(G::WINNER).size(), 1u);
    EXPECT_EQ(link.chipsOf("u1"), 4500);
    EXPECT_EQ(link.escrow(), 500);
    // The retries fall 1000 ms and 3000 ms after the results, so one millisecond before the second
    // nothing may have been paid.
    host.advance(2999ms); // retries after 1 s, then 2 s more
    EXPECT_EQ(link.chipsOf("u1"), 4500);
    EXPECT_EQ(link.settlementsApplied(), 0);
    host.advance(1ms);
    EXPECT_EQ(link.chipsOf("u1"), 5500);
    EXPECT_EQ(link.escrow(), 0);
    // Long enough for several more hands and for any stray retry; the count must stay at one.
    host.advance(120s);
    EXPECT_EQ(link.settlementsApplied(), 1);
    EXPECT_EQ(link.chipsOf("u1"), 5500);
}

// The chips are reserved but the table never learns of it, so it must undo a reservation it cannot
// confirm. The clock is not moved here: the chips are back by the end of the bet call.
TEST_F(Bets, AReservationWhoseAnswerIsLostIsGivenBack)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    link.loseNextReserveAnswer();
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    EXPECT_EQ(link.escrow(), 0) << "the chips stay held for a bet the table dropped";
    EXPECT_EQ(link.chipsOf("u1"), 5000);
    ASSERT_FALSE(eventsOf(G::BET_RESPONSE).empty());
    // An accepted bet carries the bettor's seat; -1 tells this answer apart from one for seat 0.
    EXPECT_EQ(bodyOf<BetModel>(eventsOf(G::BET_RESPONSE).back()).Pos, -1) << "the bettor is told and unlocked";
}

TEST_F(Bets, APlayerWhoDropsMidRoundKeepsHisSeatAndIsPaid)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    signIn(2, "u2");
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    // Half a second after the cards go face down: betting is over and no card has been turned yet.
    host.advance(FaceDown + 500ms);

    // The host is told first, because receivers are worked out from its flags while the plugin
    // handles the leave.
    host.setInactive(1, true);
    plugin->onLeave(host.actor(1), realtime::LeaveKind::BecameInactive);
    host.runDue();
    ASSERT_TRUE(seatOf("u1"));
    EXPECT_EQ(seatOf("u1")->State.text(), "INACTIVE");
    EXPECT_EQ(seatOf("u1")->Pos, 0);
    // The account side must also still count him as seated, or he could not return to the same
    // place.
    EXPECT_TRUE(link.seatedUsers().contains("u1"));

    // He comes back as a new actor while two cards are face up.
    host.advance(12000ms - host.now());
    // The old actor goes and number 5 comes in, so the table can match him to his seat only by
    // user id.
    host.removeActor(1);
    std::size_t mark = host.sent().size();
    enter(5, "u1", realtime::JoinKind::Rejoined);
    auto seat = seatOf("u1");
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->Pos, 0);
    EXPECT_EQ(seat->ActorNr, 5);
    EXPECT_EQ(seat->State.text(), "ACTIVE");
    // The state of the running hand goes to the one who returned, not to u2.
    auto state = eventsOf(G::NEW_USER_GAME_UPDATE, mark);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].receivers, std::vector<int>{5});
    auto game = bodyOf<NewUserGameData>(state[0]);
    ASSERT_TRUE(game.PlayerBetList);
    ASSERT_EQ(game.PlayerBetList->size(), 1u);
    EXPECT_EQ((*game.PlayerBetList)[0].BetAmount, 500);
    ASSERT_TRUE(game.Cards);
    std::size_t faceUp = 0;
    for (const auto& hand : game.Cards->CardList)
        faceUp += hand.Cards.size();
    // Cards are turned at 10500, 11500 and 12500 ms, so at 12000 ms two are open; a third would
    // give away a card too early.
    EXPECT_EQ(faceUp, 2u) << "the Player's and the Banker's first cards";

    // The clock had not moved when the window opened, so now() can be taken as the time since
    // then.
    host.advance(ResultsOfTwoCardHand - host.now());
    EXPECT_EQ(link.chipsOf("u1"), 5500);
    EXPECT_EQ(link.settlementsApplied(), 1);
    auto scores = eventsOf(G::UPDATE_PLAYER_SCORE, mark);
    ASSERT_EQ(scores.size(), 1u);
    // The result goes to the new actor number, not to the one he dropped with.
    EXPECT_TRUE(scores[0].reaches(5));
    auto list = bodyOf<std::vector<BetModel>>(scores[0]);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].UserId.text(), "u1");
    EXPECT_EQ(list[0].Chips, 5500) << "his seat has the result";
}

// Here the only player is away when the hand ends, so the settlement cannot depend on anyone being
// present.
TEST_F(Bets, AnAwayPlayersBetsAreSettledWithoutHim)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    host.setInactive(1, true);
    plugin->onLeave(host.actor(1), realtime::LeaveKind::BecameInactive);
    host.advance(ResultsOfTwoCardHand);
    EXPECT_EQ(link.chipsOf("u1"), 5500);

    // Well past the results, to show that his seat is kept beyond the hand he dropped in.
    host.advance(20s);
    host.setInactive(1, false);
    // This time he returns under his old actor number, while the test above gives him a new one.
    enter(1, "u1", realtime::JoinKind::Rejoined);
    EXPECT_EQ(seatOf("u1")->Pos, 0);
    EXPECT_EQ(seatOf("u1")->Chips, 5500);
}

// Seat and bets part ways: the seat is given up at once, while the 500 stays in the hand under the
// leaver's name until it is settled.
TEST_F(Bets, ALeaversBetsStayHisWhenSomeoneElseSitsDownInTheSameHand)
{
    scriptHands(PlayerNaturalPair);
    openTable();
    signIn(1, "u1");
    bet(1, 0, "u1", BetOn::PLAYER, 500);
    // A leave by request frees the seat, unlike a dropped connection, which keeps it.
    raise(1, G::GAME_LEAVE_REQUEST, userBody("u1"));
    ASSERT_FALSE(link.seatedUsers().contains("u1"));

    signIn(2, "u2");
    auto seat = seatOf("u2");
    ASSERT_TRUE(seat);
    EXPECT_NE(seat->Pos, 0) << "the leaver's bets of this hand still lie on his place";
    bet(2, seat->Pos, "u2", BetOn::BANKER, 100);
    // The rule of Player or Banker is applied per player, not across the table.
    EXPECT_EQ(link.chipsOf("u2"), 4900) << "Banker after another player's Player bet is no exclusion";
    // Clearing must return only the 100 of u2; that the leaver's 500 was left alone shows in his
    // payout below.
    raise(2, G::CLEAR_BET, userBody("u2"));
    EXPECT_EQ(link.chipsOf("u2"), 5000);
    bet(2, seat->Pos, "u2", BetOn::BANKER, 100);

    host.advance(ResultsOfTwoCardHand);
    // Player wins, so u1 gets 1000 back for his 500 and u2 loses his 100.
    EXPECT_EQ(link.chipsOf("u1"), 5500);
    EXPECT_EQ(link.chipsOf("u2"), 4900);
    EXPECT_EQ(link.escrow(), 0);
}

} // namespace
} // namespace punto::table::testing
