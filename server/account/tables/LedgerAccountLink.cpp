/*
 * Answers the table server's account calls from the service's own database. Each call hands a
 * lambda to run, which executes it in one transaction, turns its value or exception into a
 * LinkResult and completes the caller. The lambdas build short-lived helpers on the session, such
 * as TableChips, LevelBook and TableDirectory, so what these write commits or rolls back together.
 * TableCallRefused marks an expected refusal: its text goes to the caller without a log line,
 * while other standard exceptions are also logged as errors.
 */
#include "server/account/tables/LedgerAccountLink.h"

#include "server/account/core/ChipLedger.h"
#include "server/account/core/PlayerStats.h"
#include "server/account/tables/LevelBook.h"
#include "server/account/tables/PlayerRanking.h"
#include "server/account/tables/TableChips.h"
#include "server/account/tables/TableDirectory.h"
#include "server/account/tables/TableRecords.h"

#include <spdlog/spdlog.h>

namespace punto::account {

namespace {

constexpr int TableRankingLength = 10;

std::string noAccount(const std::string& userId)
{
    return "no account \"" + userId + "\"";
}

// Turns a missing account into a refusal, so the calling lambdas can use the stats without a check
// of their own.
PlayerStats statsOf(SqlSession& session, const std::string& userId)
{
    std::optional<PlayerStats> stats = readPlayerStats(session, userId);
    if (!stats)
        throw TableCallRefused(noAccount(userId));
    return std::move(*stats);
}

// Accepts the same report more than once. A commitment followed later by its reveal gives an
// INSERT and then an UPDATE; a first report that carries both does the two in one transaction.
void keepShoe(SqlSession& session, const Clock& clock, const table::ShoeRecord& shoe)
{
    if (shoe.shoeId.empty() || shoe.commitment.empty())
        throw TableCallRefused("a shoe needs its id and commitment");
    std::string now = isoTime(clock.now());
    SqlStatement& known = session.prepare("SELECT commitment, reveal FROM shoes WHERE shoe_id = ?");
    known.bind(1, shoe.shoeId);
    if (!known.step()) {
        session.prepare("INSERT INTO shoes (shoe_id, table_id, commitment, recorded_at) VALUES (?, ?, ?, ?)")
            .bind(1, shoe.shoeId)
            .bind(2, shoe.tableId)
            .bind(3, shoe.commitment)
            .bind(4, now)
            .run();
    } else {
        // What was published stays as published: a shoe's commitment, and its reveal once
        // given, are never replaced.
        std::string commitment = known.text(0);
        // A NULL reveal reads as an empty string, so empty means not revealed yet.
        std::string reveal = known.text(1);
        if (commitment != shoe.commitment)
            throw TableCallRefused("shoe \"" + shoe.shoeId + "\" was recorded with another commitment");
        // With "a" stored, a report of "a" or of no reveal passes, and "b" is refused.
        if (!reveal.empty() && !shoe.reveal.empty() && reveal != shoe.reveal)
            throw TableCallRefused("shoe \"" + shoe.shoeId + "\" was revealed already");
        // Returning here keeps the first revealed_at when a report is repeated.
        if (!reveal.empty())
            return;
    }
    if (!shoe.reveal.empty())
        session.prepare("UPDATE shoes SET reveal = ?, revealed_at = ? WHERE shoe_id = ?")
            .bind(1, shoe.reveal)
            .bind(2, now)
            .bind(3, shoe.shoeId)
            .run();
}

} // namespace

// T is the type the completion expects, and the work's return value must convert to it. The
// lambdas capture the call's arguments by reference, which holds because the work has finished
// before run returns. The name in call is used only for the log.
template<typename T, typename Work>
void LedgerAccountLink::run(const char* call, const table::Completion<T>& done, Work&& work)
{
    // A starting value that outlives the try; success and both handlers overwrite it.
    table::LinkResult<T> result = table::LinkResult<T>::failure("no answer");
    try {
        // transaction returns only after COMMIT, so success is not reported for work that was not
        // stored. A COMMIT that fails ends in a handler below.
        result = table::LinkResult<T>::success(context_.database.transaction(work));
    } catch (const TableCallRefused& refused) {
        result = table::LinkResult<T>::failure(refused.what());
    } catch (const std::exception& error) {
        spdlog::error("account service: the table call {} failed: {}", call, error.what());
        result = table::LinkResult<T>::failure(std::string("the accounts failed: ") + error.what());
    }
    // Outside the try: a completion that throws is the caller's fault, not a failed call, and
    // must not be completed a second time.
    done(std::move(result));
}

// An unknown table id completes as a refusal that names it, not as an empty record.
void LedgerAccountLink::readTable(const std::string& tableId, table::Completion<table::TableRecord> done)
{
    run("readTable", done, [&](SqlSession& session) {
        std::optional<StoredTable> table = TableDirectory(session).find(tableId);
        if (!table)
            throw TableCallRefused("no table \"" + tableId + "\"");
        return tableRecordOf(*table);
    });
}

void LedgerAccountLink::readProfile(const std::string& userId, table::Completion<table::SeatProfile> done)
{
    run("readProfile", done, [&](SqlSession& session) {
        PlayerStats stats = statsOf(session, userId);
        // The braces fill the profile by position, so this order must follow the declaration of
        // SeatProfile.
        return table::SeatProfile {stats.userId, stats.nickName, stats.picture, stats.chips};
    });
}

void LedgerAccountLink::readPlayerProfile(const std::string& userId, table::Completion<ProfileTablePlayer> done)
{
    run("readPlayerProfile", done, [&](SqlSession& session) { return tableProfileOf(statsOf(session, userId)); });
}

// The number TableChips returns is passed on unchanged, once the transaction has committed.
void LedgerAccountLink::reserveBet(const table::BetReservation& bet, table::Completion<std::int64_t> done)
{
    run("reserveBet", done, [&](SqlSession& session) { return TableChips(session, context_.clock).reserve(bet); });
}

void LedgerAccountLink::releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                                    table::Completion<std::int64_t> done)
{
    run("releaseBets", done, [&](SqlSession& session) { return TableChips(session, context_.clock).release(userId, betIds); });
}

void LedgerAccountLink::settleHand(const table::HandSettlement& hand, table::Completion<std::vector<table::SeatBalance>> done)
{
    run("settleHand", done, [&](SqlSession& session) { return TableChips(session, context_.clock).settle(hand); });
}

// Lists the levels that LevelBook::advance recorded and collect has not yet marked. It writes
// nothing; collecting is a separate call.
void LedgerAccountLink::readLevelProgress(const std::string& userId, table::Completion<std::vector<LevelArrive>> done)
{
    run("readLevelProgress", done,
        [&](SqlSession& session) { return LevelBook(session, context_.clock).uncollected(userId); });
}

void LedgerAccountLink::collectLevel(const std::string& userId, const std::string& levelId, table::Completion<LevelArrive> done)
{
    run("collectLevel", done, [&](SqlSession& session) {
        CollectedLevel collected = LevelBook(session, context_.clock).collect(userId, levelId);
        // collect answers with an outcome, and two of them become refusals here. A retry after a
        // successful collection therefore completes as a failure with its own text, not with a
        // second bonus.
        if (collected.outcome == LevelCollection::NoSuchLevel)
            throw TableCallRefused("no level \"" + levelId + "\" to collect");
        if (collected.outcome == LevelCollection::AlreadyCollected)
            throw TableCallRefused("level \"" + levelId + "\" was collected already");
        return collected.level;
    });
}

void LedgerAccountLink::readRanking(const std::string& tableId, table::Completion<std::vector<RankingModel>> done)
{
    (void)tableId; // one ranking for every table
    run("readRanking", done, [&](SqlSession& session) { return rankingLines(session, TableRankingLength); });
}

void LedgerAccountLink::seatTaken(const table::SeatReport& seat, table::Completion<table::Done> done)
{
    run("seatTaken", done, [&](SqlSession& session) {
        // The balance is read only to learn whether the account exists; its amount is not used.
        if (!ChipLedger(session, context_.clock).balance(seat.userId))
            throw TableCallRefused(noAccount(seat.userId));
        if (!TableDirectory(session).find(seat.tableId))
            throw TableCallRefused("no table \"" + seat.tableId + "\"");
        // One current seat per player: the newest report wins.
        session.prepare("DELETE FROM seats WHERE user_id = ?").bind(1, seat.userId).run();
        // The delete and this insert share one transaction, so if the insert fails the player's
        // former seat is kept.
        session.prepare("INSERT INTO seats (user_id, table_id, room_name, seat, taken_at) VALUES (?, ?, ?, ?, ?)")
            .bind(1, seat.userId)
            .bind(2, seat.tableId)
            .bind(3, seat.roomName)
            .bind(4, seat.seat)
            .bind(5, isoTime(context_.clock.now()))
            .run();
        // run needs a value to complete with, so a call with nothing to report returns Done.
        return table::Done {};
    });
}

// Matches on user and room together. If a player moved from room A to room B, his row names B, and
// a late report for A deletes nothing.
void LedgerAccountLink::seatLeft(const table::SeatReport& seat, table::Completion<table::Done> done)
{
    run("seatLeft", done, [&](SqlSession& session) {
        // A late report from a room the player has left already must not take his new seat.
        session.prepare("DELETE FROM seats WHERE user_id = ? AND room_name = ?").bind(1, seat.userId).bind(2, seat.roomName).run();
        // The number of deleted rows is not looked at, so a repeated or late report succeeds too.
        return table::Done {};
    });
}

// A conflict found by keepShoe completes as a failure with its text, and the stored shoe stays as
// it was.
void LedgerAccountLink::recordShoe(const table::ShoeRecord& shoe, table::Completion<table::Done> done)
{
    run("recordShoe", done, [&](SqlSession& session) {
        keepShoe(session, context_.clock, shoe);
        return table::Done {};
    });
}

} // namespace punto::account
