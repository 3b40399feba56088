/*
 * Works out what a player can collect today and pays it through the chip ledger. The constructor
 * fixes the day and its bounds, and both listing and claiming then measure against them, so one
 * object serves one moment and should not be kept for the next day. The login reward follows from
 * the row in login_streaks, which only a successful login claim writes; a mission follows from the
 * count of settled hands. That a mission was collected is recorded nowhere but in the ledger,
 * under a key built from player, mission and day.
 */
#include "server/account/rewards/DailyRewards.h"

#include "server/account/core/ChipLedger.h"

#include <algorithm>
#include <stdexcept>

namespace punto::account {

// The clock is read once, so the day's name and its bounds cannot fall on different sides of
// midnight.
DailyRewards::DailyRewards(SqlSession& session, const Clock& clock, std::chrono::minutes utcOffset)
    : session_(session), clock_(clock)
{
    using namespace std::chrono;
    Clock::TimePoint now = clock.now();
    today_ = calendarDay(now, utcOffset);
    // Shifts to local time, cuts to midnight and shifts back. With an offset of 540 minutes, 20:00
    // UTC on the 5th is 05:00 on the 6th, so the day starts at 15:00 UTC on the 5th.
    auto start = time_point_cast<Clock::TimePoint::duration>(floor<days>(now + utcOffset) - utcOffset);
    dayStart_ = isoTime(start);
    dayEnd_ = isoTime(start + days(1));
}

// Only reads. A player with no row, or whose last collection was neither today nor yesterday,
// stands at day 1.
DailyRewards::Streak DailyRewards::streakOf(const std::string& userId)
{
    SqlStatement& select = session_.prepare("SELECT last_day, streak_day FROM login_streaks WHERE user_id = ?");
    select.bind(1, userId);
    if (!select.step())
        return {1, false};
    std::string lastDay = select.text(0);
    int streakDay = static_cast<int>(select.integer(1));
    // The day returned is the one already collected, which lets claimLogin tell a repeated claim
    // from a claim for another day.
    if (lastDay == today_)
        return {streakDay, true};
    if (lastDay != dayBefore(today_))
        return {1, false};
    SqlStatement& longest = session_.prepare("SELECT MAX(day) FROM login_rewards");
    longest.step();
    int lastStreakDay = longest.isNull(0) ? 1 : static_cast<int>(longest.integer(0));
    // With 7 as the highest day, 3 leads to 4 and 7 back to 1. The comparison is >= so that a
    // stored day above the highest one also starts over. An empty table counts as a highest day of
    // 1.
    return {streakDay >= lastStreakDay ? 1 : streakDay + 1, false};
}

std::int64_t DailyRewards::handsToday(const std::string& userId)
{
    // The upper bound is excluded, so a hand settled exactly at midnight counts for the new day
    // only.
    SqlStatement& count = session_.prepare(
        "SELECT COUNT(*) FROM played_hands WHERE user_id = ? AND settled_at >= ? AND settled_at < ?");
    count.bind(1, userId).bind(2, dayStart_).bind(3, dayEnd_);
    count.step();
    return count.integer(0);
}

std::vector<DailyReward> DailyRewards::offered(const std::string& userId)
{
    std::vector<DailyReward> rewards;
    Streak streak = streakOf(userId);
    if (!streak.collectedToday) {
        SqlStatement& login = session_.prepare("SELECT reward_id, reward, chips, pic_url FROM login_rewards WHERE day = ?");
        login.bind(1, streak.day);
        // A streak day without a row in login_rewards simply offers no login reward.
        if (login.step())
            rewards.push_back({DailyReward::Kind::Login, login.text(0), login.text(1), login.integer(2), login.text(3), true});
    }

    std::int64_t hands = handsToday(userId);
    std::vector<DailyReward> missions;
    ChipLedger ledger(session_, clock_);
    SqlStatement& select =
        session_.prepare("SELECT mission_id, reward, hands, chips, pic_url FROM missions ORDER BY position, mission_id");
    while (select.step()) {
        DailyReward mission {DailyReward::Kind::Mission, select.text(0), select.text(1), select.integer(3),
                             select.text(4), hands >= select.integer(2)};
        // This key must be spelled as in claimMission; if the two differed, a collected mission
        // would stay on the list.
        if (!ledger.posted("mission:" + userId + ":" + mission.id + ":" + today_))
            missions.push_back(std::move(mission));
    }
    // The stable form keeps the missions in their position order within the done and the open
    // group.
    std::stable_partition(missions.begin(), missions.end(), [](const DailyReward& mission) { return mission.done; });
    rewards.insert(rewards.end(), missions.begin(), missions.end());
    return rewards;
}

// Both kinds of reward share one space of ids, and login rewards are looked up first: an id
// present in both tables would be claimed as a login reward.
DailyRewards::Claim DailyRewards::claim(const std::string& userId, const std::string& rewardId)
{
    SqlStatement& login = session_.prepare("SELECT 1 FROM login_rewards WHERE reward_id = ?");
    login.bind(1, rewardId);
    if (login.step())
        return claimLogin(userId, rewardId);
    return claimMission(userId, rewardId);
}

DailyRewards::Claim DailyRewards::claimLogin(const std::string& userId, const std::string& rewardId)
{
    SqlStatement& select = session_.prepare("SELECT day, reward, chips FROM login_rewards WHERE reward_id = ?");
    select.bind(1, rewardId);
    select.step();
    int day = static_cast<int>(select.integer(0));
    std::string name = select.text(1);
    std::int64_t chips = select.integer(2);

    Streak streak = streakOf(userId);
    // Compared before collectedToday: after day 3 was collected, asking for it again answers
    // AlreadyCollected, while the reward of day 4 answers NoSuchReward.
    if (day != streak.day)
        return {Outcome::NoSuchReward, 0, name};
    if (streak.collectedToday)
        return {Outcome::AlreadyCollected, 0, name};
    // The key leaves out the reward's id, so the ledger takes one login reward per player and day,
    // whichever it is.
    PostResult posted = ChipLedger(session_, clock_)
                            .post({userId, EntryKind::LoginReward, chips, "login reward, day " + std::to_string(day),
                                   "login-reward:" + userId + ":" + today_});
    if (posted.outcome == Posting::AlreadyPosted)
        return {Outcome::AlreadyCollected, posted.balance, name};
    if (posted.outcome != Posting::Posted)
        throw std::runtime_error("the login reward of " + userId + " could not be posted");
    // A player's first collection finds no row to update; the count of changed rows then leads to
    // the insert.
    int changed = session_.prepare("UPDATE login_streaks SET last_day = ?, streak_day = ? WHERE user_id = ?")
                      .bind(1, today_)
                      .bind(2, day)
                      .bind(3, userId)
                      .run();
    if (changed == 0)
        session_.prepare("INSERT INTO login_streaks (user_id, last_day, streak_day) VALUES (?, ?, ?)")
            .bind(1, userId)
            .bind(2, today_)
            .bind(3, day)
            .run();
    return {Outcome::Collected, posted.balance, name};
}

DailyRewards::Claim DailyRewards::claimMission(const std::string& userId, const std::string& missionId)
{
    SqlStatement& select = session_.prepare("SELECT reward, hands, chips FROM missions WHERE mission_id = ?");
    select.bind(1, missionId);
    if (!select.step())
        return {Outcome::NoSuchReward, 0, {}};
    std::string name = select.text(0);
    std::int64_t handsNeeded = select.integer(1);
    std::int64_t chips = select.integer(2);

    ChipLedger ledger(session_, clock_);
    std::string key = "mission:" + userId + ":" + missionId + ":" + today_;
    // Tested before the hands, so a second claim hears that the mission was collected. The balance
    // stays 0 in the refusals, as nothing was posted.
    if (ledger.posted(key))
        return {Outcome::AlreadyCollected, 0, name};
    if (handsToday(userId) < handsNeeded)
        return {Outcome::MissionNotDone, 0, name};
    PostResult posted = ledger.post({userId, EntryKind::MissionReward, chips, "mission " + missionId, key});
    // Unlike in claimLogin, AlreadyPosted is an error here too, since the key was found free just
    // above.
    if (posted.outcome != Posting::Posted)
        throw std::runtime_error("the mission reward of " + userId + " could not be posted");
    return {Outcome::Collected, posted.balance, name};
}

} // namespace punto::account
