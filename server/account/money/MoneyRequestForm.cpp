/*
 * Turns the body of a deposit or withdrawal call into a checked form, or throws a Refusal at the
 * first broken rule. The checks run from the amount through holder, bank and account number to the
 * mobile and password, and that order decides which complaint a player sees. The last two are
 * checked for withdrawals only.
 */
#include "server/account/money/MoneyRequestForm.h"

#include "server/account/core/MessageIds.h"
#include "server/account/rpc/InputRules.h"
#include "server/account/rpc/RpcAnswer.h"

namespace punto::account {

namespace {

// White space alone counts as empty, and the text comes back trimmed.
std::string nonEmpty(const RequestBody& body, std::string_view key, std::string_view refusal)
{
    std::string text = rules::trimmed(body.textOrEmpty(key));
    if (text.empty())
        throw Refusal(refusal, "\"" + std::string(key) + "\" is empty");
    return text;
}

} // namespace

RequestBody MoneyRequestForm::body(const nlohmann::json& data)
{
    return RequestBody(data, {"Amount", "UserId", "AccountHolderName", "BankName", "Account", "Mobile", "WithdrawlPassword"});
}

MoneyRequestForm MoneyRequestForm::read(const RequestBody& body, MoneyKind kind)
{
    MoneyRequestForm form;
    std::optional<std::int64_t> amount = rules::chipAmount(body.textOrEmpty("Amount"));
    if (!amount)
        throw Refusal(message::AmountRule, "the amount is not a positive whole number of chips");
    form.amount = *amount;
    form.bank.holder = nonEmpty(body, "AccountHolderName", message::AccountHolderEmpty);
    form.bank.bankName = nonEmpty(body, "BankName", message::BankNameEmpty);
    // Kept untrimmed beside the trimmed copy that is stored, because the two checks below look at
    // different texts: emptiness at the trimmed one, length at this one.
    std::string account = body.textOrEmpty("Account");
    form.bank.accountNo = nonEmpty(body, "Account", message::AccountNoEmpty);
    // The length counts the number as typed, white space included, like the dialog does.
    if (!rules::accountNumberLength(account))
        throw Refusal(message::AccountNoLength, "the account number has the wrong length");
    // Stored for a deposit as well, but there it may be empty or of any length.
    form.bank.mobile = rules::trimmed(body.textOrEmpty("Mobile"));
    if (kind == MoneyKind::Withdrawal) {
        if (!rules::withdrawalMobile(form.bank.mobile))
            throw Refusal(message::MobileRule, "the mobile number has the wrong length");
        // Not trimmed, since spaces may belong to a password. Whether it is there and right is
        // left to the withdrawal call.
        form.password = body.text("WithdrawlPassword");
    }
    return form;
}

} // namespace punto::account
