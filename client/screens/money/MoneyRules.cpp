/*
 * Checks a bank form field by field and returns the phrase key of the first check that fails, or
 * none. A withdrawal passes all deposit checks first and then those on the mobile number.
 */
#include "client/screens/money/MoneyRules.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/signin/SignInRules.h"
#include "engine/ui/Utf8.h"

namespace punto {

namespace {

// Text of nothing but white space counts as not filled in.
bool blank(std::string_view text)
{
    return SignInRules::trimmed(text).empty();
}

} // namespace

std::optional<std::string_view> MoneyRules::deposit(const BankForm& form)
{
    if (blank(form.amount))
        return PhraseKeys::AmountEmpty;
    if (blank(form.accountHolderName))
        return PhraseKeys::AcHolderEmpty;
    if (blank(form.bankName))
        return PhraseKeys::BankNameEmpty;
    if (blank(form.account))
        return PhraseKeys::AccountNoEmpty;
    const std::size_t accountLength = engine::Utf8::length(form.account);
    // Both ends are allowed: lengths 7 and 20 pass, 6 and 21 fail.
    if (accountLength < 7 || accountLength > 20)
        return PhraseKeys::AccountNoLength;
    return std::nullopt;
}

std::optional<std::string_view> MoneyRules::withdrawal(const BankForm& form)
{
    if (auto failed = deposit(form))
        return failed;
    if (blank(form.mobile))
        return PhraseKeys::EnterMobileNo;
    // White space around the number is not counted, so ten digits with a space on each side have
    // length 10 and pass. Only the length is tested, not which characters it holds.
    const std::size_t mobileLength = SignInRules::trimmedLength(form.mobile);
    if (mobileLength < 10 || mobileLength > 11)
        return PhraseKeys::MobileVarify;
    return std::nullopt;
}

} // namespace punto
