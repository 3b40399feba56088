#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace punto::account {

// One reward of the day a player can collect.
struct DailyReward {
    enum class Kind { Login, Mission };
    Kind kind = Kind::Login;
    std::string id;
    std::string name;
    std::int64_t chips = 0;
    std::string picUrl; // as stored (a path under the service's address)
    bool done = false;  // a login reward is always done; a mission once today's hands reach it
};

// The daily login reward and the daily missions, inside the caller's transaction. A "day" is a
// calendar day in the service's time zone. The login reward is the day of a streak of
// consecutive days (back to the first after the last; a missed day starts over); a mission is
// done when the player's hands settled today reach its count. Each is collected once a day:
// its ledger key names the player, the reward and the day.
class DailyRewards {
public:
    DailyRewards(SqlSession& session, const Clock& clock, std::chrono::minutes utcOffset);

    // Today's login reward when not collected yet, then the missions not collected today, the
    // done ones first.
    std::vector<DailyReward> offered(const std::string& userId);

    enum class Outcome { Collected, AlreadyCollected, MissionNotDone, NoSuchReward };
    struct Claim {
        Outcome outcome = Outcome::NoSuchReward;
        std::int64_t balance = 0; // after a collection
        std::string reward;       // its name
    };
    Claim claim(const std::string& userId, const std::string& rewardId);

private:
    struct Streak {
        int day = 1;               // the streak day of today's login reward
        bool collectedToday = false;
    };
    Streak streakOf(const std::string& userId);
    std::int64_t handsToday(const std::string& userId);
    Claim claimLogin(const std::string& userId, const std::string& rewardId);
    Claim claimMission(const std::string& userId, const std::string& missionId);

    SqlSession& session_;
    const Clock& clock_;
    std::string today_;
    // Today's bounds as stored times: settled_at in [dayStart_, dayEnd_).
    std::string dayStart_;
    std::string dayEnd_;
};

} // namespace punto::account
