/*
 * Holds, gives back and pays out the chips staked at tables, keeping the ledger, the bets rows and
 * the account's play totals in step. A bet is taken by reserve and leaves the open state either
 * through release or through settle, which hands each unpaid seat to settleSeat. The ledger keys
 * "bet:", "bet-release:" and "hand:" name the event behind each entry, which is how a repeated
 * call is recognised. Refusals are thrown as TableCallRefused, so the surrounding transaction has
 * to undo whatever was written before one.
 */
#include "server/account/tables/TableChips.h"

#include "server/account/core/ChipLedger.h"
#include "server/account/tables/LevelBook.h"

#include <algorithm>

namespace punto::account {

namespace {

constexpr const char* NotEnoughChips = "not enough chips";

std::string noAccount(const std::string& userId)
{
    return "no account \"" + userId + "\"";
}

// Shoe "s1", hand 12, seat 3 gives "hand:s1:12:3". The user is not part of the key, so a seat is
// paid once per hand whichever player the call names. Changing this format would make hands
// already paid look unpaid.
std::string handKey(const table::HandSettlement& hand, const table::SeatSettlement& seat)
{
    return "hand:" + hand.shoeId + ":" + std::to_string(hand.hand) + ":" + std::to_string(seat.seat);
}

} // namespace

std::int64_t TableChips::reserve(const table::BetReservation& bet)
{
    if (bet.betId.empty())
        throw TableCallRefused("a bet needs an id");
    ChipLedger ledger(session_, clock_);
    std::optional<std::int64_t> chips = ledger.balance(bet.userId);
    if (!chips)
        throw TableCallRefused(noAccount(bet.userId));

    // This lookup comes before the amount check and the ledger, so a repeat is not refused because
    // the first call already spent the chips. It ignores the bet's state: a repeat arriving after
    // the bet was released or settled also just answers the present balance.
    SqlStatement& known = session_.prepare("SELECT user_id FROM bets WHERE bet_id = ?");
    known.bind(1, bet.betId);
    if (known.step()) {
        if (known.text(0) != bet.userId)
            throw TableCallRefused("bet \"" + bet.betId + "\" is another player's");
        // The same reservation again (its answer was lost): it took its chips the first time.
        return *chips;
    }
    // The amount is negated when posted, so a negative bet would add chips to the account; zero
    // and below stop here.
    if (bet.amount <= 0)
        throw TableCallRefused(NotEnoughChips);

    PostResult posted = ledger.post({bet.userId, EntryKind::BetReserved, -bet.amount, "bet on " + bet.area + " at " + bet.tableId,
                                     "bet:" + bet.betId});
    if (posted.outcome == Posting::NotEnoughChips)
        throw TableCallRefused(NotEnoughChips);
    if (posted.outcome != Posting::Posted)
        throw TableCallRefused("bet \"" + bet.betId + "\" cannot be reserved");
    // The insert leaves the state to the schema, while release and settleSeat pick up only rows in
    // state 'open'.
    session_.prepare("INSERT INTO bets (bet_id, user_id, table_id, area, amount, created_at) VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, bet.betId)
        .bind(2, bet.userId)
        .bind(3, bet.tableId)
        .bind(4, bet.area)
        .bind(5, bet.amount)
        .bind(6, isoTime(clock_.now()))
        .run();
    return posted.balance;
}

std::int64_t TableChips::release(const std::string& userId, const std::vector<std::string>& betIds)
{
    ChipLedger ledger(session_, clock_);
    std::optional<std::int64_t> chips = ledger.balance(userId);
    if (!chips)
        throw TableCallRefused(noAccount(userId));
    for (const std::string& betId : betIds) {
        SqlStatement& held = session_.prepare("SELECT amount FROM bets WHERE bet_id = ? AND user_id = ? AND state = 'open'");
        held.bind(1, betId).bind(2, userId);
        if (!held.step())
            continue; // released, settled, another player's or never made: nothing to give back
        std::int64_t amount = held.integer(0);
        // Each post replaces the balance to answer. If no bet in the list was still held, the
        // balance read at the start is returned.
        chips = ledger.post({userId, EntryKind::BetReleased, amount, "bet cleared", "bet-release:" + betId}).balance;
        session_.prepare("UPDATE bets SET state = 'released' WHERE bet_id = ?").bind(1, betId).run();
    }
    return *chips;
}

std::vector<table::SeatBalance> TableChips::settle(const table::HandSettlement& hand)
{
    if (hand.shoeId.empty())
        throw TableCallRefused("a hand needs its shoe's id");
    // All seats are checked before the first is paid, so a bad amount in the last seat is found
    // while nothing has been written.
    for (const table::SeatSettlement& seat : hand.seats)
        if (seat.staked < 0 || seat.returned < 0)
            throw TableCallRefused("seat " + std::to_string(seat.seat) + " of hand " + std::to_string(hand.hand)
                                   + " has a negative amount");

    ChipLedger ledger(session_, clock_);
    std::vector<table::SeatBalance> balances;
    for (const table::SeatSettlement& seat : hand.seats) {
        // A seat of an unknown player (a bot the table did not leave out) has nothing to pay.
        if (!ledger.balance(seat.userId))
            continue;
        std::string key = handKey(hand, seat);
        // A key already in the ledger skips the payment but not the answer, so a repeated
        // settlement still lists the seat with its present chips.
        if (!ledger.posted(key))
            settleSeat(hand, seat, key);
        balances.push_back({seat.userId, *ledger.balance(seat.userId)});
    }
    return balances;
}

// Closes the seat's open bets, posts what the hand returned, records the hand and adds to the
// account's totals. The payment comes from seat.returned, not from the bets rows; those supply
// only the list of areas. The caller must have checked that the key is not posted yet, since any
// outcome but Posted is refused here.
void TableChips::settleSeat(const table::HandSettlement& hand, const table::SeatSettlement& seat, const std::string& key)
{
    std::vector<std::string> areas;
    for (const std::string& betId : seat.betIds) {
        SqlStatement& held = session_.prepare("SELECT area FROM bets WHERE bet_id = ? AND user_id = ? AND state = 'open'");
        held.bind(1, betId).bind(2, seat.userId);
        if (!held.step())
            continue;
        std::string area = held.text(0);
        // Areas are kept once each, in the order first met: bets on X, Y and X again are stored as
        // "X,Y".
        if (std::find(areas.begin(), areas.end(), area) == areas.end())
            areas.push_back(std::move(area));
        session_.prepare("UPDATE bets SET state = 'settled' WHERE bet_id = ?").bind(1, betId).run();
    }
    std::string areaList;
    for (const std::string& area : areas)
        areaList += (areaList.empty() ? "" : ",") + area;

    // Posted even when the hand returned nothing: the entry's key is what marks the seat paid.
    PostResult posted = ChipLedger(session_, clock_)
                            .post({seat.userId, EntryKind::HandSettled, seat.returned,
                                   "hand " + std::to_string(hand.hand) + " of shoe " + hand.shoeId + " at " + hand.tableId, key});
    // The bets above are already marked settled at this point, so the exception must reach the
    // transaction's owner for them to be rolled back.
    if (posted.outcome != Posting::Posted)
        throw TableCallRefused("seat " + std::to_string(seat.seat) + " of hand " + std::to_string(hand.hand) + " cannot be paid");

    session_
        .prepare("INSERT INTO played_hands (shoe_id, hand, seat, user_id, table_id, areas, staked, returned, result, settled_at)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, hand.shoeId)
        .bind(2, hand.hand)
        .bind(3, seat.seat)
        .bind(4, seat.userId)
        .bind(5, hand.tableId)
        .bind(6, areaList)
        .bind(7, seat.staked)
        .bind(8, seat.returned)
        .bind(9, hand.result)
        .bind(10, isoTime(clock_.now()))
        .run();
    // With 500 staked and 950 returned, wagered grows by 500, hands_won by 1 and accumulated by
    // 450. With 500 returned the hand counts as neither won nor lost, and accumulated stays as it
    // was.
    session_
        .prepare("UPDATE accounts SET wagered = wagered + ?, hands_won = hands_won + ?, hands_lost = hands_lost + ?,"
                 " accumulated = accumulated + ? WHERE user_id = ?")
        .bind(1, seat.staked)
        .bind(2, seat.returned > seat.staked ? 1 : 0)
        .bind(3, seat.returned < seat.staked ? 1 : 0)
        .bind(4, seat.returned - seat.staked)
        .bind(5, seat.userId)
        .run();
    // Must follow the update above, because the level is reached by the wagered total that update
    // has just raised.
    LevelBook(session_, clock_).advance(seat.userId);
}

} // namespace punto::account
