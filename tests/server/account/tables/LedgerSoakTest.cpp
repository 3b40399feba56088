// Ten thousand random table calls against the ledger, with answers lost and retried and a
// restart of the service on the way; a model of every account says what the chips must be.
#include "tests/server/account/tables/TablesTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

namespace punto::account {
namespace {

using table::HandSettlement;
using table::LinkResult;
using table::SeatBalance;
using table::SeatSettlement;
using testing::TablesTestBed;

// Drives the table link and the lobby with a weighted random mix of bets, releases, settlements,
// level collections and seat reports. A helper that sends new work first works out from Model what
// must happen and updates it, then sends the call through bed and checks the answer. Chip answers
// are held against the balance Model has now, so a repeated call is judged by the same number as a
// first one. The loop ends at the first failure, and the database is then compared with Model as a
// whole.
constexpr int Operations = 10000;
constexpr std::int64_t StartingChips = 200000;
const std::vector<std::string> Players {"ann", "bob", "cho", "dae", "eun", "fay"};
const std::vector<std::string> Tables {"rookie-1", "rookie-2", "pro-1"};
// All are multiples of 100, so half of a stake and 95 percent of it, as settleNew computes them,
// come out whole.
const std::vector<std::int64_t> ChipValues {100, 500, 1000, 2000, 5000, 20000};

// One entry of levels.json: wagered is the total a player must have staked in settled hands, bonus
// the chips that collecting the level pays.
struct Level {
    int level = 0;
    std::int64_t wagered = 0;
    std::int64_t bonus = 0;
};

// What the accounts must hold, kept by the test alone.
struct Model {
    // A bet stays in the map after it closes, so later calls can name it again. open turns false
    // on release or settlement and does not turn back.
    struct Bet {
        std::string user;
        std::int64_t amount = 0;
        bool open = true;
    };
    std::map<std::string, std::int64_t> chips;
    std::map<std::string, std::int64_t> wagered;
    std::map<std::string, Bet> bets;
    // Pairs of user and level number, so a level pays a player once. Its size is also the expected
    // number of level-bonus ledger entries.
    std::set<std::pair<std::string, int>> collected;
    std::map<std::string, std::string> seats; // user -> room
    std::vector<HandSettlement> hands;
    // Counts seats, not hands: a hand with three seats adds three, to match one played_hands row
    // per seat.
    int settledSeats = 0;

    // Ids come out in text order, bet-10 before bet-2, so callers shuffle them before cutting the
    // list short.
    std::vector<std::string> openBetsOf(const std::string& user) const
    {
        std::vector<std::string> ids;
        for (const auto& [id, bet] : bets)
            if (bet.open && bet.user == user)
                ids.push_back(id);
        return ids;
    }
};

class LedgerSoakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& entry : bed.content.json("levels.json"))
            levels.push_back({entry.at("level").get<int>(), entry.at("wagered").get<std::int64_t>(), entry.at("bonus").get<std::int64_t>()});
        for (const std::string& user : Players) {
            bed.addPlayer(user, StartingChips);
            model.chips[user] = StartingChips;
        }
    }

    // Returns a copy. The vector must not be empty: size() - 1 would wrap round to the largest
    // size_t.
    template<typename T>
    T pick(const std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    // Gives 0 to below - 1, so below must be at least 1.
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    // The first answer of a keyed call is lost now and then: the call took effect, the table
    // never heard of it, and it sends the same call again.
    bool answerLost() { return roll(10) == 0; }

    // The call may run twice, so it is not moved from and must carry the same keys both times. The
    // last answer is the one returned, and callers hold it to what a single call would have given.
    template<typename T, typename Call>
    LinkResult<T> callWithLosses(Call&& call)
    {
        if (answerLost())
            bed.ask<T>(call);
        return bed.ask<T>(call);
    }

    void reserveNew()
    {
        std::string user = pick(Players);
        // The number rises even when the reservation is refused, so a later new bet does not reuse
        // a refused id.
        std::string betId = "bet-" + std::to_string(++betCount);
        std::int64_t amount = pick(ChipValues);
        // One time in twenty the amount is just over the balance: with 5,000 chips it is 5,001 to
        // 6,000. An ordinary chip value can also exceed a low balance, which is why takes looks at
        // amount and not at odd.
        int odd = roll(20);
        if (odd == 0)
            amount = model.chips[user] + 1 + roll(1000);
        else if (odd == 1)
            amount = 0;
        table::BetReservation bet {betId, user, pick(Tables), amount, "BANKER"};
        bool takes = amount > 0 && amount <= model.chips[user];
        // A refused bet leaves no trace in Model, so the final row count also shows that the
        // service stored none.
        if (takes) {
            model.chips[user] -= amount;
            model.bets[betId] = {user, amount, true};
        }
        LinkResult<std::int64_t> answer =
            callWithLosses<std::int64_t>([&](auto& link, auto done) { link.reserveBet(bet, done); });
        if (!takes) {
            EXPECT_FALSE(answer.ok()) << "reserve " << amount << " of " << user;
            EXPECT_EQ(answer.error, "not enough chips");
            return;
        }
        ASSERT_TRUE(answer.ok()) << answer.error;
        EXPECT_EQ(*answer.value, model.chips[user]) << "reserve " << betId;
    }

    void reserveAgain()
    {
        if (model.bets.empty())
            return;
        // Closed bets are picked as well as open ones; the repeat must neither take chips nor open
        // the bet again. The table is rookie-1 whichever table the bet first named.
        auto it = std::next(model.bets.begin(), roll(static_cast<int>(model.bets.size())));
        table::BetReservation bet {it->first, it->second.user, "rookie-1", it->second.amount, "BANKER"};
        LinkResult<std::int64_t> answer = bed.ask<std::int64_t>([&](auto& link, auto done) { link.reserveBet(bet, done); });
        ASSERT_TRUE(answer.ok()) << answer.error;
        // The balance now, not the one first answered: if a bet of 500 left 9,500 and another
        // 2,000 has gone since, the repeat answers 7,500.
        EXPECT_EQ(*answer.value, model.chips[bet.userId]) << "repeated reserve " << bet.betId;
    }

    void release()
    {
        std::string user = pick(Players);
        std::vector<std::string> ids = model.openBetsOf(user);
        std::shuffle(ids.begin(), ids.end(), random);
        // The min keeps resize from growing the list with empty ids. With no open bets the list
        // can stay empty, and the call must still answer with the balance.
        ids.resize(std::min<std::size_t>(ids.size(), 1 + roll(3)));
        // Now and then a bet that is closed or someone else's: it gives nothing back.
        if (!model.bets.empty() && roll(3) == 0)
            ids.push_back(std::next(model.bets.begin(), roll(static_cast<int>(model.bets.size())))->first);
        // The extra id may already be in the list. The first pass closes the bet, so the second
        // adds nothing.
        for (const std::string& id : ids) {
            Model::Bet& bet = model.bets.at(id);
            if (bet.open && bet.user == user) {
                bet.open = false;
                model.chips[user] += bet.amount;
            }
        }
        LinkResult<std::int64_t> answer =
            callWithLosses<std::int64_t>([&](auto& link, auto done) { link.releaseBets(user, ids, done); });
        ASSERT_TRUE(answer.ok()) << answer.error;
        EXPECT_EQ(*answer.value, model.chips[user]) << "release for " << user;
    }

    void settleNew()
    {
        // handCount rises even if no seat is filled and nothing is sent, so hand numbers can have
        // gaps but do not repeat.
        HandSettlement hand {"S" + std::to_string(shoe), ++handCount, pick(Tables), {}, "Banker 7 - Player 5"};
        std::vector<int> positions {0, 1, 2, 3, 4, 5, 6};
        std::shuffle(positions.begin(), positions.end(), random);
        std::vector<std::string> users = Players;
        std::shuffle(users.begin(), users.end(), random);
        users.resize(1 + roll(4));
        for (const std::string& user : users) {
            std::vector<std::string> open = model.openBetsOf(user);
            if (open.empty())
                continue;
            std::shuffle(open.begin(), open.end(), random);
            // Takes one to three bets, no more than are open. Skipping users without open bets
            // keeps roll from being given zero.
            open.resize(1 + roll(static_cast<int>(std::min<std::size_t>(open.size(), 3))));
            // The number of seats so far is the next unused index into the shuffled positions, so
            // no two seats share a position.
            SeatSettlement seat {positions[hand.seats.size()], user, open, 0, 0};
            for (const std::string& id : open) {
                seat.staked += model.bets.at(id).amount;
                model.bets.at(id).open = false;
            }
            // The stake left the balance when it was reserved, so returned is the whole payment
            // and not the gain. For a stake of 2,000 the choices are 0, 1,000, 2,000, 3,900, 4,000
            // and 18,000.
            const std::int64_t returns[] {0, seat.staked / 2, seat.staked, seat.staked + seat.staked * 95 / 100,
                                          2 * seat.staked, 9 * seat.staked};
            seat.returned = returns[roll(6)];
            model.chips[user] += seat.returned;
            // The full stake counts towards levels whatever the hand returned; a released bet does
            // not count.
            model.wagered[user] += seat.staked;
            ++model.settledSeats;
            hand.seats.push_back(std::move(seat));
        }
        if (hand.seats.empty())
            return;
        model.hands.push_back(hand);
        LinkResult<std::vector<SeatBalance>> answer =
            callWithLosses<std::vector<SeatBalance>>([&](auto& link, auto done) { link.settleHand(hand, done); });
        expectBalances(hand, answer);
    }

    void settleAgain()
    {
        if (model.hands.empty())
            return;
        // pick returns a copy, which the const reference keeps alive. The hand may date from
        // before the restart and carry the earlier shoe's name, and it must still not pay twice.
        const HandSettlement& hand = pick(model.hands);
        expectBalances(hand, bed.ask<std::vector<SeatBalance>>([&](auto& link, auto done) { link.settleHand(hand, done); }));
    }

    // The answer must list the seats in the order they were sent. The size is asserted first
    // because the loop indexes both lists.
    void expectBalances(const HandSettlement& hand, const LinkResult<std::vector<SeatBalance>>& answer)
    {
        ASSERT_TRUE(answer.ok()) << answer.error;
        ASSERT_EQ(answer.value->size(), hand.seats.size());
        for (std::size_t i = 0; i < hand.seats.size(); ++i) {
            EXPECT_EQ((*answer.value)[i].userId, hand.seats[i].userId);
            EXPECT_EQ((*answer.value)[i].chips, model.chips[hand.seats[i].userId]) << "hand " << hand.hand;
        }
    }

    // At the table or in the lobby, a level the player reached, or one he did not.
    void collect()
    {
        std::string user = pick(Players);
        std::vector<const Level*> reached;
        for (const Level& level : levels)
            if (level.level > 1 && level.wagered <= model.wagered[user])
                reached.push_back(&level);
        // Seven times in ten a reached level, if there is one; otherwise any level, so level 1,
        // unreached and already collected ones turn up too. The result is a copy that the
        // reference keeps alive.
        const Level& level = !reached.empty() && roll(10) < 7 ? *pick(reached) : pick(levels);
        bool pays = level.level > 1 && level.wagered <= model.wagered[user] && !model.collected.count({user, level.level});
        if (pays) {
            model.collected.insert({user, level.level});
            model.chips[user] += level.bonus;
        }
        std::string levelId = "level-" + std::to_string(level.level);
        // callWithLosses does not fit here, because a repeated collection is not answered like the
        // first. The bonus is still paid once, which the balance check at the end confirms.
        bool lost = answerLost();
        if (roll(2) == 0) {
            auto call = [&](auto& link, auto done) { link.collectLevel(user, levelId, done); };
            LinkResult<LevelArrive> answer = bed.ask<LevelArrive>(call);
            if (lost)
                answer = bed.ask<LevelArrive>(call);
            // Retried after a lost answer, a collection is refused: it was made the first time.
            EXPECT_EQ(answer.ok(), pays && !lost) << user << " " << levelId << ": " << answer.error;
            if (answer.ok()) {
                EXPECT_EQ(answer.value->LevelBonus, std::to_string(level.bonus));
            }
        } else {
            nlohmann::json body {{"UserId", user}, {"LevelId", levelId}};
            nlohmann::json answer = bed.call("collectuserlevel", user, body);
            if (lost)
                answer = bed.call("collectuserlevel", user, body);
            EXPECT_EQ(answer["Status"], pays && !lost) << user << " " << levelId << ": " << answer.dump();
        }
        EXPECT_EQ(bed.chipsOf(user), model.chips[user]) << "collect " << levelId << " for " << user;
    }

    void seatReport()
    {
        std::string user = pick(Players);
        std::string room = "room-" + std::to_string(roll(4));
        table::SeatReport report {user, pick(Tables), room, roll(7)};
        // Taking a seat replaces the user's earlier room. Leaving counts only for the room he is
        // in: seated in room-1, a report of leaving room-2 changes nothing.
        bool taken = roll(2) == 0;
        if (taken)
            model.seats[user] = room;
        else if (model.seats.count(user) && model.seats[user] == room)
            model.seats.erase(user);
        LinkResult<table::Done> answer = callWithLosses<table::Done>([&](auto& link, auto done) {
            if (taken)
                link.seatTaken(report, done);
            else
                link.seatLeft(report, done);
        });
        ASSERT_TRUE(answer.ok()) << answer.error;
    }

    void step()
    {
        // New bets get 35 percent of the steps and new hands 25, so there are usually open bets to
        // settle and settled hands to repeat.
        int kind = roll(100);
        if (kind < 35)
            reserveNew();
        else if (kind < 43)
            reserveAgain();
        else if (kind < 55)
            release();
        else if (kind < 80)
            settleNew();
        else if (kind < 85)
            settleAgain();
        else if (kind < 93)
            collect();
        else
            seatReport();
    }

    void expectTheDatabaseMatchesTheModel()
    {
        EXPECT_TRUE(bed.audit().empty());
        for (const std::string& user : Players) {
            EXPECT_EQ(bed.chipsOf(user), model.chips[user]) << user;
            EXPECT_EQ(bed.count("SELECT wagered FROM accounts WHERE user_id = '" + user + "'"), model.wagered[user]) << user;
        }
        std::map<std::string, std::int64_t> expectedOpen;
        for (const auto& [id, bet] : model.bets)
            if (bet.open)
                expectedOpen[id] = bet.amount;
        std::map<std::string, std::int64_t> open = bed.database->transaction([](SqlSession& session) {
            std::map<std::string, std::int64_t> found;
            SqlStatement& select = session.prepare("SELECT bet_id, amount FROM bets WHERE state = 'open'");
            while (select.step())
                found[select.text(0)] = select.integer(1);
            return found;
        });
        EXPECT_EQ(open, expectedOpen);
        // Counts rows in every state: closed bets stay, while repeats and refused reservations add
        // none.
        EXPECT_EQ(bed.count("SELECT COUNT(*) FROM bets"), static_cast<std::int64_t>(model.bets.size()));
        EXPECT_EQ(bed.count("SELECT COUNT(*) FROM played_hands"), model.settledSeats);
        EXPECT_EQ(bed.count("SELECT COUNT(*) FROM ledger_entries WHERE kind = 'level-bonus'"),
                  static_cast<std::int64_t>(model.collected.size()));
        // Model keeps just the room, so a seat's table and position are not compared.
        std::map<std::string, std::string> seats = bed.database->transaction([](SqlSession& session) {
            std::map<std::string, std::string> found;
            SqlStatement& select = session.prepare("SELECT user_id, room_name FROM seats");
            while (select.step())
                found[select.text(0)] = select.text(1);
            return found;
        });
        EXPECT_EQ(seats, model.seats);
    }

    TablesTestBed bed;
    std::vector<Level> levels;
    Model model;
    // Every draw comes from this engine, so adding, dropping or reordering a draw changes what an
    // old seed replays.
    std::mt19937_64 random;
    int betCount = 0;
    int handCount = 0;
    int shoe = 1;
};

TEST_F(LedgerSoakTest, tenThousandCallsWithLostAnswersAndARestartLoseNoChip)
{
    // PUNTO_SOAK_SEED replays a failed run.
    const char* given = std::getenv("PUNTO_SOAK_SEED");
    // Text that is not a number gives seed 0. The standard does not fix how distributions and
    // shuffle use the engine, so a seed replays a run with the same standard library.
    std::uint64_t seed = given ? std::strtoull(given, nullptr, 10) : std::random_device {}();
    random.seed(seed);
    SCOPED_TRACE("PUNTO_SOAK_SEED=" + std::to_string(seed));

    // 2,500 plus 0 to 4,999 gives 2,500 to 7,499, so at least a quarter of the calls fall on each
    // side of the restart.
    const int restartAt = Operations / 4 + roll(Operations / 2);
    // An ASSERT in a helper returns from that helper alone; HasFailure is what stops the run
    // before later steps bury the first mismatch.
    for (int i = 0; i < Operations && !HasFailure(); ++i) {
        if (i == restartAt) {
            bed.restart();
            ++shoe; // a new shoe after the restart; its hands count on
        }
        step();
    }
    expectTheDatabaseMatchesTheModel();
}

} // namespace
} // namespace punto::account
