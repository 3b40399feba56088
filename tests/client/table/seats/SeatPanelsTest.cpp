/*
 * Checks how a server seat list is laid out on the seven local panels. sitPlayer keeps the list
 * and turns the positions so that the user lands on local panel 0: the local index is the server
 * position minus the user's, modulo 7. With the user at 3, position 0 goes to panel 4. Tests read
 * panels by local index and compare them with getPlayerView and getPlayerData, which go by server
 * position and need a record in the kept list. Leaves remove records, while the round reset clears
 * only wagers, wins and marks.
 */
#include "tests/client/table/seats/SeatsScene.h"

#include <array>
#include <limits>

namespace punto::testing {
namespace {

using SeatPanelsTest = SeatsTest;

// Seven players, one a seat, named after their server position ("P0" .. "P6"); the user sits
// at `mine` (or nowhere for -1).
std::vector<PlayerData> fullTable(std::int32_t mine)
{
    std::vector<PlayerData> list;
    for (std::int32_t pos = 0; pos < 7; ++pos) {
        PlayerData p = SeatsTest::player(pos, "P" + std::to_string(pos), std::to_string(pos + 1), 1000 + pos);
        // Only the id changes and the name stays "P" plus the position, so a panel's name still
        // tells which server seat it shows.
        if (pos == mine)
            p.UserId = MyUserId;
        list.push_back(p);
    }
    return list;
}

// One turn of the table: where the user sits, the names expected from panel 0 on, and the position
// and record then kept as his.
struct RotationCase {
    std::int32_t mine; // -1: the user is not in the list
    std::array<const char*, 7> localNames; // what local panels 0..6 show
    std::int32_t myPos;
    const char* myRecord;
};

TEST_F(SeatPanelsTest, TurnsTheServerSeatsSoThatTheUserSitsInTheFirstPanel)
{
    const RotationCase cases[] {
        { 3, { "P3", "P4", "P5", "P6", "P0", "P1", "P2" }, 3, "P3" },
        { 0, { "P0", "P1", "P2", "P3", "P4", "P5", "P6" }, 0, "P0" },
        { 6, { "P6", "P0", "P1", "P2", "P3", "P4", "P5" }, 6, "P6" },
        // Without the user, position 0 stands for his and its record becomes his.
        { -1, { "P0", "P1", "P2", "P3", "P4", "P5", "P6" }, 0, "P0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("user at " + std::to_string(c.mine));
        // The rows reuse one table, so each list must also fully replace the turn of the one
        // before.
        seats().sitPlayer(fullTable(c.mine));
        for (std::size_t local = 0; local < 7; ++local)
            EXPECT_EQ(nameOn(panel(local)), c.localNames[local]) << "local panel " << local;
        EXPECT_EQ(seats().mySitPosAtServer, c.myPos);
        ASSERT_TRUE(seats().myPlayerData);
        EXPECT_EQ(seats().myPlayerData->Name, c.myRecord);
        // The way back: looking up a server position must find the panel that the turn gave to it.
        for (std::int32_t pos = 0; pos < 7; ++pos) {
            PlayerView* view = seats().getPlayerView(pos);
            ASSERT_NE(view, nullptr) << "server position " << pos;
            EXPECT_EQ(view->positionAtServer, pos);
            EXPECT_EQ(nameOn(*view), "P" + std::to_string(pos));
        }
    }
}

TEST_F(SeatPanelsTest, APanelShowsThePictureNameAndPlainChipsOfItsPlayer)
{
    seats().sitPlayer({ me(0, "4", 250), player(2, "Ann", "12", 1'500'000) });
    EXPECT_EQ(pictureOn(panel(0)), "4");
    EXPECT_EQ(chipsOn(panel(0)), "250");
    EXPECT_EQ(nameOn(panel(2)), "Ann");
    EXPECT_EQ(pictureOn(panel(2)), "12");
    EXPECT_EQ(chipsOn(panel(2)), "1500000") << "the panel shows every digit, not the chip format";
    ASSERT_TRUE(panel(2).profileImage->sprite());
    // The picture id is looked up under "Avatar/", so "12" has to give the picture Avatar/12.
    EXPECT_EQ(panel(2).profileImage->sprite()->picture, engine::Resources::instance().picture("Avatar/12"));
    ASSERT_TRUE(panel(2).playerData);
    EXPECT_EQ(panel(2).playerData->Name, "Ann");
    EXPECT_FALSE(panel(2).isEmpty);
    // A seat nobody holds shows the reset values.
    EXPECT_EQ(pictureOn(panel(1)), "0");
    // A seat left free by a list shows a single space, whereas setEmpty on a panel writes an empty
    // text.
    EXPECT_EQ(nameOn(panel(1)), " ");
    EXPECT_EQ(chipsOn(panel(1)), " ");
    // -1 marks a panel that stands for no server position.
    EXPECT_EQ(panel(1).positionAtServer, -1);
}

TEST_F(SeatPanelsTest, AnUnknownPictureShowsTheEmptySeatRatherThanABlankSquare)
{
    // An id without a picture, no id at all, and ids that contain a path must all end at the
    // picture of the empty seat, Avatar/0.
    for (const char* unknown : { "999", "", "../secret", "Avatar/3" }) {
        seats().sitPlayer({ me(0, unknown) });
        ASSERT_TRUE(panel(0).profileImage->sprite()) << unknown;
        EXPECT_EQ(panel(0).profileImage->sprite()->picture, engine::Resources::instance().picture("Avatar/0")) << unknown;
    }
}

// The two sides differ for a doubled seat: the panel is written once per record, so the last one
// shows, while getPlayerData returns the first match in the list.
TEST_F(SeatPanelsTest, TwoRecordsOfOneSeatWriteThePanelInTurnAndTheFirstIsLookedUp)
{
    seats().sitPlayer({ me(0), player(4, "First"), player(4, "Second") });
    PlayerView* view = seats().getPlayerView(4);
    ASSERT_EQ(view, &panel(4));
    EXPECT_EQ(nameOn(*view), "Second") << "the later record stays visible";
    ASSERT_TRUE(view->playerData);
    EXPECT_EQ(view->playerData->Name, "Second");
    ASSERT_NE(seats().getPlayerData(4), nullptr);
    EXPECT_EQ(seats().getPlayerData(4)->Name, "First");
}

TEST_F(SeatPanelsTest, ARefreshWithFewerPlayersResetsTheirPanelsButKeepsTheirRecords)
{
    seats().sitPlayer(fullTable(0));
    // The user stays at 0, so local index and server position are equal here, and the panels other
    // than 0 and 3 lose their players.
    seats().sitPlayer({ me(0), player(3, "Stays") });
    EXPECT_EQ(nameOn(panel(3)), "Stays");
    for (std::size_t gone : { 1u, 2u, 4u, 5u, 6u }) {
        SCOPED_TRACE("local panel " + std::to_string(gone));
        EXPECT_EQ(pictureOn(panel(gone)), "0");
        EXPECT_EQ(nameOn(panel(gone)), " ");
        EXPECT_EQ(chipsOn(panel(gone)), " ");
        EXPECT_EQ(panel(gone).positionAtServer, -1);
        // The refresh leaves a record where it was: only a leave clears it.
        EXPECT_TRUE(panel(gone).playerData);
    }
    // Panel 5 still holds its old record, but the lookups go by the current list, which has no
    // position 5.
    EXPECT_EQ(seats().getPlayerView(5), nullptr);
    EXPECT_EQ(seats().getPlayerData(5), nullptr);
}

TEST_F(SeatPanelsTest, SeatPositionsOutsideTheTableAreLoggedAndSkipped)
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Two positions just outside 0 to 6 and the two extremes of the type, with a valid one last to
    // show that the skipped records do not stop the rest.
    seats().sitPlayer({ me(0), player(-1, "Unseated"), player(7, "Beyond"), player(lowest, "Low"), player(highest, "High"), player(2, "Ann") });
    EXPECT_EQ(nameOn(panel(2)), "Ann");
    for (std::size_t local = 0; local < 7; ++local)
        for (const char* skipped : { "Unseated", "Beyond", "Low", "High" })
            EXPECT_NE(nameOn(panel(local)), skipped) << "local panel " << local;
    for (std::int32_t pos : { -1, 7, lowest, highest })
        EXPECT_EQ(seats().getPlayerView(pos), nullptr) << pos;
    EXPECT_TRUE(log->has("seat position 7 is outside 0 to 6"));
    // The user plus five others: skipped records get no panel but remain in the list.
    EXPECT_EQ(seats().playerDataList->size(), 6u) << "the kept list is the server's, as sent";
}

TEST_F(SeatPanelsTest, AUserSeatOutsideTheTableStillTurnsTheOthersOntoPanels)
{
    // Turning position 0 by this seat means 0 minus the lowest 32-bit value, 2147483648, which is
    // one more than the type can hold. The others must still get panels of their own.
    seats().sitPlayer({ me(std::numeric_limits<std::int32_t>::min()), player(0, "Zero"), player(6, "Six") });
    EXPECT_EQ(seats().mySitPosAtServer, std::numeric_limits<std::int32_t>::min());
    ASSERT_TRUE(seats().myPlayerData);
    EXPECT_EQ(seats().myPlayerData->UserId, MyUserId);
    for (std::int32_t pos : { 0, 6 }) {
        PlayerView* view = seats().getPlayerView(pos);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->positionAtServer, pos);
    }
    EXPECT_NE(seats().getPlayerView(0), seats().getPlayerView(6));
}

TEST_F(SeatPanelsTest, ThePanelLookupLogsTheListSizeAndPosition)
{
    // Without a list the lookup returns null and logs a size of 0, just as for an empty one.
    EXPECT_EQ(seats().getPlayerView(3), nullptr) << "no list yet";
    EXPECT_TRUE(log->has("Player Data List size=0 playerServerPos=3"));
    seats().sitPlayer({ me(0), player(1, "Ann"), player(4, "Bob") });
    EXPECT_EQ(seats().getPlayerView(5), nullptr);
    EXPECT_TRUE(log->has("Player Data List size=3 playerServerPos=5"));
}

// The user sits at 2, so position 4 is on local panel 2 and position 0 on panel 5. Seat 4 has two
// records, which lets the test take them away one leave at a time.
TEST_F(SeatPanelsTest, ALeaverEmptiesHisPanelAndLeavesTheOthersInPlace)
{
    std::vector<PlayerData> list = { me(2), player(4, "Leaver", "5"), player(0, "Zero"), player(4, "Later") };
    seats().sitPlayer(list);
    // The panel is held by reference, because the lookup by position 4 finds nothing once both
    // records are gone.
    PlayerView& leaving = *seats().getPlayerView(4);
    leaving.setWagerAmount("300");
    leaving.SetBetType(1);
    PlayerView* zero = seats().getPlayerView(0);

    seats().TableLeaveResponse(player(4, "Leaver"));
    ASSERT_TRUE(seats().playerDataList);
    ASSERT_EQ(seats().playerDataList->size(), 3u);
    // Four records became three, and the seat's second record is now the one that is found.
    EXPECT_EQ(seats().getPlayerData(4)->Name, "Later") << "only the first record of the seat goes";
    EXPECT_EQ(seats().getPlayerView(0), zero) << "positions do not move";
    EXPECT_EQ(nameOn(*zero), "Zero");
    // Wager and marks are cleared at the first leave already, although another record of the seat
    // remains.
    EXPECT_FALSE(leaving.wagerBox->activeSelf());
    EXPECT_EQ(leaving.wagerAmount->text(), "0");
    EXPECT_FALSE(leaving.BetTypeImage[1]->node().parent()->activeSelf());

    seats().TableLeaveResponse(player(4, "Later"));
    EXPECT_EQ(seats().playerDataList->size(), 2u);
    // With the last record gone, the panel's own record is cleared too, which a mere refresh of
    // the list does not do.
    EXPECT_FALSE(leaving.playerData);
    EXPECT_EQ(pictureOn(leaving), "0");
    EXPECT_EQ(nameOn(leaving), " ");
    EXPECT_EQ(chipsOn(leaving), " ");
    ASSERT_TRUE(seats().myPlayerData);
    EXPECT_EQ(seats().myPlayerData->UserId, MyUserId);
    // The user is still on local panel 0: a leave does not turn the table again.
    EXPECT_EQ(&panel(0), seats().getPlayerView(2));
}

TEST_F(SeatPanelsTest, ALeaveForASeatNobodyHoldsChangesNoRecord)
{
    seats().TableLeaveResponse(player(3, "Nobody"));
    EXPECT_FALSE(seats().playerDataList) << "no list before the first";
    seats().sitPlayer({ me(0), player(1, "Ann") });
    // Position 3 is a free seat of the table and the other two lie outside it; none of them may
    // remove a record.
    for (std::int32_t pos : { 3, -1, 99 })
        seats().TableLeaveResponse(player(pos, "Nobody"));
    EXPECT_EQ(seats().playerDataList->size(), 2u);
    EXPECT_EQ(nameOn(panel(1)), "Ann");
}

TEST_F(SeatPanelsTest, LeavingTheTableForgetsTheStoredRoom)
{
    StoredSettings::write(StoredSettings::RoomName, "Table 7");
    seats().LeavePlayerResponse();
    EXPECT_EQ(StoredSettings::read(StoredSettings::RoomName), "");
    // Checks the key as well, which separates a value that was emptied from one that was removed.
    EXPECT_TRUE(engine::Settings::instance().hasKey(StoredSettings::RoomName.key)) << "emptied, not removed";
}

TEST_F(SeatPanelsTest, TheRoundResetReturnsEveryPanelToIdle)
{
    seats().sitPlayer(fullTable(0));
    for (std::size_t local = 0; local < 7; ++local) {
        panel(local).setWagerAmount("100");
        // There are five marks for seven panels, so panels 5 and 6 take marks 0 and 1 again and
        // the index stays valid.
        panel(local).SetBetType(static_cast<int>(local % 5));
        panel(local).setWinAmount("200");
        panel(local).winBoxEnable(true);
    }
    // Stops at 0.3 s, while the win boxes are still growing, so the reset has to end a running
    // animation.
    run(0.3);
    seats().ResetPayerData();
    // Another second would carry an animation that was not stopped to its end, and the box would
    // no longer be at scale 0.
    run(1);
    for (std::size_t local = 0; local < 7; ++local) {
        SCOPED_TRACE("local panel " + std::to_string(local));
        PlayerView& view = panel(local);
        EXPECT_FALSE(view.wagerBox->activeSelf());
        EXPECT_FALSE(view.winBox->activeSelf());
        EXPECT_EQ(view.winBox->localScale().x, 0) << "the grow animation does not carry on";
        EXPECT_FALSE(view.BetTypeImage[0]->node().parent()->activeSelf());
        EXPECT_EQ(nameOn(view), "P" + std::to_string(local)) << "the player stays seated";
    }
}

} // namespace
} // namespace punto::testing
