/*
 * Tracks the levels a player reaches by wagering and pays their bonuses. advance compares the
 * account's wagered total with the levels table, records newly passed levels in reached_levels and
 * raises the account's level. uncollected lists recorded rows still waiting, and collect posts the
 * bonus to the chip ledger and marks the row. Level ids tie the calls together: levelIdOf writes
 * them and levelNamed reads them back. The methods work on the caller's session, so their changes
 * last only if its transaction commits.
 */
#include "server/account/tables/LevelBook.h"

#include "server/account/core/ChipLedger.h"

#include <charconv>
#include <stdexcept>

namespace punto::account {

namespace {

constexpr std::string_view LevelIdPrefix = "level-";

// Numbers go out as decimal text, and Level and CurrentLevel both hold the level reached. Going
// from 3 to 4 with a bonus of 500 gives Level "4", PreviousLevel "3", LevelBonus "500" and LevelId
// "level-4".
LevelArrive arrivalOf(std::string_view userId, int level, int previous, std::int64_t bonus)
{
    LevelArrive arrive;
    arrive.UserId = std::string(userId);
    arrive.Level = std::to_string(level);
    arrive.LevelBonus = std::to_string(bonus);
    arrive.LevelId = levelIdOf(level);
    arrive.PreviousLevel = std::to_string(previous);
    arrive.CurrentLevel = std::to_string(level);
    return arrive;
}

} // namespace

std::string levelIdOf(int level)
{
    return std::string(LevelIdPrefix) + std::to_string(level);
}

// The inverse of levelIdOf: "level-7" gives 7, while "level-07", "level-0", "level-+7" and
// "level-7x" give nothing.
std::optional<int> levelNamed(std::string_view levelId)
{
    if (!levelId.starts_with(LevelIdPrefix))
        return std::nullopt;
    std::string_view digits = levelId.substr(LevelIdPrefix.size());
    // One spelling per level: no sign, no leading zero, nothing after the digits.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9')
        return std::nullopt;
    int level = 0;
    auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // A number too large for int sets error; characters after the digits leave stop short of the
    // end.
    if (error != std::errc() || stop != digits.data() + digits.size())
        return std::nullopt;
    return level;
}

// The ledger knows a bonus by this key: user "u1" at level 4 gives "level:u1:level-4". Changing
// the form would stop it matching entries already posted, and a bonus could be paid again.
std::string levelBonusKey(std::string_view userId, int level)
{
    return "level:" + std::string(userId) + ":" + levelIdOf(level);
}

// Does nothing for an unknown account or when no further level is passed, so it can be called
// repeatedly with the same total.
void LevelBook::advance(std::string_view userId)
{
    SqlStatement& account = session_.prepare("SELECT level, wagered FROM accounts WHERE user_id = ?");
    account.bind(1, userId);
    if (!account.step())
        return;
    int previous = static_cast<int>(account.integer(0));
    std::int64_t wagered = account.integer(1);

    // One call can pass several levels. At level 2 with 5000 wagered, thresholds of 1000, 3000 and
    // 6000 for levels 3, 4 and 5 give 3 and 4.
    SqlStatement& passed = session_.prepare("SELECT level FROM levels WHERE level > ? AND wagered <= ? ORDER BY level");
    passed.bind(1, previous).bind(2, wagered);
    std::vector<int> reached;
    while (passed.step())
        reached.push_back(static_cast<int>(passed.integer(0)));
    if (reached.empty())
        return;

    std::string now = isoTime(clock_.now());
    for (int level : reached) {
        // A level reached once stays reached; an operator who lowered a player's level must
        // not make him earn the same bonus twice.
        SqlStatement& known = session_.prepare("SELECT 1 FROM reached_levels WHERE user_id = ? AND level = ?");
        known.bind(1, userId).bind(2, level);
        if (!known.step())
            session_
                .prepare("INSERT INTO reached_levels (user_id, level, previous, reached_at) VALUES (?, ?, ?, ?)")
                .bind(1, userId)
                .bind(2, level)
                .bind(3, previous)
                .bind(4, now)
                .run();
        // The next row names this level as the one before it: rising from 2 to 4 stores 3 with
        // previous 2, then 4 with previous 3.
        previous = level;
    }
    // The select is ordered by level, so the last entry is the highest one reached.
    session_.prepare("UPDATE accounts SET level = ? WHERE user_id = ?").bind(1, reached.back()).bind(2, userId).run();
}

std::vector<LevelArrive> LevelBook::uncollected(std::string_view userId)
{
    // The left join keeps a reached level that no longer has a row in levels; its bonus then
    // counts as 0.
    SqlStatement& select = session_.prepare(
        "SELECT r.level, r.previous, COALESCE(l.bonus, 0) FROM reached_levels r LEFT JOIN levels l ON l.level = r.level"
        " WHERE r.user_id = ? AND r.collected = 0 ORDER BY r.level");
    select.bind(1, userId);
    std::vector<LevelArrive> levels;
    while (select.step())
        levels.push_back(
            arrivalOf(userId, static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1)), select.integer(2)));
    return levels;
}

CollectedLevel LevelBook::collect(std::string_view userId, std::string_view levelId)
{
    std::optional<int> level = levelNamed(levelId);
    if (!level)
        return {};
    SqlStatement& select = session_.prepare(
        "SELECT r.previous, r.collected, COALESCE(l.bonus, 0) FROM reached_levels r LEFT JOIN levels l ON l.level = r.level"
        " WHERE r.user_id = ? AND r.level = ?");
    select.bind(1, userId).bind(2, *level);
    if (!select.step())
        return {};
    CollectedLevel result {LevelCollection::Collected,
                           arrivalOf(userId, *level, static_cast<int>(select.integer(0)), select.integer(2))};
    bool collected = select.integer(1) != 0;
    std::int64_t bonus = select.integer(2);
    if (collected)
        return {LevelCollection::AlreadyCollected, std::move(result.level)};

    // A bonus of 0 is posted too: the entry's key is what says the level was collected.
    PostResult posted = ChipLedger(session_, clock_)
                            .post({std::string(userId), EntryKind::LevelBonus, bonus, "level " + std::to_string(*level) + " reached",
                                   levelBonusKey(userId, *level)});
    // The exception rolls the transaction back if the caller lets it out, so the level stays
    // uncollected and can be tried again.
    if (posted.outcome == Posting::NotEnoughChips || posted.outcome == Posting::NoAccount)
        throw std::runtime_error("the bonus of level " + std::to_string(*level) + " cannot be credited to \""
                                 + std::string(userId) + "\"");
    session_.prepare("UPDATE reached_levels SET collected = 1 WHERE user_id = ? AND level = ?").bind(1, userId).bind(2, *level).run();
    // The ledger has the last word: a key already posted means collected, even if the row did not
    // say so.
    if (posted.outcome == Posting::AlreadyPosted)
        result.outcome = LevelCollection::AlreadyCollected;
    return result;
}

} // namespace punto::account
