// Seats and the long run: a full table, bots giving up their seats, and chips that neither
// appear nor vanish over hundreds of hands with bots and players betting at random.
#include "client/net/records/MsgModel.h"
#include "client/net/records/PlayerData.h"
#include "server/table/TableNotices.h"
#include "tests/server/table/plugin/TableFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace punto::table::testing {
namespace {

using G = GameEvent;

class Seating : public TableFixture {};

// Duplicates collapse in the set, so a user listed twice shows only in the size of the list
// itself, which the tests check separately.
std::set<std::string> seated(const std::vector<PlayerData>& list)
{
    std::set<std::string> users;
    for (const auto& data : list)
        users.insert(data.UserId.text());
    return users;
}

TEST_F(Seating, TheEighthPlayerIsToldTheTableIsFull)
{
    openTable();
    for (int actor = 1; actor <= 7; ++actor)
        signIn(actor, "u" + std::to_string(actor));
    // With this index eventsOf sees only what is sent from here on, so the seven earlier sign-ins
    // do not count.
    std::size_t mark = host.sent().size();
    signIn(8, "u8");

    auto flashes = eventsOf(G::FLASH_MESSAGE, mark);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].receivers, std::vector<int>{8});
    EXPECT_EQ(bodyOf<MsgModel>(flashes[0]).Msg.text(), notices::TableFull.english);
    // No mark is passed here: the last list sent at any time is read, whether or not the eighth
    // sign-in caused a new one.
    auto list = bodyOf<std::vector<PlayerData>>(eventsOf(G::PLAYER_DATA).back());
    EXPECT_EQ(list.size(), 7u);
    EXPECT_FALSE(seated(list).contains("u8"));
    EXPECT_FALSE(link.seatedUsers().contains("u8"));
    EXPECT_EQ(eventsOf(G::NEW_USER_GAME_UPDATE, mark).size(), 1u) << "he may still watch";

    // Once one leaves, he gets the seat that came free.
    raise(3, G::GAME_LEAVE_REQUEST, userBody("u3"));
    // He asks again with GAME_INIT alone, without a second signIn. Positions count from 0, so the
    // seat u3 left is position 2.
    raise(8, G::GAME_INIT, userBody("u8"));
    auto seat = seatOf("u8");
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->Pos, 2);
}

TEST_F(Seating, AHumanTakesTheSeatOfABot)
{
    TableSetup setup;
    setup.bots = 5;
    openTable(setup);
    auto bots = bodyOf<std::vector<PlayerData>>(eventsOf(G::PLAYER_DATA).back());
    ASSERT_EQ(bots.size(), 5u);

    signIn(1, "u1");
    signIn(2, "u2");
    // Five bots and two players fill all seven seats, so the third player can sit only if a bot
    // gives way.
    std::size_t mark = host.sent().size();
    signIn(3, "u3");

    auto left = eventsOf(G::TABLE_LEAVE_RESPONSE, mark);
    // Exactly one bot may go; the size of 7 below then shows that the newcomer replaced it one for
    // one.
    ASSERT_EQ(left.size(), 1u);
    auto bot = bodyOf<PlayerData>(left[0]);
    EXPECT_TRUE(bot.IsBot);
    auto list = bodyOf<std::vector<PlayerData>>(eventsOf(G::PLAYER_DATA).back());
    ASSERT_EQ(list.size(), 7u);
    EXPECT_FALSE(seated(list).contains(bot.UserId.text()));
    auto seat = seatOf("u3");
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->Pos, bot.Pos);
    EXPECT_FALSE(seat->IsBot);
    EXPECT_TRUE(eventsOf(G::FLASH_MESSAGE, mark).empty());
}

TEST_F(Seating, ChipsAreConservedOverAFewHundredHandsWithBots)
{
    TableSetup setup;
    setup.bots = 5;
    openTable(setup);
    const std::vector<std::string> users{"u1", "u2"};
    signIn(1, users[0], 20000);
    signIn(2, users[1], 20000);
    // The bots bring nothing into this sum: it is the two sign-ins alone, 2 x 20000.
    const std::int64_t total = link.totalChips();
    ASSERT_EQ(total, 40000);
    ASSERT_TRUE(seatOf(users[0]) && seatOf(users[1]));
    // Read once and used for every hand, so both players must keep their seats throughout; the
    // check of seatedUsers after the loop covers that.
    const std::vector<int> positions{seatOf(users[0])->Pos, seatOf(users[1])->Pos};

    // The seed is fixed and mt19937 gives the same numbers everywhere, but
    // uniform_int_distribution may turn them into different pauses in another standard library.
    // The exact bets can therefore vary, and the closing counts are only lower bounds.
    std::mt19937 random(4242);
    const std::vector<BetOn> areas{BetOn::PLAYERPAIR, BetOn::PLAYER, BetOn::TIE, BetOn::BANKER, BetOn::BANKERPAIR};
    const std::vector<std::int64_t> amounts{50, 100, 500, 1000};
    int botBets = 0;
    int humanBets = 0;
    int shoes = 0;
    for (int hand = 0; hand < 300; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        // Emptying the log keeps the scans below to this hand, so no response is counted twice.
        host.clearSent();
        // Between hands nothing is held, and every seat shows what its account holds.
        ASSERT_EQ(link.escrow(), 0);
        ASSERT_EQ(link.totalChips(), total);

        for (int action = 0; action < 6; ++action) {
            // Six pauses of 0 to 1200 ms take 7.2 s at most, so the actions fall at varying
            // moments of the hand.
            host.advance(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1200)(random)));
            int actor = 1 + static_cast<int>(random() % 2);
            const std::string& user = users[static_cast<std::size_t>(actor - 1)];
            int position = positions[static_cast<std::size_t>(actor - 1)];
            // Values 3 to 7 place a direct bet, so five actions in eight do; the rest repeat or
            // clear bets.
            switch (random() % 8) {
            case 0: raise(actor, G::REBET_PLAYER, userBody(user)); break;
            case 1: raise(actor, G::REBET_BANKER, userBody(user)); break;
            case 2: raise(actor, G::CLEAR_BET, userBody(user)); break;
            default:
                bet(actor, position, user, areas[random() % areas.size()], amounts[random() % amounts.size()]);
            }
        }
        // Long enough for the hand to be settled: the score update required below must have been
        // sent by then.
        host.advance(40s);
        for (const auto& event : host.sent()) {
            if (event.code == static_cast<std::uint8_t>(G::BET_RESPONSE)) {
                auto response = bodyOf<BetModel>(event);
                // A response naming no area is not counted as a bet.
                if (response.BetOn != BetOn::NONE)
                    (response.UserId.text().starts_with("bot-") ? botBets : humanBets) += 1;
            }
            if (event.code == static_cast<std::uint8_t>(G::GAME_REFRESH))
                ++shoes;
        }
        auto scores = eventsOf(G::UPDATE_PLAYER_SCORE);
        ASSERT_FALSE(scores.empty());
        // The last update of the hand counts. Bots are skipped because they have no account to
        // compare with.
        for (const auto& score : bodyOf<std::vector<BetModel>>(scores.back())) {
            if (!score.UserId.text().starts_with("bot-")) {
                EXPECT_EQ(score.Chips, link.chipsOf(score.UserId.text())) << score.UserId.text();
            }
        }
        advanceToNextWindow();
    }
    EXPECT_EQ(link.totalChips(), total);
    EXPECT_EQ(link.escrow(), 0);
    // With nothing in escrow, the two accounts and the house must hold the whole total between
    // them.
    EXPECT_EQ(link.chipsOf(users[0]) + link.chipsOf(users[1]) + link.house(), total)
        << "the bots' chips never reach an account";
    EXPECT_EQ(link.seatedUsers(), (std::set<std::string>{"u1", "u2"}));
    // These bounds keep the test from passing because nobody bet. The players try about 1125
    // direct bets (300 hands x 6 actions x 5/8), so 300 leaves wide room for refusals.
    EXPECT_GT(botBets, 300);
    EXPECT_GT(humanBets, 300);
    EXPECT_GE(shoes, 2);
}

} // namespace
} // namespace punto::table::testing
