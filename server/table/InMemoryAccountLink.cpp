/*
 * Answers the table's account calls from maps guarded by one mutex. Each call locks it, lets
 * failing() use up an injected failure before anything changes, does its work, copies the answer
 * out, unlocks and only then runs done. A bet's chips move from the account to escrow in
 * reserveBet and leave it once, through releaseBets or settleHand; the open flag of the
 * reservation makes sure of that.
 */
#include "server/table/InMemoryAccountLink.h"

#include <algorithm>

namespace punto::table {

void InMemoryAccountLink::addTable(TableRecord table)
{
    std::lock_guard lock(mutex_);
    std::string id = table.info.TableId.text();
    tables_[id] = std::move(table);
}

void InMemoryAccountLink::addAccount(const std::string& userId, const std::string& name, std::int64_t chips)
{
    std::lock_guard lock(mutex_);
    // Adding a known user again replaces his name and chips but keeps his wins, losses and levels.
    // As the chips are set and not transferred, this also changes totalChips().
    Account& account = accounts_[userId];
    account.name = name;
    account.chips = chips;
}

void InMemoryAccountLink::addLevel(const std::string& userId, LevelArrive level)
{
    std::lock_guard lock(mutex_);
    level.UserId = userId;
    // An unknown user gets an account here, with no name and 0 chips. A level with an id he
    // already has replaces the older one.
    accounts_[userId].levels[level.LevelId.text()] = std::move(level);
}

void InMemoryAccountLink::failNext(Call call, int times)
{
    std::lock_guard lock(mutex_);
    failures_[call] += times;
}

void InMemoryAccountLink::loseNextReserveAnswer(int times)
{
    std::lock_guard lock(mutex_);
    lostReserveAnswers_ += times;
}

// Expects mutex_ to be held already; locking it again here would deadlock. A kind that was never
// asked to fail has no entry, and find() avoids creating one.
bool InMemoryAccountLink::failing(Call call)
{
    auto it = failures_.find(call);
    if (it == failures_.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

std::int64_t InMemoryAccountLink::chipsOf(const std::string& userId) const
{
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(userId);
    return it == accounts_.end() ? 0 : it->second.chips;
}

std::int64_t InMemoryAccountLink::escrow() const
{
    std::lock_guard lock(mutex_);
    return escrow_;
}

std::int64_t InMemoryAccountLink::house() const
{
    std::lock_guard lock(mutex_);
    return house_;
}

std::int64_t InMemoryAccountLink::totalChips() const
{
    std::lock_guard lock(mutex_);
    // The sum is taken under a single lock, so no transfer can fall between its parts. The fields
    // are read directly since escrow() and house() would lock the same mutex again.
    std::int64_t total = escrow_ + house_;
    for (const auto& [id, account] : accounts_)
        total += account.chips;
    return total;
}

int InMemoryAccountLink::settlementsApplied() const
{
    std::lock_guard lock(mutex_);
    return settlements_;
}

std::set<std::string> InMemoryAccountLink::seatedUsers() const
{
    std::lock_guard lock(mutex_);
    std::set<std::string> users;
    for (const auto& [id, seat] : seats_)
        users.insert(id);
    return users;
}

std::map<std::string, ShoeRecord> InMemoryAccountLink::shoes() const
{
    std::lock_guard lock(mutex_);
    return shoes_;
}

void InMemoryAccountLink::readTable(const std::string& tableId, Completion<TableRecord> done)
{
    std::unique_lock lock(mutex_);
    // The lock is released before done runs, on failure as on success: the callback may call this
    // link again on the same thread, and std::mutex is not recursive.
    if (failing(Call::ReadTable))
        return lock.unlock(), done(LinkResult<TableRecord>::failure("injected failure"));
    auto it = tables_.find(tableId);
    if (it == tables_.end())
        return lock.unlock(), done(LinkResult<TableRecord>::failure("no table \"" + tableId + "\""));
    TableRecord table = it->second;
    lock.unlock();
    done(LinkResult<TableRecord>::success(std::move(table)));
}

void InMemoryAccountLink::readProfile(const std::string& userId, Completion<SeatProfile> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::ReadProfile))
        return lock.unlock(), done(LinkResult<SeatProfile>::failure("injected failure"));
    auto it = accounts_.find(userId);
    if (it == accounts_.end())
        return lock.unlock(), done(LinkResult<SeatProfile>::failure("no account \"" + userId + "\""));
    SeatProfile profile{userId, it->second.name, "1", it->second.chips};
    lock.unlock();
    done(LinkResult<SeatProfile>::success(std::move(profile)));
}

void InMemoryAccountLink::readPlayerProfile(const std::string& userId, Completion<ProfileTablePlayer> done)
{
    std::unique_lock lock(mutex_);
    // Shares its failure count with readProfile, so one injected failure hits whichever of the two
    // is called first.
    if (failing(Call::ReadProfile))
        return lock.unlock(), done(LinkResult<ProfileTablePlayer>::failure("injected failure"));
    auto it = accounts_.find(userId);
    if (it == accounts_.end())
        return lock.unlock(), done(LinkResult<ProfileTablePlayer>::failure("no account \"" + userId + "\""));
    const Account& account = it->second;
    ProfileTablePlayer profile;
    profile.UserId = userId;
    profile.NickName = account.name;
    profile.Chips = std::to_string(account.chips);
    profile.ProfilePic = "1";
    profile.Level = "1";
    profile.CurrentRanking = "0";
    profile.Accumulated = std::to_string(account.chips);
    profile.TotalWins = std::to_string(account.wins);
    profile.TotalLoss = std::to_string(account.losses);
    std::int64_t played = account.wins + account.losses;
    // Whole percent, rounded down: 2 wins and 1 loss give 200 / 3 = 66. With nothing played the
    // division is skipped and the rate is 0.
    profile.WinRate = std::to_string(played == 0 ? 0 : account.wins * 100 / played);
    lock.unlock();
    done(LinkResult<ProfileTablePlayer>::success(std::move(profile)));
}

void InMemoryAccountLink::reserveBet(const BetReservation& bet, Completion<std::int64_t> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Reserve))
        return lock.unlock(), done(LinkResult<std::int64_t>::failure("injected failure"));
    auto account = accounts_.find(bet.userId);
    if (account == accounts_.end())
        return lock.unlock(), done(LinkResult<std::int64_t>::failure("no account \"" + bet.userId + "\""));
    // A repeated reservation of the same bet takes nothing more.
    if (reservations_.count(bet.betId) == 0) {
        // Betting exactly all the chips is allowed. A refused bet stores no reservation, so the
        // same id can be tried again.
        if (bet.amount <= 0 || bet.amount > account->second.chips)
            return lock.unlock(), done(LinkResult<std::int64_t>::failure("not enough chips"));
        account->second.chips -= bet.amount;
        escrow_ += bet.amount;
        reservations_[bet.betId] = Reservation{bet.userId, bet.amount, true};
    }
    std::int64_t left = account->second.chips;
    // Only a reservation that got this far uses up a lost answer. With 500 chips and a bet of 200,
    // the account is down to 300 though the caller hears a failure; asking again with the same
    // betId then answers 300.
    bool answerLost = lostReserveAnswers_ > 0;
    if (answerLost)
        --lostReserveAnswers_;
    lock.unlock();
    done(answerLost ? LinkResult<std::int64_t>::failure("the answer was lost") : LinkResult<std::int64_t>::success(left));
}

void InMemoryAccountLink::releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                                      Completion<std::int64_t> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Release))
        return lock.unlock(), done(LinkResult<std::int64_t>::failure("injected failure"));
    auto account = accounts_.find(userId);
    if (account == accounts_.end())
        return lock.unlock(), done(LinkResult<std::int64_t>::failure("no account \"" + userId + "\""));
    for (const std::string& id : betIds) {
        auto it = reservations_.find(id);
        // Unknown bets, closed bets and bets of other users are skipped without failing the call.
        // A repeated release, or the same id twice in the list, therefore gives the chips back
        // once.
        if (it == reservations_.end() || !it->second.open || it->second.userId != userId)
            continue;
        it->second.open = false;
        escrow_ -= it->second.amount;
        account->second.chips += it->second.amount;
    }
    std::int64_t chips = account->second.chips;
    lock.unlock();
    done(LinkResult<std::int64_t>::success(chips));
}

void InMemoryAccountLink::settleHand(const HandSettlement& hand, Completion<std::vector<SeatBalance>> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Settle))
        return lock.unlock(), done(LinkResult<std::vector<SeatBalance>>::failure("injected failure"));
    std::vector<SeatBalance> balances;
    for (const SeatSettlement& seat : hand.seats) {
        auto account = accounts_.find(seat.userId);
        if (account == accounts_.end())
            continue;
        std::string key = hand.shoeId + ":" + std::to_string(hand.hand) + ":" + std::to_string(seat.seat);
        // insert() tells whether the key is new, for example "shoe:12:3" for hand 12 and seat 3. A
        // retried settlement finds the key and moves no chips, yet still gets the current balance
        // below.
        if (settledSeats_.insert(key).second) {
            std::int64_t held = 0;
            for (const std::string& id : seat.betIds) {
                auto it = reservations_.find(id);
                // A bet released earlier has left escrow already, so counting it would take its
                // chips out twice.
                if (it == reservations_.end() || !it->second.open)
                    continue;
                it->second.open = false;
                held += it->second.amount;
            }
            // Only what this hand really held can be paid out of escrow; the house pays the rest.
            escrow_ -= held;
            // With 100 held and 195 returned, escrow loses 100, the house changes by -95 and the
            // account gains 195, which sums to 0. With 0 returned the house keeps the 100.
            house_ += held - seat.returned;
            account->second.chips += seat.returned;
            // The returned chips include the stake, so getting back exactly what was held counts
            // as neither a win nor a loss.
            if (seat.returned > held)
                ++account->second.wins;
            else if (seat.returned < held)
                ++account->second.losses;
            ++settlements_;
        }
        balances.push_back({seat.userId, account->second.chips});
    }
    lock.unlock();
    done(LinkResult<std::vector<SeatBalance>>::success(std::move(balances)));
}

void InMemoryAccountLink::readLevelProgress(const std::string& userId, Completion<std::vector<LevelArrive>> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::ReadLevels))
        return lock.unlock(), done(LinkResult<std::vector<LevelArrive>>::failure("injected failure"));
    std::vector<LevelArrive> levels;
    auto account = accounts_.find(userId);
    if (account != accounts_.end())
        for (const auto& [id, level] : account->second.levels)
            levels.push_back(level);
    lock.unlock();
    done(LinkResult<std::vector<LevelArrive>>::success(std::move(levels)));
}

void InMemoryAccountLink::collectLevel(const std::string& userId, const std::string& levelId,
                                       Completion<LevelArrive> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Collect))
        return lock.unlock(), done(LinkResult<LevelArrive>::failure("injected failure"));
    auto account = accounts_.find(userId);
    if (account == accounts_.end())
        return lock.unlock(), done(LinkResult<LevelArrive>::failure("no account \"" + userId + "\""));
    auto level = account->second.levels.find(levelId);
    if (level == account->second.levels.end())
        return lock.unlock(), done(LinkResult<LevelArrive>::failure("no level \"" + levelId + "\" to collect"));
    LevelArrive collected = level->second;
    std::int64_t bonus = 0;
    for (char c : collected.LevelBonus.text()) {
        // "2500" builds up as 2, 25, 250, 2500. One character that is not a digit, or a number too
        // big, makes the whole bonus 0. The limit leaves room for the multiplication by 10 plus a
        // 9, so the sum cannot overflow.
        if (c < '0' || c > '9' || bonus > (INT64_MAX - 9) / 10) {
            bonus = 0;
            break;
        }
        bonus = bonus * 10 + (c - '0');
    }
    // The bonus is new money: the house gives it, so the ledger stays whole.
    account->second.chips += bonus;
    house_ -= bonus;
    account->second.collected.insert(levelId);
    // Erasing the level is what stops a second payout: the next call for it finds no such level
    // and fails.
    account->second.levels.erase(level);
    lock.unlock();
    done(LinkResult<LevelArrive>::success(std::move(collected)));
}

void InMemoryAccountLink::readRanking(const std::string& tableId, Completion<std::vector<RankingModel>> done)
{
    (void)tableId;
    std::unique_lock lock(mutex_);
    if (failing(Call::Ranking))
        return lock.unlock(), done(LinkResult<std::vector<RankingModel>>::failure("injected failure"));
    std::vector<std::pair<std::int64_t, std::string>> byChips;
    for (const auto& [id, account] : accounts_)
        byChips.emplace_back(account.chips, id);
    // Most chips first; equal chips are ordered by user id, so the order does not vary between
    // runs. Players with equal chips still get different ranks.
    std::sort(byChips.begin(), byChips.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<RankingModel> ranking;
    for (std::size_t i = 0; i < byChips.size() && i < 10; ++i) {
        const Account& account = accounts_.at(byChips[i].second);
        RankingModel line;
        line.Rank = std::to_string(i + 1);
        line.UserId = byChips[i].second;
        line.NickName = account.name;
        line.Level = "1";
        line.Accumulated = std::to_string(account.chips);
        line.WinRate = "0";
        line.ProfilePic = "1";
        ranking.push_back(std::move(line));
    }
    lock.unlock();
    done(LinkResult<std::vector<RankingModel>>::success(std::move(ranking)));
}

void InMemoryAccountLink::seatTaken(const SeatReport& seat, Completion<Done> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Seat))
        return lock.unlock(), done(LinkResult<Done>::failure("injected failure"));
    // One seat per user: a later report replaces the earlier one, even when it comes from another
    // room.
    seats_[seat.userId] = seat;
    lock.unlock();
    done(LinkResult<Done>::success({}));
}

void InMemoryAccountLink::seatLeft(const SeatReport& seat, Completion<Done> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Seat))
        return lock.unlock(), done(LinkResult<Done>::failure("injected failure"));
    auto it = seats_.find(seat.userId);
    // Only a leave from the room on record removes the seat. If the user has since sat down in
    // room B, a late leave from room A changes nothing and still succeeds.
    if (it != seats_.end() && it->second.roomName == seat.roomName)
        seats_.erase(it);
    lock.unlock();
    done(LinkResult<Done>::success({}));
}

void InMemoryAccountLink::recordShoe(const ShoeRecord& shoe, Completion<Done> done)
{
    std::unique_lock lock(mutex_);
    if (failing(Call::Shoe))
        return lock.unlock(), done(LinkResult<Done>::failure("injected failure"));
    // Stored by shoe id, so a repeated record overwrites the first and does not add a second.
    shoes_[shoe.shoeId] = shoe;
    lock.unlock();
    done(LinkResult<Done>::success({}));
}

} // namespace punto::table
