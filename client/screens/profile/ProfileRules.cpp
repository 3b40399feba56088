/*
 * Checks the profile form rule by rule and stops at the first failure, so the user gets one
 * message at a time.
 */
#include "client/screens/profile/ProfileRules.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/signin/SignInRules.h"
#include "engine/ui/Utf8.h"

namespace punto {

namespace {

// Both limits are allowed values: a nickname of 4 or 30 characters passes, one of 3 or 31 fails.
bool lengthWithin(std::string_view text, std::size_t low, std::size_t high)
{
    const std::size_t length = engine::Utf8::length(text);
    return length >= low && length <= high;
}

bool blank(std::string_view text) { return SignInRules::trimmed(text).empty(); }

} // namespace

std::optional<std::string_view> ProfileRules::update(const Form& form)
{
    if (!lengthWithin(form.nickName, NickNameMin, NickNameMax))
        return PhraseKeys::NickNameVarify;
    if (blank(form.holderName))
        return PhraseKeys::AcHolderEmpty;
    if (blank(form.bankName))
        return PhraseKeys::BankNameEmpty;
    // Tested before the length, so three spaces give the "empty" phrase, not the length one.
    if (blank(form.accountNo))
        return PhraseKeys::AccountNoEmpty;
    if (!lengthWithin(form.accountNo, AccountNoMin, AccountNoMax))
        return PhraseKeys::AccountNoLength;
    return std::nullopt;
}

} // namespace punto
