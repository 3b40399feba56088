#pragma once

#include "client/net/records/LevelArrive.h"
#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

enum class LevelCollection {
    Collected,
    AlreadyCollected,
    NoSuchLevel,
};

struct CollectedLevel {
    LevelCollection outcome = LevelCollection::NoSuchLevel;
    LevelArrive level; // filled unless NoSuchLevel
};

// The levels players reach by the chips they wager, and their bonuses, inside the caller's
// transaction. A level's bonus is one ledger entry keyed by user and level, so it is paid
// once whether it is collected at the table or in the lobby.
class LevelBook {
public:
    LevelBook(SqlSession& session, const Clock& clock) : session_(session), clock_(clock) { }

    // After the account's wagered chips grew: raises its level to the highest one the chips
    // reach and records every level passed on the way, each to be collected.
    void advance(std::string_view userId);
    // The levels reached and not collected, lowest first.
    std::vector<LevelArrive> uncollected(std::string_view userId);
    CollectedLevel collect(std::string_view userId, std::string_view levelId);

private:
    SqlSession& session_;
    const Clock& clock_;
};

// "level-7" names level 7; anything else names none.
std::string levelIdOf(int level);
std::optional<int> levelNamed(std::string_view levelId);
// The ledger key of a level's bonus.
std::string levelBonusKey(std::string_view userId, int level);

} // namespace punto::account
