// A table of the account service's leagues played for real: players registered through the
// web RPC sit, bet and are settled in their accounts; their seats show in the lobby; and a bet
// the table lets through is refused when the account no longer holds the chips.
#include "client/foundation/TableInfo.h"
#include "client/net/records/MsgModel.h"
#include "server/table/TableNotices.h"
#include "server/table/cards/Hand.h"
#include "tests/server/account/table/LiveAccountTable.h"

#include <gtest/gtest.h>

namespace punto::table::account_live {
namespace {

// What a Player or Banker stake brings back: Player 1:1, Banker 0.95:1 rounded down, both
// returned on a tie.
std::int64_t returnedOn(BetOn area, std::int64_t stake, const Hand& hand)
{
    // Both areas get the plain stake back on a tie, so this test comes before the area is looked
    // at.
    if (hand.outcome == UserType::TIE)
        return stake;
    if (area == BetOn::PLAYER)
        return hand.outcome == UserType::PLAYER ? 2 * stake : 0;
    // The product is taken before the division because the arithmetic is in integers. A winning
    // stake of 1000 gives 1000 + 95000 / 100 = 1950, and a fraction of a chip is dropped.
    return hand.outcome == UserType::BANKER ? stake + stake * 95 / 100 : 0;
}

// How the history names a hand: the winner's total first.
std::string resultText(const Hand& hand)
{
    const std::string banker = std::to_string(hand.banker.total);
    const std::string player = std::to_string(hand.player.total);
    // A tie gives the player's total first. The text is compared for equality with the account's
    // history, so spacing and order matter.
    std::string text = hand.outcome == UserType::BANKER ? "Banker " + banker + " - Player " + player
        : hand.outcome == UserType::PLAYER            ? "Player " + player + " - Banker " + banker
                                                      : "Tie " + player + " - " + banker;
    // Either pair can occur with any outcome, and when both do the player's is named first.
    if (hand.playerPair)
        text += " Player Pair";
    if (hand.bankerPair)
        text += " Banker Pair";
    return text;
}

// The pointer leads into the caller's vector and is good only while that vector lives. It is null
// when the user has no score, so the test asserts it before reading through it.
const BetModel* scoreOf(const std::vector<BetModel>& scores, const std::string& userId)
{
    for (const BetModel& score : scores)
        if (score.UserId.text() == userId)
            return &score;
    return nullptr;
}

// The table's entry in a getlobbytables answer; an empty object when it is missing.
Envelope lobbyEntry(const Envelope& answer, const std::string& tableId)
{
    // An answer without Data gives an empty array and no turns of the loop. The object check comes
    // first because value() throws on any other kind of JSON.
    for (const Envelope& entry : answer.value("Data", Envelope::array()))
        if (entry.is_object() && entry.value("Id", "") == tableId)
            return entry;
    return Envelope::object();
}

// Takes the hands out of a getcareerdata answer. Anything without a usable list counts as no hands
// yet, which lets rpcUntil ask again.
Envelope playedHands(const Envelope& careerAnswer)
{
    // The default stands in only for a missing key. A Data that is present but null comes back as
    // null, hence the object check below.
    const Envelope data = careerAnswer.value("Data", Envelope::object());
    return data.is_object() ? data.value("GHList", Envelope::array()) : Envelope::array();
}

// Follows one hand from stake to history. The expected result is worked out from the seeded shoe
// before anyone sits, then compared with the table's events, the account's chips and the ledger.
TEST_F(LiveAccountTable, TwoPlayersBetAndTheHandIsSettledInTheirAccounts)
{
    // This is a separate shoe built from the same seed, so dealing from it tells the first hand
    // without touching the table's own cards.
    Shoe shoe = tablesFirstShoe();
    const Hand hand = dealHand(shoe).value();
    ASSERT_NE(hand.outcome, UserType::TIE) << "the shuffle's first hand should win one bet and lose the other";
    AccountPlayer& alice = registerPlayer("alice");
    AccountPlayer& bobby = registerPlayer("bobby");
    // registerPlayer returns a reference and so cannot use fatal assertions. Its failures are only
    // recorded, and this check stops the test before it plays with a half-made account.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_NO_FATAL_FAILURE(sitDown(bobby));
    EXPECT_EQ(alice.test.joined->name, FirstRoom) << "the random join finds the room the keeper holds open";
    EXPECT_EQ(bobby.test.joined->name, FirstRoom);
    EXPECT_EQ(alice.seat()->Chips, alice.registeredChips) << "the seat shows the account's chips";
    const std::int64_t aliceStart = alice.registeredChips;
    const std::int64_t bobbyStart = bobby.registeredChips;

    // Hand 1 of the shoe is open: its bots started it before anyone came.
    BetModel alicesBet = bet(alice, BetOn::PLAYER, 500);
    // The two stakes lie on opposite sides, so with a tie ruled out one wins and the other loses.
    BetModel bobbysBet = bet(bobby, BetOn::BANKER, 1000);
    EXPECT_EQ(alicesBet.BetOn, BetOn::PLAYER);
    EXPECT_EQ(alicesBet.ScoreAfter, aliceStart - 500) << "the chips the account holds after taking the stake";
    EXPECT_EQ(bobbysBet.BetOn, BetOn::BANKER);
    EXPECT_EQ(bobbysBet.ScoreAfter, bobbyStart - 1000);
    // This asks over the web RPC, a different path from the table's BET_RESPONSE, so the two
    // figures check each other.
    EXPECT_EQ(accountChips(alice), aliceStart - 500) << "the account service holds the stake while the hand is played";
    // Hand ids are "<shoe id>-<hand>"; the shoe's id is in the room's properties.
    const Envelope commitment = alice.test.client.currentRoom()->properties.value("ShoeCommitment", Envelope());
    const std::string shoeId = commitment.is_object() ? commitment.value("ShoeId", "") : "";
    ASSERT_FALSE(shoeId.empty());

    // Marks where the event list ends now, so that the searches below see only scores sent after
    // the bets.
    std::size_t beforeResults = alice.events.size();
    // The 60 seconds are virtual time, played one ClockStep at a time with a sync after each.
    ASSERT_NO_FATAL_FAILURE(playUntilEvent(alice, GameEvent::UPDATE_PLAYER_SCORE, beforeResults, 60s));
    // If Player wins, Alice ends at start - 500 + 1000, which is 500 up, and Bobby is 1000 down.
    // If Banker wins, Alice is 500 down and Bobby ends at start - 1000 + 1950, which is 950 up.
    const std::int64_t aliceAfter = aliceStart - 500 + returnedOn(BetOn::PLAYER, 500, hand);
    const std::int64_t bobbyAfter = bobbyStart - 1000 + returnedOn(BetOn::BANKER, 1000, hand);
    auto scores = alice.ofCode(GameEvent::UPDATE_PLAYER_SCORE, beforeResults).at(0).as<std::vector<BetModel>>();
    ASSERT_NE(scoreOf(scores, alice.userId), nullptr);
    ASSERT_NE(scoreOf(scores, bobby.userId), nullptr);
    EXPECT_EQ(scoreOf(scores, alice.userId)->Chips, aliceAfter);
    EXPECT_EQ(scoreOf(scores, bobby.userId)->Chips, bobbyAfter);

    // The settlement travels on after the results are shown: the history lists the hand once
    // it has been taken.
    struct Expected {
        AccountPlayer* player;
        const char* area;
        std::int64_t stake;
        std::int64_t after;
    };
    for (const Expected& expected : {Expected{&alice, "PLAYER", 500, aliceAfter}, Expected{&bobby, "BANKER", 1000, bobbyAfter}}) {
        AccountPlayer& player = *expected.player;
        SCOPED_TRACE(player.userName);
        // The poll runs on real time while the virtual clock stands still, so no further hand can
        // be played meanwhile. When the limit passes, the last answer is returned and the checks
        // below report it.
        Envelope career = rpcUntil(player, "getcareerdata", userBody(player),
                                   [](const Envelope& answer) { return !playedHands(answer).empty(); });
        EXPECT_EQ(career.value("Message", ""), messages[account::message::CareerListed].english);
        Envelope hands = playedHands(career);
        ASSERT_EQ(hands.size(), 1u) << career.dump();
        EXPECT_EQ(hands[0].value("HandId", ""), shoeId + "-1");
        EXPECT_EQ(hands[0].value("BetOn", ""), expected.area);
        EXPECT_EQ(hands[0].value("BetAmount", ""), std::to_string(expected.stake));
        // Winning is the net change and not the sum paid out: Bobby's lost 1000 is listed as
        // "-1000". Registered chips serve as the starting point because this is the player's first
        // hand.
        EXPECT_EQ(hands[0].value("Winning", ""), std::to_string(expected.after - player.registeredChips));
        EXPECT_EQ(hands[0].value("WinReason", ""), resultText(hand));
        // Read only after the history lists the hand, since before that the account may still lack
        // what the hand paid.
        EXPECT_EQ(accountChips(player), expected.after) << "the account agrees with the table";
    }
    EXPECT_TRUE(audit().empty()) << "every balance is the sum of its ledger entries";
}

// Checks that the seats reported by the table server show up in two web RPC answers, the lobby's
// player count and the table a player may rejoin, and that one player's leaving clears only his
// own seat.
TEST_F(LiveAccountTable, SeatsTakenAndLeftReachTheLobbyAndTheRejoinAnswer)
{
    AccountPlayer& alice = registerPlayer("alice");
    AccountPlayer& bobby = registerPlayer("bobby");
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_NO_FATAL_FAILURE(sitDown(bobby));
    const Envelope lobby{{"Game", RookieLeague}, {"UserId", alice.userId}};
    // A table missing from the answer gives an empty string, which matches no count, so the polls
    // below go on asking.
    auto activePlayers = [&](const Envelope& answer) { return lobbyEntry(answer, RookieTable).value("ActivePlayers", ""); };

    Envelope listed = rpcUntil(alice, "getlobbytables", lobby, [&](const Envelope& a) { return activePlayers(a) == "2"; });
    EXPECT_EQ(activePlayers(listed), "2") << listed.dump();

    // Both players share one room, so the last table info Alice was sent serves as the measure for
    // Bobby's answer too.
    const TableInfo sent = alice.ofCode(GameEvent::TABLE_INFO).back().as<TableInfo>();
    for (AccountPlayer* player : {&alice, &bobby}) {
        SCOPED_TRACE(player->userName);
        // Asked once without polling: the lobby count of 2 has already shown that both seats
        // reached the account service.
        Envelope current = rpc(*player, "usercurrenttable", userBody(*player));
        EXPECT_EQ(current.value("Message", ""), messages[account::message::TableInfo].english) << current.dump();
        auto info = fromJson<TableInfo>(current.value("Data", Envelope()));
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info.value().RoomName.text(), player->test.joined->name) << "the room to rejoin";
        EXPECT_EQ(info.value().RoomName.text(), sent.RoomName.text());
        EXPECT_EQ(info.value().TableId.text(), sent.TableId.text());
        EXPECT_EQ(info.value().LobbyName.text(), sent.LobbyName.text());
        EXPECT_EQ(info.value().Plugin.text(), sent.Plugin.text());
        EXPECT_EQ(info.value().MinBlind, sent.MinBlind);
        EXPECT_EQ(info.value().MaxBlind, sent.MaxBlind);
    }

    std::size_t beforeLeave = bobby.events.size();
    raise(bobby, GameEvent::GAME_LEAVE_REQUEST, userBody(bobby).dump());
    ASSERT_TRUE(waitFor([&] { return !bobby.ofCode(GameEvent::GAME_LEAVE_RESPONSE, beforeLeave).empty(); }));
    listed = rpcUntil(alice, "getlobbytables", lobby, [&](const Envelope& a) { return activePlayers(a) == "1"; });
    EXPECT_EQ(activePlayers(listed), "1") << "the seat left is reported too: " << listed.dump();
    // The count has dropped to 1 by now, so Bobby's seat is already gone from the account side and
    // one question is enough.
    Envelope gone = rpc(bobby, "usercurrenttable", userBody(bobby));
    EXPECT_EQ(gone.value("Message", ""), messages[account::message::NoCurrentTable].english) << gone.dump();
    EXPECT_TRUE(gone.value("Data", Envelope()).is_null()) << gone.dump();
    EXPECT_FALSE(rpc(alice, "usercurrenttable", userBody(alice))["Data"].is_null()) << "the other seat stays";
}

// Makes the table and the account disagree about a player's chips, and checks that the account has
// the last word on a bet the table would let through.
TEST_F(LiveAccountTable, ABetTheAccountCannotCoverIsRefusedThere)
{
    AccountPlayer& alice = registerPlayer("alice");
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    // Chosen to lie between the two bets below: too little for 5000, enough for 1000.
    const std::int64_t left = 3000;

    // From the lobby's dialog, while she sits: the withdrawal holds all but 3,000 of her
    // chips at once, and the table, which read her chips when she sat, does not know.
    Envelope withdrawal = rpc(alice, "createwithdrawlinformation",
                              {{"Amount", std::to_string(alice.registeredChips - left)},
                               {"UserId", alice.userId},
                               {"AccountHolderName", "Alice Kim"},
                               {"BankName", "Hana Bank"},
                               {"Account", "1234567890"},
                               {"Mobile", "01012345678"},
                               {"WithdrawlPassword", Password}});
    ASSERT_EQ(withdrawal.value("Message", ""), messages[account::message::WithdrawalFiled].english) << withdrawal.dump();
    // Any score the table had sent because of the withdrawal would have arrived by the end of this
    // barrier, so the next check does not pass merely by being early.
    sync();
    // Without this the table could turn the bet down by itself, and the account's refusal would go
    // untested.
    ASSERT_EQ(alice.seat()->Chips, alice.registeredChips) << "the table still counts the withdrawn chips";

    std::size_t beforeBet = alice.events.size();
    BetModel refused = bet(alice, BetOn::PLAYER, 5000);
    // bet() finds the answer by user id, so even a refusal has to carry hers.
    EXPECT_EQ(refused.BetOn, BetOn::NONE) << "the answer only unlocks her chips";
    EXPECT_EQ(refused.Pos, -1);
    auto flashes = alice.ofCode(GameEvent::FLASH_MESSAGE, beforeBet);
    // No sync stands between the bet and this count, so the flash has to arrive no later than the
    // dispatch that brought the unlock.
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].as<MsgModel>().Msg.text(), notices::NotEnoughChips.english)
        << "the account side's reason, not a failure of the call";
    EXPECT_EQ(flashes[0].as<MsgModel>().KoreMsg.text(), notices::NotEnoughChips.korean);
    EXPECT_EQ(accountChips(alice), left) << "the refused bet took nothing";

    // A stake the account holds goes through, and the seat learns the account's chips.
    BetModel taken = bet(alice, BetOn::PLAYER, 1000);
    EXPECT_EQ(taken.BetOn, BetOn::PLAYER);
    // 3000 - 1000 = 2000, counted from the account's chips and not from the larger sum the table
    // had been showing.
    EXPECT_EQ(taken.ScoreAfter, left - 1000);
    EXPECT_TRUE(audit().empty());
}

} // namespace
} // namespace punto::table::account_live
