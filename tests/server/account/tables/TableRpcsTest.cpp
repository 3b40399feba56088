// The lobby's table RPCs: league lists, table descriptions, the table to rejoin, the ranking
// and the levels, each for the signed-in player only.
#include "server/account/core/MessageIds.h"
#include "tests/server/account/tables/TablesTestBed.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using nlohmann::json;
using table::LinkResult;
using testing::TablesTestBed;

// Checks the lobby's answers for two players, kim and lee, who each start with 100,000 chips.
// Tests set the scene over the table link with sit and wager, then read it back through bed.call,
// which takes the RPC, the signed-in player and the body. Kim's account is added before Lee's, and
// the ranking test relies on that order. The last two tests turn to the seed steps that fill the
// leagues, tables and levels.
class TableRpcsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bed.addPlayer("kim", 100000, "Kim");
        bed.addPlayer("lee", 100000, "Lee");
    }

    void sit(const std::string& user, const std::string& tableId, const std::string& room)
    {
        // The position is always 1, so the test that seats two players at one table gives them
        // different rooms.
        table::SeatReport report {user, tableId, room, 1};
        ASSERT_TRUE(bed.ask<table::Done>([&](auto& link, auto done) { link.seatTaken(report, done); }).ok());
    }

    // Kim wagers `amount` in one lost hand.
    void wager(std::int64_t amount)
    {
        // The counter makes both the bet id and the hand number, so a second wager is not taken
        // for a repeat of the first. The first call makes k1 and hand 1.
        table::BetReservation bet {"k" + std::to_string(++bets), "kim", "rookie-1", amount, "TIE"};
        ASSERT_TRUE(bed.ask<std::int64_t>([&](auto& link, auto done) { link.reserveBet(bet, done); }).ok());
        // The seat reads position 0, kim, her one bet, amount staked and 0 returned. Her chips
        // already fell at the reservation; settling is what adds the amount to her wagered total.
        table::HandSettlement hand {"S1", bets, "rookie-1", {{0, "kim", {bet.betId}, amount, 0}}, "Banker 7 - Player 5"};
        ASSERT_TRUE(bed.ask<std::vector<table::SeatBalance>>([&](auto& link, auto done) { link.settleHand(hand, done); }).ok());
    }

    // Looking the text up by its id lets the wording change without touching the tests.
    std::string text(std::string_view id) { return bed.messages[id].english; }

    TablesTestBed bed;
    int bets = 0;
};

TEST_F(TableRpcsTest, aLeagueListsItsTablesInOrderWithSeatsAndBlinds)
{
    // One table but two rooms: ActivePlayers has to add up the rooms to reach 2.
    sit("kim", "rookie-2", "room-a");
    sit("lee", "rookie-2", "room-b");
    json answer = bed.call("getlobbytables", "kim", {{"Game", "RookieLeague"}, {"UserId", nullptr}});
    EXPECT_EQ(answer["Status"], true);
    EXPECT_EQ(answer["Message"], text(message::TablesListed));
    const json& tables = answer["Data"];
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0]["Id"], "rookie-1");
    EXPECT_EQ(tables[3]["Id"], "rookie-speed");
    // The whole record is compared, so a missing or extra member fails. Numbers travel as text,
    // and Blinds has thousands separators where MinBuyIn has none.
    EXPECT_EQ(tables[1], json::parse(R"({"Id":"rookie-2","TableName":"Rookie Table 2","ActivePlayers":"2","MinBuyIn":"1000",
                                         "Blinds":"100 - 5,000","GameMode":"Classic","BeadPlate":""})"));
    EXPECT_EQ(tables[0]["ActivePlayers"], "0");

    json grand = bed.call("getlobbytables", "kim", {{"Game", "GrandMaster"}, {"UserId", "kim"}});
    EXPECT_EQ(grand["Data"][1]["Blinds"], "200,000 - 5,000,000");

    json unknown = bed.call("getlobbytables", "kim", {{"Game", "NoSuchLeague"}});
    // An unknown league is no error but an empty list, unlike an unknown table in gettableinfo.
    EXPECT_EQ(unknown["Status"], true);
    EXPECT_EQ(unknown["Data"], json::array());
}

TEST_F(TableRpcsTest, aTableIsDescribedForJoiningIt)
{
    // Lee sits there, not the caller, so ActivePlayer must count him while RoomName stays null. It
    // is usercurrenttable that names a room.
    sit("lee", "pro-speed", "room-a");
    json answer = bed.call("gettableinfo", "kim", {{"TableId", "pro-speed"}, {"UserId", "kim"}});
    EXPECT_EQ(answer["Status"], true);
    EXPECT_EQ(answer["Message"], text(message::TableInfo));
    const json& info = answer["Data"];
    EXPECT_EQ(info["LobbyName"], "baccarat-Professional");
    EXPECT_EQ(info["TableId"], "pro-speed");
    EXPECT_EQ(info["RoomName"], nullptr);
    EXPECT_EQ(info["Plugin"], "TablePlugin");
    EXPECT_EQ(info["PlayerTTL"], 60000);
    EXPECT_EQ(info["RoomTTL"], 30000);
    EXPECT_EQ(info["GameMode"], "Speed");
    EXPECT_EQ(info["GameType"], "Professional");
    EXPECT_EQ(info["MaxPlayer"], 7);
    EXPECT_EQ(info["ActivePlayer"], 1);
    EXPECT_EQ(info["ActionTime"], 25);
    // Blinds are numbers here, while the league list sends them as one formatted text.
    EXPECT_EQ(info["MinBlind"], 1000);
    EXPECT_EQ(info["MaxBlind"], 50000);
    EXPECT_EQ(info["HandId"], 1);
    // Every member is there, so the client reads its own shape.
    EXPECT_EQ(info.size(), 32u);

    json unknown = bed.call("gettableinfo", "kim", {{"TableId", "pro-9"}, {"UserId", "kim"}});
    EXPECT_EQ(unknown["Status"], false);
    EXPECT_EQ(unknown["Message"], text(message::NoSuchTable));
}

TEST_F(TableRpcsTest, theCurrentTableNamesTheRoomToRejoin)
{
    // Having no seat is a success with null Data, so the client need not treat it as an error.
    json none = bed.call("usercurrenttable", "kim", {{"UserId", "kim"}});
    EXPECT_EQ(none["Status"], true);
    EXPECT_EQ(none["Message"], text(message::NoCurrentTable));
    EXPECT_EQ(none["Data"], nullptr);

    sit("kim", "master-2", "room-7");
    json seated = bed.call("usercurrenttable", "kim", {{"UserId", "kim"}});
    EXPECT_EQ(seated["Status"], true);
    EXPECT_EQ(seated["Data"]["TableId"], "master-2");
    EXPECT_EQ(seated["Data"]["RoomName"], "room-7");
    EXPECT_EQ(seated["Data"]["LobbyName"], "baccarat-Master");
    // Kim's seat must not show up in Lee's answer.
    EXPECT_EQ(bed.call("usercurrenttable", "lee", {{"UserId", "lee"}})["Data"], nullptr);
}

TEST_F(TableRpcsTest, theRankingListsTheTopFiftyWithWhoIsPlaying)
{
    // With kim and lee this makes 57 accounts, seven more than the list holds.
    for (int i = 0; i < 55; ++i)
        bed.addPlayer("p" + std::to_string(i), 1000);
    // Kim has the oldest account and, at 99,000 chips, more than any p player. Neither age nor
    // chips held would put her last, so her absence comes from the loss.
    wager(1000); // kim lost 1,000: last of all
    sit("lee", "rookie-1", "room-a");
    json answer = bed.call("getrankinglist", "lee", {{"UserId", "lee"}});
    EXPECT_EQ(answer["Status"], true);
    EXPECT_EQ(answer["Message"], text(message::RankingListed));
    const json& lines = answer["Data"];
    ASSERT_EQ(lines.size(), 50u);
    // Ties go to the older account: Lee, then the p players in the order they came.
    EXPECT_EQ(lines[0], json::parse(R"({"Rank":"1","UserId":"lee","Level":"1","NickName":"Lee","Accumulated":"0",
                                        "LiveStatus":"Playing","WinRate":"0","ProfilePic":"1"})"));
    EXPECT_EQ(lines[1]["UserId"], "p0");
    EXPECT_EQ(lines[1]["LiveStatus"], "");
    EXPECT_EQ(lines[49]["Rank"], "50");
    // Lee at index 0 and p0 to p48 at 1 to 49 fill the fifty lines, which leaves kim no place.
    EXPECT_EQ(lines[49]["UserId"], "p48");
}

TEST_F(TableRpcsTest, levelsAreListedAndCollectedByTheirId)
{
    json none = bed.call("getuserlevel", "kim", {{"UserId", "kim"}, {"LevelId", nullptr}});
    EXPECT_EQ(none["Status"], true);
    EXPECT_EQ(none["Data"], json::array());

    // 21,000 reaches level 2 but not level 3, so one record is offered and the later request for
    // level-3 is refused.
    wager(21000);
    json listed = bed.call("getuserlevel", "kim", {{"UserId", "kim"}, {"LevelId", nullptr}});
    EXPECT_EQ(listed["Message"], text(message::LevelsListed));
    ASSERT_EQ(listed["Data"].size(), 1u);
    json offered = listed["Data"][0];
    EXPECT_EQ(offered, json::parse(R"({"UserId":"kim","Level":"2","LevelBonus":"1000","LevelId":"level-2",
                                       "PreviousLevel":"1","CurrentLevel":"2"})"));

    // The client sends the record back as it was offered.
    json collected = bed.call("collectuserlevel", "kim", offered);
    EXPECT_EQ(collected["Status"], true);
    EXPECT_EQ(collected["Message"], text(message::LevelCollected));
    EXPECT_EQ(collected["Data"], offered);
    // 80,000 chips: the stake is gone and the bonus has come in once. The same sum is checked
    // again after the refused calls.
    EXPECT_EQ(bed.chipsOf("kim"), 100000 - 21000 + 1000);

    json again = bed.call("collectuserlevel", "kim", offered);
    EXPECT_EQ(again["Message"], text(message::LevelAlreadyCollected));
    // A level the player has not reached gets the same answer as one that does not exist.
    json unknown = bed.call("collectuserlevel", "kim", {{"LevelId", "level-3"}});
    EXPECT_EQ(unknown["Message"], text(message::NoSuchLevel));
    // Someone else's level is not his to collect, whatever the body says.
    EXPECT_EQ(bed.call("collectuserlevel", "lee", offered)["Message"], text(message::UserMismatch));
    // Without a UserId there is nothing to mismatch, so the call goes on as Lee's own, and he has
    // wagered nothing.
    EXPECT_EQ(bed.call("collectuserlevel", "lee", {{"LevelId", "level-2"}})["Message"], text(message::NoSuchLevel));
    EXPECT_EQ(bed.chipsOf("kim"), 100000 - 21000 + 1000);
    // Once collected, a level is no longer offered.
    EXPECT_TRUE(bed.call("getuserlevel", "kim", {{"UserId", "kim"}})["Data"].empty());
}

TEST_F(TableRpcsTest, everyCallActsForTheSignedInPlayerAndReadsItsBodyStrictly)
{
    struct Case {
        const char* rpc;
        json good; // a body the RPC takes from kim
    };
    // Kim has reached no level here, so the collect body would pay nothing; the refusals tried
    // below must come before that question.
    const Case cases[] = {
        {"getlobbytables", {{"Game", "Master"}, {"UserId", "kim"}}},
        {"gettableinfo", {{"TableId", "rookie-1"}, {"UserId", "kim"}}},
        {"usercurrenttable", {{"UserId", "kim"}}},
        {"getrankinglist", {{"UserId", "kim"}}},
        {"getuserlevel", {{"UserId", "kim"}, {"LevelId", nullptr}}},
        {"collectuserlevel", {{"UserId", "kim"}, {"LevelId", "level-2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpc);
        // Each spoiled body differs from the good one in a single member, so a refusal can have
        // just one cause.
        json unknownKey = c.good;
        unknownKey["Extra"] = "1";
        json notText = c.good;
        notText["UserId"] = 7;
        const std::pair<std::string, json> refusals[] = {
            {"", c.good},             // not signed in
            {"lee", c.good},          // the body names someone else
            {"kim", unknownKey},      // a key the RPC does not take
            {"kim", notText},         // a number where a text belongs
            {"kim", json::array()},   // not an object
        };
        // Runs in step with refusals: entry i is the message expected for refusal i, so both lists
        // must change together.
        const std::string_view expected[] = {message::NotSignedIn, message::UserMismatch, message::MalformedRequest,
                                             message::MalformedRequest, message::MalformedRequest};
        for (std::size_t i = 0; i < std::size(refusals); ++i) {
            json answer = bed.call(c.rpc, refusals[i].first, refusals[i].second);
            EXPECT_EQ(answer["Status"], false) << i;
            EXPECT_EQ(answer["Message"], text(expected[i])) << i;
            // The answer names its RPC even when the body was not an object.
            EXPECT_EQ(answer["Method"], c.rpc);
        }
    }
    // The key that names what is asked for must be there.
    EXPECT_EQ(bed.call("getlobbytables", "kim", {{"UserId", "kim"}})["Message"], text(message::MalformedRequest));
    EXPECT_EQ(bed.call("gettableinfo", "kim", json::object())["Message"], text(message::MalformedRequest));
    // A null LevelId is fine for getuserlevel, which lists levels, but a collection has to name
    // one.
    EXPECT_EQ(bed.call("collectuserlevel", "kim", {{"LevelId", nullptr}})["Message"], text(message::MalformedRequest));
    // Text that looks like SQL is only text.
    json sql = bed.call("gettableinfo", "kim", {{"TableId", "rookie-1' OR '1'='1"}});
    EXPECT_EQ(sql["Message"], text(message::NoSuchTable));
}

TEST_F(TableRpcsTest, theSeedsRunOnceAndHoldEveryLeague)
{
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM leagues"), 4);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM game_tables"), 14);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM levels"), 30);
    // A restart does not seed again, so an operator's change stays.
    bed.database->transaction(
        [](SqlSession& session) { session.prepare("UPDATE game_tables SET table_name = 'VIP' WHERE table_id = 'pro-1'").run(); });
    bed.restart();
    // The steps run a second time over a filled database. Inserting again would raise the count
    // above 14, and overwriting would lose the name VIP, so the two checks together rule out both.
    bed.runSeeds(tableSeeds(bed.content));
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM game_tables WHERE table_name = 'VIP'"), 1);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM game_tables"), 14);
}

TEST_F(TableRpcsTest, aBadSeedFileStopsTheStartNamingTheFileAndWritesNothing)
{
    // Both files parse as JSON but hold the wrong content: the table has no members beyond id,
    // name and gameMode, and the level has text where a number belongs.
    Content broken(std::map<std::string, std::string_view> {
        {"leagues.json", R"([{"key": "X", "tables": [{"id": "x-1", "name": "X 1", "gameMode": "Classic"}]}])"},
        {"levels.json", R"([{"level": 1, "wagered": "lots", "bonus": 0}])"},
    });
    // The fixture's own bed already holds the seeds, so a fresh one is needed for the final count
    // of zero to mean anything.
    testing::AccountTestBed unseeded;
    std::vector<SeedStep> steps = tableSeeds(broken);
    for (const SeedStep& step : steps) {
        SCOPED_TRACE(step.name);
        try {
            // One step per run, so the first step's error does not keep the second from being
            // tried.
            unseeded.runSeeds({step});
            // Reached only if seeding did not throw. It records the failure and lets the loop go
            // on to the next step.
            ADD_FAILURE() << "the bad file was seeded";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(step.name), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(unseeded.database->transaction([](SqlSession& session) {
        // Adding both counts gives a single row, and the sum is zero only if both tables are
        // empty.
        SqlStatement& select = session.prepare("SELECT (SELECT COUNT(*) FROM leagues) + (SELECT COUNT(*) FROM levels)");
        select.step();
        return select.integer(0);
    }), 0);
}

} // namespace
} // namespace punto::account
