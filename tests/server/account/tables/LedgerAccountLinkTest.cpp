// The table server's ledger: each call answers through its completion, refusals come back as
// failures, and every chip call repeated changes nothing.
#include "server/account/core/MessageIds.h"
#include "tests/server/account/tables/TablesTestBed.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using table::BetReservation;
using table::HandSettlement;
using table::LinkResult;
using table::SeatBalance;
using table::SeatSettlement;
using testing::TablesTestBed;

// Each helper wraps one link call in bed.ask, which passes in the link and a completion and hands
// back the result as a return value. The tests can then read as plain calls, with the database and
// the lobby's web RPC as a second view of what happened.
class LedgerAccountLinkTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so these balances are the starting point of
    // the sums below. "park" is deliberately not added and serves as the unknown player.
    void SetUp() override
    {
        bed.addPlayer("kim", 100000, "Kim");
        bed.addPlayer("lee", 50000, "Lee");
    }

    // The value answered is the player's chips after the call, not the amount taken. Tests that do
    // not care about the area leave it at BANKER.
    LinkResult<std::int64_t> reserve(const std::string& betId, const std::string& user, std::int64_t amount,
                                     const std::string& area = "BANKER")
    {
        BetReservation bet {betId, user, "rookie-1", amount, area};
        return bed.ask<std::int64_t>([&](auto& link, auto done) { link.reserveBet(bet, done); });
    }
    // Answers the player's chips after the release. Ids that give nothing back do not make the
    // call fail.
    LinkResult<std::int64_t> release(const std::string& user, const std::vector<std::string>& betIds)
    {
        return bed.ask<std::int64_t>([&](auto& link, auto done) { link.releaseBets(user, betIds, done); });
    }
    // Answers one balance for each seat whose user has an account.
    LinkResult<std::vector<SeatBalance>> settle(const HandSettlement& hand)
    {
        return bed.ask<std::vector<SeatBalance>>([&](auto& link, auto done) { link.settleHand(hand, done); });
    }
    LinkResult<LevelArrive> collect(const std::string& user, const std::string& levelId)
    {
        return bed.ask<LevelArrive>([&](auto& link, auto done) { link.collectLevel(user, levelId, done); });
    }
    // Lists the levels reached but not yet collected, so an entry disappears once collect() has
    // succeeded for it.
    LinkResult<std::vector<LevelArrive>> levels(const std::string& user)
    {
        return bed.ask<std::vector<LevelArrive>>([&](auto& link, auto done) { link.readLevelProgress(user, done); });
    }
    // Sends the same report as an arrival or as a departure. The room matters for a departure,
    // which only removes a seat held in that room.
    LinkResult<table::Done> seat(const std::string& user, const std::string& tableId, const std::string& room,
                                 bool taken = true)
    {
        table::SeatReport report {user, tableId, room, 2};
        return bed.ask<table::Done>([&](auto& link, auto done) {
            if (taken)
                link.seatTaken(report, done);
            else
                link.seatLeft(report, done);
        });
    }

    // Kim's hand: one bet of `staked` on BANKER, paid `returned`.
    HandSettlement kimsHand(const std::string& betId, std::int64_t staked, std::int64_t returned, int hand = 1)
    {
        // Shoe and seat are fixed, so `hand` is what tells one settlement from another. A test
        // that settles twice must pass a new number, or the second call counts as a repeat of the
        // first and pays nothing.
        return {"S1-abc", hand, "rookie-1", {SeatSettlement {3, "kim", {betId}, staked, returned}}, "Banker 7 - Player 5"};
    }

    // Each test's bed is its own, so bet ids and shoe ids can be reused from test to test.
    TablesTestBed bed;
};

TEST_F(LedgerAccountLinkTest, theTableRecordComesFromTheLeagueFile)
{
    // Seats one player first, so that the record's active player count has something to show
    // besides zero.
    ASSERT_TRUE(seat("kim", "rookie-1", "room-a").ok());
    LinkResult<table::TableRecord> record =
        bed.ask<table::TableRecord>([](auto& link, auto done) { link.readTable("rookie-1", done); });
    ASSERT_TRUE(record.ok()) << record.error;
    const TableInfo& info = record.value->info;
    EXPECT_EQ(info.LobbyName, "baccarat-RookieLeague");
    EXPECT_EQ(info.TableId, "rookie-1");
    EXPECT_EQ(info.Plugin, "TablePlugin");
    EXPECT_EQ(info.PlayerTTL, 60000);
    EXPECT_EQ(info.RoomTTL, 30000);
    EXPECT_EQ(info.Game, "Baccarat");
    EXPECT_EQ(info.GameMode, "Classic");
    EXPECT_EQ(info.GameType, "RookieLeague");
    EXPECT_EQ(info.TableName, "Rookie Table 1");
    EXPECT_EQ(info.MaxPlayer, 7);
    // This is Kim's seat from above; the other values describe the table itself.
    EXPECT_EQ(info.ActivePlayer, 1);
    EXPECT_EQ(info.ActionTime, 40);
    EXPECT_EQ(info.MinBlind, 100);
    EXPECT_EQ(info.MaxBlind, 5000);
    EXPECT_EQ(info.MinBuyIn, 1000);
    EXPECT_EQ(info.MaxBuyIn, 100000);
    EXPECT_EQ(record.value->chips, (std::vector<std::int32_t> {100, 500, 1000, 2000, 5000}));
    // The betting time appears twice, here and as the ActionTime of the table info, and the two
    // must agree.
    EXPECT_EQ(record.value->bettingSeconds, 40);
    EXPECT_EQ(record.value->bots, 3);

    LinkResult<table::TableRecord> unknown =
        bed.ask<table::TableRecord>([](auto& link, auto done) { link.readTable("rookie-9", done); });
    EXPECT_FALSE(unknown.ok());
    // The error has to name the table asked for, so that a wrong id can be recognised from the
    // message.
    EXPECT_NE(unknown.error.find("rookie-9"), std::string::npos);
}

// Covers the same bet id sent three times: fresh, repeated while open, and repeated after its
// release.
TEST_F(LedgerAccountLinkTest, aReservationTakesItsChipsOnceAndKeepsItsArea)
{
    LinkResult<std::int64_t> first = reserve("b1", "kim", 2000, "PLAYERPAIR");
    ASSERT_TRUE(first.ok()) << first.error;
    // 100000 - 2000 = 98000.
    EXPECT_EQ(*first.value, 98000);
    // A repeat counts as a success and answers the current chips, so a caller that lost the first
    // answer can simply send the call again.
    LinkResult<std::int64_t> again = reserve("b1", "kim", 2000, "PLAYERPAIR");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(*again.value, 98000);
    EXPECT_EQ(bed.chipsOf("kim"), 98000);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets WHERE bet_id = 'b1' AND area = 'PLAYERPAIR' AND amount = 2000"
                        " AND state = 'open'"),
              1);
    // The ledger entry is keyed by "bet:" and the bet id. One row here shows that the repeat added
    // no second withdrawal.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM ledger_entries WHERE idempotency_key = 'bet:b1' AND amount = -2000"), 1);

    // Repeated after its release, it still takes nothing: a bet id is reserved once, ever.
    ASSERT_TRUE(release("kim", {"b1"}).ok());
    // The answer is the full 100000 again and not 98000. The area differs from the first call too,
    // since the default applies, but the id alone marks this as a repeat.
    EXPECT_EQ(*reserve("b1", "kim", 2000).value, 100000);
}

// Runs refusals that must leave chips and bets untouched. Each case compares the whole reason
// text, so rewording an error in the link breaks this test.
TEST_F(LedgerAccountLinkTest, refusedReservationsTakeNothing)
{
    // Puts a bet id in Lee's name for the case in which Kim tries to use it. This is also why Lee
    // stands at 49900 at the end.
    ASSERT_TRUE(reserve("lees", "lee", 100).ok());
    struct Case {
        const char* what;
        std::string betId;
        std::string user;
        std::int64_t amount;
        std::string reason;
    };
    // The first amount is one chip above Kim's 100000, which tests the exact limit. Zero and
    // negative amounts share its reason; a negative stake let through would add chips.
    const Case cases[] = {
        {"more than the chips", "b2", "kim", 100001, "not enough chips"},
        {"nothing", "b3", "kim", 0, "not enough chips"},
        {"less than nothing", "b4", "kim", -500, "not enough chips"},
        {"an unknown player", "b5", "park", 100, "no account \"park\""},
        {"another player's bet id", "lees", "kim", 100, "bet \"lees\" is another player's"},
        {"no bet id", "", "kim", 100, "a bet needs an id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkResult<std::int64_t> refused = reserve(c.betId, c.user, c.amount);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error, c.reason);
    }
    EXPECT_EQ(bed.chipsOf("kim"), 100000);
    EXPECT_EQ(bed.chipsOf("lee"), 49900);
    // The one row is Lee's own bet; no refused call left a row behind.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets"), 1);
    // A refused bet id is not used up.
    EXPECT_EQ(*reserve("b2", "kim", 100000).value, 0);
}

// Mixes good and useless ids in one release and checks that only the player's own open bet is paid
// back.
TEST_F(LedgerAccountLinkTest, aReleaseGivesBackOnceAndOnlyThePlayersOwnOpenBets)
{
    ASSERT_TRUE(reserve("k1", "kim", 1000).ok());
    ASSERT_TRUE(reserve("k2", "kim", 500).ok());
    ASSERT_TRUE(reserve("l1", "lee", 700).ok());
    // The list holds Kim's open bet, Lee's bet, an unknown id and the first id again. The call
    // succeeds and pays for k1 once: 100000 - 1000 - 500 + 1000 = 99500.
    LinkResult<std::int64_t> released = release("kim", {"k1", "l1", "nope", "k1"});
    ASSERT_TRUE(released.ok()) << released.error;
    EXPECT_EQ(*released.value, 99500);
    EXPECT_EQ(*release("kim", {"k1"}).value, 99500);
    // 50000 - 700 = 49300, so Lee's stake stays taken although Kim named his bet.
    EXPECT_EQ(bed.chipsOf("lee"), 49300);
    // The two still open are k2 and l1.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets WHERE state = 'open'"), 2);

    // A settled bet is not released any more.
    ASSERT_TRUE(settle(kimsHand("k2", 500, 0)).ok());
    // The hand took k2 with nothing returned. Releasing it now must not give the 500 back, so the
    // chips stay at 99500.
    EXPECT_EQ(*release("kim", {"k2"}).value, 99500);
    // An unknown player fails the call, unlike an unknown bet id, which is passed over.
    EXPECT_FALSE(release("park", {"k2"}).ok());
    EXPECT_TRUE(bed.audit().empty());
}

// Settles one hand with two account holders and a bot, then sends it again with a different
// payout. The seats' records keep the first result.
TEST_F(LedgerAccountLinkTest, twoSettlementsOfOneHandPayOnce)
{
    ASSERT_TRUE(reserve("k1", "kim", 1000, "BANKER").ok());
    ASSERT_TRUE(reserve("k2", "kim", 200, "TIE").ok());
    ASSERT_TRUE(reserve("l1", "lee", 3000, "PLAYER").ok());
    // Kim's staked 1200 is the sum of both her bets, 1000 + 200. The bot's bet "x" was never
    // reserved and its user has no account.
    HandSettlement hand {"S1-abc",
                         4,
                         "rookie-1",
                         {SeatSettlement {3, "kim", {"k1", "k2"}, 1200, 1950},
                          SeatSettlement {5, "lee", {"l1"}, 3000, 0},
                          SeatSettlement {6, "bot-1", {"x"}, 500, 1000}},
                         "Banker 7 - Player 5"};
    LinkResult<std::vector<SeatBalance>> first = settle(hand);
    ASSERT_TRUE(first.ok()) << first.error;
    // The unknown seat (a bot) is left out of the answer.
    ASSERT_EQ(first.value->size(), 2u);
    EXPECT_EQ((*first.value)[0].userId, "kim");
    // The three reservations left Kim 100000 - 1200 = 98800 and Lee 47000. Stakes are already gone
    // by now, so settling only adds what the hand returned.
    EXPECT_EQ((*first.value)[0].chips, 98800 + 1950);
    EXPECT_EQ((*first.value)[1].chips, 47000);

    // A retry, even one that got its amounts wrong, pays nothing more.
    hand.seats[0].returned = 99999;
    LinkResult<std::vector<SeatBalance>> again = settle(hand);
    ASSERT_TRUE(again.ok()) << again.error;
    // Still 98800 + 1950 = 100750: the seat was settled by the first call, so the altered 99999 is
    // not looked at for payment.
    EXPECT_EQ((*again.value)[0].chips, 100750);
    EXPECT_EQ(bed.chipsOf("kim"), 100750);
    EXPECT_EQ(bed.chipsOf("lee"), 47000);

    // A lost hand is recorded too, with its zero entry.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM ledger_entries WHERE idempotency_key = 'hand:S1-abc:4:5' AND amount = 0"), 1);
    // One row per seat and hand, not per bet: Kim's two areas are joined into one text, and the
    // stake is their sum.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM played_hands WHERE shoe_id = 'S1-abc' AND hand = 4 AND seat = 3"
                        " AND areas = 'BANKER,TIE' AND staked = 1200 AND returned = 1950 AND result = 'Banker 7 - Player 5'"),
              1);
    // Kim's and Lee's rows; the bot gets none.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM played_hands"), 2);
    // k1, k2 and l1. The repeat found nothing more to settle.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets WHERE state = 'settled'"), 3);
    // Packs three counters into one number so that a single query checks them: 1200 wagered, 1
    // hand won and 0 lost give 1200001000. Two bets in one hand count as one hand won, and the
    // repeat counts nothing twice.
    EXPECT_EQ(bed.count("SELECT wagered * 1000000 + hands_won * 1000 + hands_lost FROM accounts WHERE user_id = 'kim'"),
              1200 * 1000000LL + 1000);
    // Accumulated is the net result of the hands: 1950 returned less 1200 staked is 750. For Lee
    // it is 0 - 3000.
    EXPECT_EQ(bed.count("SELECT accumulated FROM accounts WHERE user_id = 'kim'"), 750);
    EXPECT_EQ(bed.count("SELECT accumulated FROM accounts WHERE user_id = 'lee'"), -3000);
    EXPECT_TRUE(bed.audit().empty());
}

// A settlement is taken whole or not at all.
TEST_F(LedgerAccountLinkTest, aHandWithABadSeatChangesNothingForAnySeat)
{
    ASSERT_TRUE(reserve("k1", "kim", 1000).ok());
    ASSERT_TRUE(reserve("l1", "lee", 1000).ok());
    // Kim's seat is valid and stands before the bad one, so a settlement that paid seat by seat
    // without undoing it would show in her chips. Lee's returned amount of -1 is what spoils the
    // hand.
    HandSettlement hand {"S1-abc", 1, "rookie-1",
                         {SeatSettlement {1, "kim", {"k1"}, 1000, 2000}, SeatSettlement {2, "lee", {"l1"}, 1000, -1}}, "x"};
    EXPECT_FALSE(settle(hand).ok());
    hand.shoeId.clear();
    // Repairs Lee's seat, so that the empty shoe id is the only thing left to refuse.
    hand.seats[1].returned = 0;
    EXPECT_FALSE(settle(hand).ok());
    // 100000 - 1000: the stake is still held, and the 2000 from her valid seat was not paid.
    EXPECT_EQ(bed.chipsOf("kim"), 99000);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets WHERE state = 'open'"), 2);
}

TEST_F(LedgerAccountLinkTest, aDatabaseFailureIsAFailedCallAndRollsEverythingBack)
{
    // The bet's row cannot be written after its chips were taken: both must be undone.
    bed.database->transaction([](SqlSession& session) {
        // The trigger makes SQLite abort every insert into bets with this text, which the test
        // looks for in the call's error below.
        session.executeScript("CREATE TRIGGER no_bets BEFORE INSERT ON bets BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    });
    LinkResult<std::int64_t> failed = reserve("k1", "kim", 1000);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error.find("disk trouble"), std::string::npos);
    EXPECT_EQ(bed.chipsOf("kim"), 100000);
    // The ledger entry must vanish with the chips. If it stayed, a later retry of k1 would find
    // its key in use although no chips were held.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM ledger_entries WHERE idempotency_key = 'bet:k1'"), 0);
}

// Goes from wagering through the list of reached levels to the bonus, then tries ids that must not
// pay.
TEST_F(LedgerAccountLinkTest, wageringReachesLevelsThatAreCollectedOnce)
{
    // Level 2 needs 20,000 wagered and level 3 31,000 (levels.json): one hand passes both.
    ASSERT_TRUE(reserve("k1", "kim", 35000).ok());
    // Nothing is returned, yet the levels are reached: it is the stake that counts towards them,
    // not the result.
    ASSERT_TRUE(settle(kimsHand("k1", 35000, 0)).ok());
    EXPECT_EQ(bed.count("SELECT level FROM accounts WHERE user_id = 'kim'"), 3);

    LinkResult<std::vector<LevelArrive>> reached = levels("kim");
    ASSERT_TRUE(reached.ok()) << reached.error;
    // One entry for each level passed, lowest first, although a single hand reached both.
    ASSERT_EQ(reached.value->size(), 2u);
    const LevelArrive& second = (*reached.value)[0];
    EXPECT_EQ(second.UserId, "kim");
    EXPECT_EQ(second.Level, "2");
    EXPECT_EQ(second.LevelBonus, "1000");
    EXPECT_EQ(second.LevelId, "level-2");
    // The previous level is the one just below the entry's own, so the second entry says "2" and
    // not the level Kim held before the hand.
    EXPECT_EQ(second.PreviousLevel, "1");
    EXPECT_EQ(second.CurrentLevel, "2");
    EXPECT_EQ((*reached.value)[1].PreviousLevel, "2");
    EXPECT_EQ((*reached.value)[1].LevelBonus, "1500");

    LinkResult<LevelArrive> collected = collect("kim", "level-3");
    ASSERT_TRUE(collected.ok()) << collected.error;
    EXPECT_EQ(collected.value->LevelId, "level-3");
    // 100000 - 35000 leaves 65000, and level 3 adds its 1500. Levels can be collected out of
    // order: level 2 is still waiting.
    EXPECT_EQ(bed.chipsOf("kim"), 65000 + 1500);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM ledger_entries WHERE idempotency_key = 'level:kim:level-3' AND kind = 'level-bonus'"),
              1);
    // Level 3 was just collected, level 4 is not reached and level 1 brings no bonus to collect.
    // The rest are misspelt ids. "level-2x" matters because reading just its leading digits would
    // pay out level 2, which is reached and still uncollected.
    for (const char* levelId : {"level-3", "level-4", "level-1", "level-03", "3", "", "level-2x"}) {
        SCOPED_TRACE(levelId);
        EXPECT_FALSE(collect("kim", levelId).ok());
    }
    // Lee has wagered nothing, and Kim's progress must not count for him.
    EXPECT_FALSE(collect("lee", "level-2").ok());
    EXPECT_EQ(bed.chipsOf("kim"), 66500);
    // Only level 2 is left to collect.
    ASSERT_EQ(levels("kim").value->size(), 1u);
    EXPECT_TRUE(levels("lee").value->empty());

    // Later hands add no level already reached.
    ASSERT_TRUE(reserve("k2", "kim", 100).ok());
    // Passes hand number 2, since hand 1 of this shoe is already settled.
    ASSERT_TRUE(settle(kimsHand("k2", 100, 200, 2)).ok());
    // Rows for levels 2 and 3. The collected level keeps its row, which is how a second collection
    // can be refused.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM reached_levels WHERE user_id = 'kim'"), 2);
}

// The table's link and the lobby's web RPC pay the same bonuses, so each order is tried once:
// level 2 at the table first, level 3 in the lobby first.
TEST_F(LedgerAccountLinkTest, aLevelCollectedAtTheTableIsNotCollectedInTheLobbyNorTheOtherWay)
{
    ASSERT_TRUE(reserve("k1", "kim", 35000).ok());
    ASSERT_TRUE(settle(kimsHand("k1", 35000, 35000)).ok());

    ASSERT_TRUE(collect("kim", "level-2").ok());
    // The lobby tells the refusal in the answer's Status and Message, whereas the link reports a
    // failed result with a reason.
    nlohmann::json lobby = bed.call("collectuserlevel", "kim", {{"UserId", "kim"}, {"LevelId", "level-2"}});
    EXPECT_EQ(lobby["Status"], false);
    EXPECT_EQ(lobby["Message"], bed.messages[message::LevelAlreadyCollected].english);

    nlohmann::json first = bed.call("collectuserlevel", "kim", {{"UserId", "kim"}, {"LevelId", "level-3"}});
    EXPECT_EQ(first["Status"], true);
    EXPECT_EQ(first["Data"]["LevelId"], "level-3");
    EXPECT_EQ(first["Data"]["LevelBonus"], "1500");
    LinkResult<LevelArrive> table = collect("kim", "level-3");
    EXPECT_FALSE(table.ok());
    EXPECT_EQ(table.error, "level \"level-3\" was collected already");

    // The hand returned its whole stake, so Kim was back at 100000. Four attempts paid two
    // bonuses: 1000 and 1500.
    EXPECT_EQ(bed.chipsOf("kim"), 100000 + 1000 + 1500);
    EXPECT_TRUE(bed.audit().empty());
}

// Plays two won hands and one lost one, then reads them back through the two profile calls: the
// short one for a seat and the full one for a player.
TEST_F(LedgerAccountLinkTest, profilesShowChipsLevelAndRecord)
{
    ASSERT_TRUE(reserve("k1", "kim", 1000).ok());
    ASSERT_TRUE(settle(kimsHand("k1", 1000, 2000, 1)).ok());
    ASSERT_TRUE(reserve("k2", "kim", 1000).ok());
    ASSERT_TRUE(settle(kimsHand("k2", 1000, 2000, 2)).ok());
    ASSERT_TRUE(reserve("k3", "kim", 1000).ok());
    ASSERT_TRUE(settle(kimsHand("k3", 1000, 0, 3)).ok());

    LinkResult<table::SeatProfile> seatProfile =
        bed.ask<table::SeatProfile>([](auto& link, auto done) { link.readProfile("kim", done); });
    ASSERT_TRUE(seatProfile.ok()) << seatProfile.error;
    EXPECT_EQ(seatProfile.value->userId, "kim");
    EXPECT_EQ(seatProfile.value->name, "Kim");
    EXPECT_EQ(seatProfile.value->picture, "1");
    // Two wins of 1000 net and one loss of 1000 leave 101000.
    EXPECT_EQ(seatProfile.value->chips, 101000);

    LinkResult<ProfileTablePlayer> profile =
        bed.ask<ProfileTablePlayer>([](auto& link, auto done) { link.readPlayerProfile("kim", done); });
    ASSERT_TRUE(profile.ok()) << profile.error;
    // Kim's net winnings of 1000 put her ahead of Lee, who has played nothing.
    EXPECT_EQ(profile.value->CurrentRanking, "1");
    EXPECT_EQ(profile.value->Chips, "101000");
    EXPECT_EQ(profile.value->Accumulated, "1000");
    EXPECT_EQ(profile.value->TotalWins, "2");
    EXPECT_EQ(profile.value->TotalLoss, "1");
    // Two wins in three hands are 66.67 percent, shown as whole percent rounded down.
    EXPECT_EQ(profile.value->WinRate, "66");
    // Three stakes of 1000 make 3000 wagered, short of the 20,000 that level 2 needs.
    EXPECT_EQ(profile.value->Level, "1");
    EXPECT_EQ(profile.value->NickName, "Kim");

    EXPECT_FALSE(bed.ask<table::SeatProfile>([](auto& link, auto done) { link.readProfile("park", done); }).ok());
    EXPECT_FALSE(bed.ask<ProfileTablePlayer>([](auto& link, auto done) { link.readPlayerProfile("park", done); }).ok());
}

// Gives eleven players different winnings, one more than the list holds, so that both the order
// and the cut can be seen.
TEST_F(LedgerAccountLinkTest, theTableRankingIsTheTopTenByWinnings)
{
    for (int i = 0; i < 11; ++i) {
        std::string user = "p" + std::to_string(i);
        bed.addPlayer(user, 10000);
        ASSERT_TRUE(reserve("b" + user, user, 100).ok());
        // p0 wins the least, p10 the most.
        HandSettlement hand {"S2", i, "rookie-1", {SeatSettlement {0, user, {"b" + user}, 100, 100 + 10 * i}}, "x"};
        // Each returned sum is 100 + 10 * i on a stake of 100, so the net runs from 0 for p0 to
        // 100 for p10.
        ASSERT_TRUE(settle(hand).ok());
    }
    // Seated at another table than the one the ranking is asked for, and still shown as playing
    // below.
    ASSERT_TRUE(seat("p9", "rookie-2", "room-b").ok());
    LinkResult<std::vector<RankingModel>> ranking =
        bed.ask<std::vector<RankingModel>>([](auto& link, auto done) { link.readRanking("rookie-1", done); });
    ASSERT_TRUE(ranking.ok()) << ranking.error;
    // p0 drops out with a net of 0, and so do Kim and Lee, who have no winnings either.
    ASSERT_EQ(ranking.value->size(), 10u);
    EXPECT_EQ((*ranking.value)[0].UserId, "p10");
    EXPECT_EQ((*ranking.value)[0].Rank, "1");
    EXPECT_EQ((*ranking.value)[0].Accumulated, "100");
    EXPECT_EQ((*ranking.value)[0].WinRate, "100");
    EXPECT_EQ((*ranking.value)[0].LiveStatus, "");
    // Second place is p9, the one player with a seat. The winner p10 has none, so his status is
    // empty.
    EXPECT_EQ((*ranking.value)[1].LiveStatus, "Playing");
    // The last place goes to p1 with a net of 10.
    EXPECT_EQ((*ranking.value)[9].UserId, "p1");
    EXPECT_EQ((*ranking.value)[9].Rank, "10");
}

// Reports from two rooms may arrive in the wrong order, so a departure must match the room the
// player is in now.
TEST_F(LedgerAccountLinkTest, aPlayerHasOneSeatAndALateLeaveFromAnotherRoomKeepsIt)
{
    ASSERT_TRUE(seat("kim", "rookie-1", "room-a").ok());
    // The new seat replaces the old one without a departure in between.
    ASSERT_TRUE(seat("kim", "rookie-2", "room-b").ok());
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM seats WHERE user_id = 'kim' AND room_name = 'room-b'"), 1);
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM seats"), 1);
    // The late leave for room-a succeeds as a call but removes nothing, because Kim now sits in
    // room-b.
    ASSERT_TRUE(seat("kim", "rookie-1", "room-a", false).ok());
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM seats"), 1);
    ASSERT_TRUE(seat("kim", "rookie-2", "room-b", false).ok());
    // The second leave finds no seat and still succeeds, so it can be repeated like the chip
    // calls.
    ASSERT_TRUE(seat("kim", "rookie-2", "room-b", false).ok());
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM seats"), 0);

    // An unknown table fails even for a known player, and the next line has an unknown player at a
    // known table. Neither may leave a seat behind.
    EXPECT_FALSE(seat("kim", "rookie-9", "room-c").ok());
    EXPECT_FALSE(seat("park", "rookie-1", "room-c").ok());
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM seats"), 0);
}

// Walks one shoe id through its life: commitment, repeat, reveal, repeat. What was recorded first
// stays, and a report that contradicts it fails.
TEST_F(LedgerAccountLinkTest, aShoeKeepsItsCommitmentAndItsFirstReveal)
{
    // An empty reveal means the shoe is only being committed to, with its cards still undisclosed.
    auto record = [&](const std::string& commitment, const std::string& reveal) {
        table::ShoeRecord shoe {"S1-abc", "rookie-1", commitment, reveal};
        return bed.ask<table::Done>([&](auto& link, auto done) { link.recordShoe(shoe, done); });
    };
    ASSERT_TRUE(record("c0ffee", "").ok());
    ASSERT_TRUE(record("c0ffee", "").ok());
    // The same shoe id with another commitment is refused, since a commitment that could be
    // exchanged would prove nothing about the cards.
    EXPECT_FALSE(record("bad", "").ok());
    ASSERT_TRUE(record("c0ffee", "salt:AS,2H").ok());
    ASSERT_TRUE(record("c0ffee", "salt:AS,2H").ok());
    // A late repeat of the first report is accepted but must not wipe the reveal, which the query
    // at the end confirms.
    ASSERT_TRUE(record("c0ffee", "").ok());
    // The same cards in another order make a different reveal, so this one is refused.
    EXPECT_FALSE(record("c0ffee", "salt:2H,AS").ok());
    EXPECT_FALSE(record("", "").ok());
    // Nine reports leave one row, still holding the first commitment and the first reveal.
    EXPECT_EQ(bed.count("SELECT COUNT(*) FROM shoes WHERE shoe_id = 'S1-abc' AND commitment = 'c0ffee'"
                        " AND reveal = 'salt:AS,2H' AND revealed_at IS NOT NULL"),
              1);
}

} // namespace
} // namespace punto::account
