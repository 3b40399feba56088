// Getting to the table through the real server: random joins meeting in the room the keeper
// holds open, a bet for someone else's seat, and a guest who has not signed in.
#include "client/net/records/MsgModel.h"
#include "client/net/records/PlayerData.h"
#include "server/table/TableNotices.h"
#include "tests/server/table/live/LiveTable.h"

#include <gtest/gtest.h>

namespace punto::table::testing {
namespace {

using LiveEntry = LiveTable;

// Keeps the order of arrival, so comparing the result checks the sequence of events as well as
// which ones came.
std::vector<GameEvent> codesOf(const std::vector<TimedEvent>& events)
{
    std::vector<GameEvent> codes;
    for (const auto& event : events)
        codes.push_back(event.code);
    return codes;
}

// Seats are counted against a limit of 7: three joiners leave the first room open, the fourth to
// seventh fill it, and the eighth has to land in the second. The extra room made first is the
// decoy that none of them may enter.
TEST_F(LiveEntry, RandomJoinsMeetInTheKeptRoomAndTheNextOpensAsItFills)
{
    // A room made the way a client makes one after a failed random join: MaxPlayer + 50
    // players, so that random joins, which ask for exactly MaxPlayer, pass it by.
    TablePlayer& creator = newPlayer("creator");
    ASSERT_NO_FATAL_FAILURE(connect(creator));
    realtime::RoomOptions own;
    own.plugins = {TablePlugin::Name};
    // The table's 7 players plus 50. With any other limit than 7 the room is passed over by the
    // random joins, although it has the same lobby and table.
    own.maxPlayers = 57;
    TableInfo info = leagueTable().info;
    info.RoomName = "1718000000000";
    // The decoy carries the table's own info under a different room name, so it is set apart by
    // its player limit and not by missing properties.
    own.customProperties = {{"TableInfo", toEngineJsonText(info)}};
    ASSERT_NO_FATAL_FAILURE(realtime::testing::enter(creator.test, "1718000000000", own,
                                                     realtime::TypedLobby{LobbyName, realtime::LobbyKind::Sql}));

    std::vector<TablePlayer*> joiners;
    for (int i = 1; i <= 8; ++i)
        joiners.push_back(&newPlayer("player-" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(connect(*joiners[i]));
        ASSERT_NO_FATAL_FAILURE(joinRandom(*joiners[i]));
        EXPECT_EQ(joiners[i]->test.joined->name, FirstRoom) << joiners[i]->userId;
        EXPECT_EQ(joiners[i]->test.joined->maxPlayers, 7);
    }
    EXPECT_EQ(keeper->roomsOf(TableId), 1u) << "three players leave the kept room room to spare";

    // Players four to seven. Each still has to enter the first room, which shows that the next one
    // is not opened or used early.
    for (int i = 3; i < 7; ++i) {
        ASSERT_NO_FATAL_FAILURE(connect(*joiners[i]));
        ASSERT_NO_FATAL_FAILURE(joinRandom(*joiners[i]));
        EXPECT_EQ(joiners[i]->test.joined->name, FirstRoom) << joiners[i]->userId;
    }
    EXPECT_EQ(keeper->roomsOf(TableId), 2u) << "the seventh player filled it: the next room opens at once";

    ASSERT_NO_FATAL_FAILURE(connect(*joiners[7]));
    ASSERT_NO_FATAL_FAILURE(joinRandom(*joiners[7]));
    EXPECT_EQ(joiners[7]->test.joined->name, TableId + "-2");
    EXPECT_EQ(joiners[7]->test.joined->maxPlayers, 7);
    EXPECT_EQ(joiners[7]->test.joined->lobby, (realtime::TypedLobby{LobbyName, realtime::LobbyKind::Sql}));

    // The next room runs the same table.
    gameInit(*joiners[7]);
    // Waits for the server's answers to gameInit before the events are read; without it the list
    // could still be empty.
    sync();
    auto tables = joiners[7]->ofCode(GameEvent::TABLE_INFO);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].as<TableInfo>().TableId.text(), TableId);
    EXPECT_EQ(tables[0].as<TableInfo>().RoomName.text(), TableId + "-2");
}

// Alice sits down first and gets seat 0, Bob gets seat 1. The cases vary the named user and the
// position separately, so matching just one of them to the sender is not enough.
TEST_F(LiveEntry, ABetForAnotherSeatIsRefusedToTheSenderAlone)
{
    TablePlayer& alice = newPlayer("alice");
    TablePlayer& bob = newPlayer("bob");
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_NO_FATAL_FAILURE(sitDown(bob));
    // The open betting window matters: with it closed, a refusal could have nothing to do with the
    // seat.
    ASSERT_EQ(alice.ofCode(GameEvent::BET_COINS_LIST).size(), 1u) << "the window is open";

    struct Case {
        const char* what;
        std::string userId;
        int position;
    };
    const Case cases[] = {
        {"bob's seat in bob's name", "bob", 1},
        {"bob's seat in alice's own name", "alice", 1},
        {"her own seat in bob's name", "bob", 0},
        {"a seat nobody has", "alice", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both players' event counts are taken before the bet, so each case looks at new events
        // alone and not at those of earlier cases.
        std::size_t aliceBefore = alice.events.size();
        std::size_t bobBefore = bob.events.size();
        raise(alice, GameEvent::PLAYER_BET, toJsonText(betOf(c.userId, c.position, BetOn::PLAYER, 500)));
        sync();
        auto answer = alice.since(aliceBefore);
        ASSERT_EQ(codesOf(answer), (std::vector<GameEvent>{GameEvent::FLASH_MESSAGE, GameEvent::BET_RESPONSE}));
        EXPECT_EQ(answer[0].as<MsgModel>().Msg.text(), notices::NotYourSeat.english);
        EXPECT_EQ(answer[0].as<MsgModel>().KoreMsg.text(), notices::NotYourSeat.korean);
        auto unlock = answer[1].as<BetModel>();
        EXPECT_EQ(unlock.BetOn, BetOn::NONE) << "it names no area, so it only unlocks her chips";
        EXPECT_EQ(unlock.UserId.text(), "alice");
        EXPECT_EQ(unlock.Pos, -1);
        EXPECT_TRUE(bob.since(bobBefore).empty()) << "the others see nothing";
    }
    // After four refused bets of 500 the balances are untouched and nothing is in escrow, so no
    // chips were reserved and then given back late.
    EXPECT_EQ(accounts.chipsOf("alice"), StartingChips);
    EXPECT_EQ(accounts.chipsOf("bob"), StartingChips);
    EXPECT_EQ(accounts.escrow(), 0);

    // Her own bet still goes through.
    bet(alice, 0, BetOn::PLAYER, 500);
    sync();
    // Exactly one, counted from when Bob sat down, so this is Alice's accepted bet and none of the
    // refused ones reached him.
    ASSERT_EQ(bob.ofCode(GameEvent::BET_RESPONSE).size(), 1u);
    EXPECT_EQ(bob.ofCode(GameEvent::BET_RESPONSE)[0].as<BetModel>().UserId.text(), "alice");
}

// The guest does enter the room and watches, but takes no seat. The checks cover what he is sent,
// who is listed as seated, and what happens when he bets anyway.
TEST_F(LiveEntry, AGuestWhoHasNotSignedInIsToldToAndGetsNoSeat)
{
    TablePlayer& alice = newPlayer("alice");
    TablePlayer& guest = newPlayer("guest");
    ASSERT_NO_FATAL_FAILURE(sitDown(alice));
    ASSERT_NO_FATAL_FAILURE(sitDown(guest, SignIn::No));
    ASSERT_EQ(guest.test.joined->name, FirstRoom);

    // The full list in order. It holds no BET_COINS_LIST, which Alice and Bob get once seated, and
    // ends with the message to sign in.
    EXPECT_EQ(codesOf(guest.events),
              (std::vector<GameEvent>{GameEvent::TABLE_INFO, GameEvent::PLAYER_DATA, GameEvent::NEW_USER_GAME_UPDATE,
                                      GameEvent::NEW_USER_BEADPLATE, GameEvent::FLASH_MESSAGE}));
    EXPECT_EQ(guest.ofCode(GameEvent::FLASH_MESSAGE).at(0).as<MsgModel>().Msg.text(), notices::SignInFirst.english);
    auto seats = guest.ofCode(GameEvent::PLAYER_DATA).at(0).as<std::vector<PlayerData>>();
    ASSERT_EQ(seats.size(), 1u) << "alice's seat only";
    EXPECT_EQ(seats[0].UserId.text(), "alice");
    EXPECT_EQ(accounts.seatedUsers(), std::set<std::string>{"alice"});

    // Naming a signed-in player in the body does not make the guest him.
    std::size_t before = guest.events.size();
    std::size_t aliceBefore = alice.events.size();
    // The body is one Alice could send herself: her name, her seat 0 and a valid amount. The
    // answer tells the guest to take a seat first, so the sender is judged by his connection and
    // not by the name in the body.
    raise(guest, GameEvent::PLAYER_BET, toJsonText(betOf("alice", 0, BetOn::PLAYER, 500)));
    sync();
    auto answer = guest.since(before);
    ASSERT_EQ(codesOf(answer), (std::vector<GameEvent>{GameEvent::FLASH_MESSAGE, GameEvent::BET_RESPONSE}));
    EXPECT_EQ(answer[0].as<MsgModel>().Msg.text(), notices::SeatFirst.english);
    EXPECT_EQ(answer[1].as<BetModel>().BetOn, BetOn::NONE);
    EXPECT_TRUE(alice.since(aliceBefore).empty());
    EXPECT_EQ(accounts.chipsOf("alice"), StartingChips);
}

} // namespace
} // namespace punto::table::testing
