#pragma once

#include "server/account/money/MoneyRequests.h"
#include "server/account/rpc/RequestBody.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// A deposit or withdrawal request as the dialog sends it (a WithdrawlRequestModel), read and
// checked with the client's own rules, in the client's order, so that a player sees the same
// first complaint whichever side finds it.
struct MoneyRequestForm {
    // The call's data read as this body (its keys only).
    static RequestBody body(const nlohmann::json& data);

    std::int64_t amount = 0;
    BankDetails bank; // trimmed, as the operator reads them
    // Withdrawal only, as typed. Never written to a log or an answer.
    std::optional<std::string> password;

    // Throws a Refusal naming the first rule the body breaks.
    static MoneyRequestForm read(const RequestBody& body, MoneyKind kind);
};

} // namespace punto::account
