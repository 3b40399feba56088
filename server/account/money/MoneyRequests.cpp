/*
 * Keeps deposit and withdrawal requests as rows of money_requests and turns the rows back into
 * MoneyRequest values. Kinds and states are stored as words, and the same two naming functions
 * serve writing, filtering and reading, so changing a word would orphan the rows already stored. A
 * request is filed once and answered at most once, because the answering update matches pending
 * rows only. The reads share one column list and one row reader.
 */
#include "server/account/money/MoneyRequests.h"

namespace punto::account {

namespace {

// The order matters: requestOf() reads these columns by position, from request_id at 0 to
// created_at at 10. A new column belongs at the end, or the indexes there must move with it.
constexpr std::string_view RequestColumns =
    "SELECT request_id, user_id, kind, amount, holder, bank_name, account_no, mobile, state, note, created_at"
    " FROM money_requests";

MoneyRequest requestOf(const SqlStatement& row)
{
    MoneyRequest request;
    request.id = row.integer(0);
    request.userId = row.text(1);
    // A stored word other than "withdrawal" reads as a deposit.
    request.kind = row.text(2) == moneyKindName(MoneyKind::Withdrawal) ? MoneyKind::Withdrawal : MoneyKind::Deposit;
    request.amount = row.integer(3);
    request.bank = {row.text(4), row.text(5), row.text(6), row.text(7)};
    std::string state = row.text(8);
    // Likewise, a word that is neither answer reads as Pending.
    request.state = state == requestStateName(RequestState::Approved)   ? RequestState::Approved
                    : state == requestStateName(RequestState::Rejected) ? RequestState::Rejected
                                                                        : RequestState::Pending;
    request.note = row.text(9);
    request.createdAt = row.text(10);
    return request;
}

// Expects a bound statement that has not been stepped yet; no rows give an empty list.
std::vector<MoneyRequest> requestsOf(SqlStatement& select)
{
    std::vector<MoneyRequest> requests;
    while (select.step())
        requests.push_back(requestOf(select));
    return requests;
}

} // namespace

std::string_view moneyKindName(MoneyKind kind)
{
    return kind == MoneyKind::Withdrawal ? "withdrawal" : "deposit";
}

std::string_view requestStateName(RequestState state)
{
    switch (state) {
    case RequestState::Approved: return "approved";
    case RequestState::Rejected: return "rejected";
    case RequestState::Pending: break;
    }
    return "pending";
}

// The insert names no state, so the row takes the table's default, which has to be the word for
// Pending if pending() and answer() are to find it.
std::int64_t MoneyRequests::file(const std::string& userId, MoneyKind kind, std::int64_t amount, const BankDetails& bank)
{
    session_
        .prepare("INSERT INTO money_requests (user_id, kind, amount, holder, bank_name, account_no, mobile, created_at)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, userId)
        .bind(2, moneyKindName(kind))
        .bind(3, amount)
        .bind(4, bank.holder)
        .bind(5, bank.bankName)
        .bind(6, bank.accountNo)
        .bind(7, bank.mobile)
        .bind(8, isoTime(clock_.now()))
        .run();
    // The transaction runs alone, so the newest row of this player is the one just written.
    SqlStatement& newest = session_.prepare("SELECT MAX(request_id) FROM money_requests WHERE user_id = ?");
    newest.bind(1, userId);
    // The step needs no check: an aggregate without GROUP BY gives exactly one row, and the insert
    // above makes sure its MAX is not null.
    newest.step();
    return newest.integer(0);
}

std::optional<MoneyRequest> MoneyRequests::find(std::int64_t id)
{
    SqlStatement& select = session_.prepare(std::string(RequestColumns) + " WHERE request_id = ?");
    select.bind(1, id);
    if (!select.step())
        return std::nullopt;
    return requestOf(select);
}

std::vector<MoneyRequest> MoneyRequests::pending()
{
    SqlStatement& select = session_.prepare(std::string(RequestColumns) + " WHERE state = ? ORDER BY request_id");
    select.bind(1, requestStateName(RequestState::Pending));
    return requestsOf(select);
}

std::vector<MoneyRequest> MoneyRequests::of(const std::string& userId)
{
    // Ids grow as requests are filed, so descending ids put the newest first without comparing
    // times.
    SqlStatement& select = session_.prepare(std::string(RequestColumns) + " WHERE user_id = ? ORDER BY request_id DESC");
    select.bind(1, userId);
    return requestsOf(select);
}

// The state test and the change are one statement, so there is no gap between looking and writing.
// On an answered or unknown id it matches no row, run() gives 0, and the earlier note and
// answered_at stay as they were.
bool MoneyRequests::answer(std::int64_t id, RequestState state, const std::string& note)
{
    return session_
               .prepare("UPDATE money_requests SET state = ?, note = ?, answered_at = ? WHERE request_id = ? AND state = ?")
               .bind(1, requestStateName(state))
               .bind(2, note)
               .bind(3, isoTime(clock_.now()))
               .bind(4, id)
               .bind(5, requestStateName(RequestState::Pending))
               .run()
        == 1;
}

} // namespace punto::account
