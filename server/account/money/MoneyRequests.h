#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

enum class MoneyKind { Deposit, Withdrawal };
enum class RequestState { Pending, Approved, Rejected };

// What a player files: the amount and the bank details, as checked by MoneyRequestForm.
struct BankDetails {
    std::string holder;
    std::string bankName;
    std::string accountNo;
    std::string mobile;
};

struct MoneyRequest {
    std::int64_t id = 0;
    std::string userId;
    MoneyKind kind = MoneyKind::Deposit;
    std::int64_t amount = 0;
    BankDetails bank;
    RequestState state = RequestState::Pending;
    std::string note;
    std::string createdAt; // ISO text
};

// The money_requests rows, inside the caller's transaction. The chips a request moves are the
// caller's business (ChipLedger); this only keeps the requests and their answers.
class MoneyRequests {
public:
    MoneyRequests(SqlSession& session, const Clock& clock) : session_(session), clock_(clock) { }

    // Files a pending request; answers its id.
    std::int64_t file(const std::string& userId, MoneyKind kind, std::int64_t amount, const BankDetails& bank);
    std::optional<MoneyRequest> find(std::int64_t id);
    // Pending requests, oldest first: the order an operator answers them in.
    std::vector<MoneyRequest> pending();
    // A player's requests, newest first.
    std::vector<MoneyRequest> of(const std::string& userId);
    // Answers a pending request; false when it is not pending (answered already, or none).
    bool answer(std::int64_t id, RequestState state, const std::string& note);

private:
    SqlSession& session_;
    const Clock& clock_;
};

std::string_view moneyKindName(MoneyKind kind);         // "deposit", "withdrawal"
std::string_view requestStateName(RequestState state);  // "pending", "approved", "rejected"

} // namespace punto::account
