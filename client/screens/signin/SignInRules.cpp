/*
 * Checks sign-in input by length and, for a new account, that the two passwords match. Each check
 * tests its fields in a fixed order and stops at the first failure, so the caller gets one phrase
 * key to show.
 */
#include "client/screens/signin/SignInRules.h"

#include "client/foundation/PhraseKeys.h"
#include "engine/ui/Utf8.h"

namespace punto {

namespace {

// Matches six ASCII characters only. The bytes of a multi-byte UTF-8 character are all 0x80 or
// above, so trimming cannot cut one in half.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Both limits are allowed values: with 4 and 30, " bob " counts 3 and fails, while "anna" counts 4
// and passes.
bool lengthWithin(std::string_view text, std::size_t low, std::size_t high)
{
    std::size_t length = SignInRules::trimmedLength(text);
    return length >= low && length <= high;
}

} // namespace

// Returns a view into the caller's text, valid only as long as that text; nothing but white space
// gives an empty view.
std::string_view SignInRules::trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t SignInRules::trimmedLength(std::string_view text)
{
    return engine::Utf8::length(trimmed(text));
}

std::optional<std::string_view> SignInRules::login(std::string_view userName, std::string_view password)
{
    if (!lengthWithin(userName, 4, 30))
        return PhraseKeys::UserNameVarify;
    if (!lengthWithin(password, 5, 30))
        return PhraseKeys::PasswordVarify;
    return std::nullopt;
}

std::optional<std::string_view> SignInRules::registration(const Registration& form)
{
    if (!lengthWithin(form.id, 4, 16))
        return PhraseKeys::UserNameVarify;
    if (!lengthWithin(form.userName, 4, 30))
        return PhraseKeys::NickNameVarify;
    // Only a lower limit here, so eleven characters pass although recovery would refuse them.
    if (trimmedLength(form.mobile) < 10)
        return PhraseKeys::MobileVarify;
    if (!lengthWithin(form.password, 5, 16))
        return PhraseKeys::PasswordVarify;
    if (trimmed(form.password) != trimmed(form.rePassword))
        return PhraseKeys::RePasswordVarify;
    return std::nullopt;
}

std::optional<std::string_view> SignInRules::recovery(std::string_view mobileNo)
{
    if (trimmedLength(mobileNo) != 10)
        return PhraseKeys::MobileVarify;
    return std::nullopt;
}

} // namespace punto
