// The daily login reward and the daily missions: once per calendar day in the service's time
// zone, the login reward following a streak of consecutive days.
#include "server/account/core/MessageIds.h"
#include "tests/server/account/rewards/RewardsTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto::account {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Drives the listing and collecting of daily rewards through the router and checks the answers,
// the order of the list and the chips. The helpers wrap the two RPCs, while playHands writes
// settled hands straight into the database, so a mission's progress can be set without a game. The
// bed's clock starts at 2026-03-02 10:00 UTC, which is 19:00 in the service's zone, and stands
// still until a test moves it; what is offered or collectable depends on that time and on what was
// collected before.
class DailyRewardsTest : public testing::RewardsTestBed {
protected:
    json offered(const std::string& user = "u1")
    {
        // RewardId is sent as null here: listing accepts that, while collecting with a null id
        // finds no reward.
        json answer = bed.call("getdailymission", user, {{"RewardId", nullptr}, {"UserId", user}});
        expectAnswer(answer, true, message::RewardsListed);
        return answer["Data"];
    }
    std::vector<std::string> offeredIds(const std::string& user = "u1")
    {
        std::vector<std::string> ids;
        for (const json& reward : offered(user))
            ids.push_back(reward["RewardId"]);
        return ids;
    }
    json collect(const std::string& rewardId, const std::string& user = "u1")
    {
        return bed.call("collectloginreward", user, {{"RewardId", rewardId}, {"UserId", user}});
    }
    // Hands of the player settled at `at` (stored times are UTC).
    void playHands(int count, Clock::TimePoint at, const std::string& user = "u1")
    {
        // One transaction holds the whole batch, and its hands share a single settling time, so a
        // batch falls entirely on one side of a day's boundary.
        bed.database->transaction([&](SqlSession& session) {
            for (int i = 0; i < count; ++i)
                session
                    .prepare("INSERT INTO played_hands (shoe_id, hand, seat, user_id, table_id, areas, staked, returned,"
                             " result, settled_at) VALUES (?, ?, 1, ?, 't1', 'PLAYER', 100, 0, 'BANKER', ?)")
                    .bind(1, "shoe-" + std::to_string(++shoes_))
                    .bind(2, i + 1)
                    .bind(3, user)
                    .bind(4, isoTime(at))
                    .run();
        });
    }
    // Gives a UTC moment in March 2026: utc(2, 15, 0) is 2026-03-02 15:00 UTC, which is midnight
    // at the start of 3 March in the service's zone.
    static Clock::TimePoint utc(int day, int hour, int minute, int second = 0)
    {
        return std::chrono::sys_days(std::chrono::year(2026) / 3 / day) + std::chrono::hours(hour)
            + std::chrono::minutes(minute) + std::chrono::seconds(second);
    }

    // Runs on across calls of playHands, because the hand numbers start again from 1 in each call
    // and the shoe id is what keeps the rows apart.
    int shoes_ = 0;
};

TEST_F(DailyRewardsTest, theLoginRewardIsOfferedFirstAndCollectedOncePerDayOfTheServicesZone)
{
    // 2026-03-02 19:00 in the service's zone.
    json rewards = offered();
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards[0], (json {{"RewardId", "login-day-1"}, {"RewardValue", "2000"}, {"Reward", "Day 1 chips"},
                                 {"ItemType", "Chips"}, {"PicUrl", "http://127.0.0.1:1/pictures/daily-1.png"},
                                 {"IsCollected", false}}));

    json collected = collect("login-day-1");
    expectAnswer(collected, true, message::RewardCollected);
    EXPECT_EQ(collected["Data"], (json {{"Chips", StartingChips + 2000}, {"Reward", "Day 1 chips"}}));
    expectAnswer(collect("login-day-1"), false, message::RewardAlreadyCollected);
    // Once collected, the login reward leaves the list for the rest of the day, and the missions
    // stay although none is done.
    EXPECT_EQ(offeredIds(), (std::vector<std::string> {"hands-10", "hands-30", "hands-60"}));

    // 23:59 there (14:59 UTC): still the same day.
    bed.clock.set(utc(2, 14, 59));
    expectAnswer(collect("login-day-1"), false, message::RewardAlreadyCollected);
    // Tomorrow's login reward is answered as unknown, not as already collected: only the current
    // day of the streak can be named.
    expectAnswer(collect("login-day-2"), false, message::NoSuchReward);
    // Midnight there, though not in UTC: the next day, the second of the streak.
    bed.clock.set(utc(2, 15, 0));
    EXPECT_EQ(offeredIds()[0], "login-day-2");
    expectAnswer(collect("login-day-1"), false, message::NoSuchReward);
    expectAnswer(collect("login-day-2"), true, message::RewardCollected);
    // 100000 + 2000 + 3000 = 105000, so the three refused repeats added nothing.
    EXPECT_EQ(balance("u1"), StartingChips + 2000 + 3000);
    // Another player's streak is his own.
    EXPECT_EQ(offeredIds("u2")[0], "login-day-1");
}

TEST_F(DailyRewardsTest, theStreakRunsSevenDaysThenStartsOverAndAMissedDayStartsItOver)
{
    std::vector<std::string> days;
    for (int day = 0; day < 9; ++day) {
        // Relies on the login reward standing first in the list, which holds as long as today's
        // has not been collected.
        std::string id = offeredIds()[0];
        days.push_back(id);
        expectAnswer(collect(id), true, message::RewardCollected);
        // Whole days keep the local hour at 19:00, so each round lands on the next calendar day
        // and the streak goes on.
        bed.clock.advance(24h);
    }
    EXPECT_EQ(days, (std::vector<std::string> {"login-day-1", "login-day-2", "login-day-3", "login-day-4",
                                                "login-day-5", "login-day-6", "login-day-7", "login-day-1",
                                                "login-day-2"}));
    // Today would be day 3; a day missed makes it day 1 again.
    bed.clock.advance(24h);
    // The ninth collection was on 10 March, and the clock now stands on 12 March. Nothing was
    // collected on the 11th, so the streak is broken.
    EXPECT_EQ(offeredIds()[0], "login-day-1");
    expectAnswer(collect("login-day-3"), false, message::NoSuchReward);
    // Nine collections, with days 1 and 2 paid twice, add 50000 chips, which makes 150000.
    EXPECT_EQ(balance("u1"), StartingChips + 2 * 2000 + 2 * 3000 + 4000 + 5000 + 7000 + 9000 + 15000);
}

TEST_F(DailyRewardsTest, aMissionIsDoneByTodaysHandsInTheServicesZoneAndCollectedOncePerDay)
{
    // Today there began at 2026-03-01 15:00 UTC; a hand a second earlier was yesterday's.
    playHands(5, utc(1, 14, 59, 59));
    playHands(9, utc(1, 15, 0));
    playHands(3, utc(2, 9, 0), "u2");
    // Only the 9 hands from midnight on count. Adding the 5 from the second before would give 14,
    // and adding the other player's 3 would give 12, so either mistake would let this collection
    // through.
    expectAnswer(collect("hands-10"), false, message::MissionNotDone);

    // The tenth hand of today, one minute before the clock's 10:00 UTC, reaches the goal exactly.
    playHands(1, utc(2, 9, 59));
    expectAnswer(collect("hands-10"), true, message::RewardCollected);
    EXPECT_EQ(balance("u1"), StartingChips + 3000);
    expectAnswer(collect("hands-10"), false, message::RewardAlreadyCollected);
    expectAnswer(collect("hands-30"), false, message::MissionNotDone);

    // Tomorrow the count starts again from nothing.
    bed.clock.advance(24h);
    // The new day began at 2026-03-02 15:00 UTC, after every hand played here. The answer is "not
    // done" and not "already collected", so yesterday's collection no longer counts either.
    expectAnswer(collect("hands-10"), false, message::MissionNotDone);
    EXPECT_EQ(balance("u1"), StartingChips + 3000);
}

TEST_F(DailyRewardsTest, doneMissionsAreListedBeforeTheOthersAndCollectedOnesLeaveTheList)
{
    // A mission placed first that nobody finishes today.
    bed.database->transaction([](SqlSession& session) {
        session
            .prepare("INSERT INTO missions (mission_id, position, reward, hands, chips, pic_url)"
                     " VALUES ('marathon', 0, 'Play 1000 hands', 1000, 1, 'https://cdn.example/m.png')")
            .run();
    });
    // Thirty hands settled at this very moment finish hands-10 and hands-30 but leave marathon and
    // hands-60 open. Within the done and the open group the order by position remains, so marathon
    // comes before hands-60 but after both done missions.
    playHands(30, bed.clock.now());
    EXPECT_EQ(offeredIds(), (std::vector<std::string> {"login-day-1", "hands-10", "hands-30", "marathon", "hands-60"}));
    expectAnswer(collect("hands-30"), true, message::RewardCollected);
    expectAnswer(collect("login-day-1"), true, message::RewardCollected);
    json rewards = offered();
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0]["RewardId"], "hands-10");
    // An address that is already absolute goes out unchanged, whereas the content's
    // "/pictures/..." addresses get the public base URL in front.
    EXPECT_EQ(rewards[1]["PicUrl"], "https://cdn.example/m.png");
    EXPECT_EQ(rewards[2]["RewardId"], "hands-60");
}

TEST_F(DailyRewardsTest, unknownRewardsAndCallsForSomeoneElseAreRefused)
{
    // Ids have to match exactly: a trailing space makes "hands-10 " a different reward, and SQL in
    // an id is only text that matches nothing.
    for (const char* id : {"", "login-day-8", "hands-10 ", "' OR 1=1 --"}) {
        SCOPED_TRACE(id);
        expectAnswer(collect(id), false, message::NoSuchReward);
    }
    expectAnswer(bed.call("collectloginreward", "u1", {{"RewardId", nullptr}, {"UserId", "u1"}}), false,
                 message::NoSuchReward);
    for (const char* rpc : {"getdailymission", "collectloginreward"}) {
        SCOPED_TRACE(rpc);
        // login-day-1 could be collected by u1 right now, so the refusals below come from who is
        // calling, and the unchanged balances at the end show that they paid nothing.
        json body {{"RewardId", "login-day-1"}, {"UserId", "u1"}};
        expectAnswer(bed.call(rpc, "", body), false, message::NotSignedIn);
        expectAnswer(bed.call(rpc, "u2", body), false, message::UserMismatch);
        expectAnswer(bed.call(rpc, "u1", {{"RewardId", 7}}), false, message::MalformedRequest);
    }
    EXPECT_EQ(balance("u1"), StartingChips);
    EXPECT_EQ(balance("u2"), StartingChips);
}

} // namespace
} // namespace punto::account
