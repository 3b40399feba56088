// The input checks of the sign-in screens, as a table of cases: each case names the form, the
// texts typed and the phrase of the first rule that should fail (none: the form is sent).
#include "client/foundation/PhraseKeys.h"
#include "client/screens/signin/SignInRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using punto::PhraseKeys;
using punto::SignInRules;

// An empty optional is the rules' answer when no check fails, so a row expecting Sent passes only
// if the call returns no phrase at all.
constexpr std::optional<std::string_view> Sent = std::nullopt;

// The count must be zero or more: the cast would turn a negative one into an enormous length.
std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// The phrase is a view that owns no text, so whatever it points at must outlive the case.
struct LoginCase {
    const char* what;
    std::string userName;
    std::string password;
    std::optional<std::string_view> phrase;
};

// Both limits are pinned from each side, after trimming: a name of 4 to 30 characters, then a
// password of 5 to 30. "  ann  " is seven characters as typed but three once trimmed, so it is
// refused.
TEST(SignInRulesTest, loginChecksTheNameThenThePassword)
{
    // The seventeen-character row matters because registration stops at sixteen: signing in must
    // not borrow that stricter limit.
    const LoginCase cases[] = {
        { "shortest name and password", "anna", "12345", Sent },
        { "longest name and password", repeat('n', 30), repeat('p', 30), Sent },
        { "three letters with spaces around", "  ann  ", "12345", PhraseKeys::UserNameVarify },
        { "name of 31", repeat('n', 31), "12345", PhraseKeys::UserNameVarify },
        { "empty name", "", "", PhraseKeys::UserNameVarify },
        { "both wrong: the name is reported", "ab", "1", PhraseKeys::UserNameVarify },
        { "four-character password", "anna", "1234", PhraseKeys::PasswordVarify },
        { "password of spaces only", "anna", "        ", PhraseKeys::PasswordVarify },
        { "seventeen-character password signs in", "anna", repeat('p', 17), Sent },
        { "password of 31", "anna", repeat('p', 31), PhraseKeys::PasswordVarify },
        { "tab and newline trimmed", "\tanna\n", "\t12345\r\n", Sent },
        // Counted in characters, not bytes: four Korean letters are twelve bytes.
        { "four Korean letters", "\uD64D\uAE38\uB3D9\uC774", "12345", Sent },
        { "three Korean letters", "\uD64D\uAE38\uB3D9", "12345", PhraseKeys::UserNameVarify },
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's text
    // names the one that failed.
    for (const auto& c : cases)
        EXPECT_EQ(SignInRules::login(c.userName, c.password), c.phrase) << c.what;
}

// The defaults make up a form that passes, so a row changes just the fields its rule is about.
// Designated initializers must follow the order of declaration, so moving a field here means
// reordering the rows.
struct RegistrationCase {
    const char* what;
    std::string id = "anna";
    std::string userName = "Anna K";
    std::string mobile = "0101234567";
    std::string password = "secret";
    std::string rePassword = "secret";
    std::optional<std::string_view> phrase = Sent;
};

// The order is id, nickname, mobile, password, repeat, and the first failure wins. The rows accept
// an id of 16, a nickname of 30, a mobile of 10 or more and a password of 16, and refuse one
// character beyond each limit. The repeat is compared after trimming both texts, but with case
// respected.
TEST(SignInRulesTest, registrationChecksItsFiveRulesInOrder)
{
    const RegistrationCase cases[] = {
        { .what = "a complete form" },
        { .what = "longest id", .id = repeat('i', 16) },
        { .what = "id of 17", .id = repeat('i', 17), .phrase = PhraseKeys::UserNameVarify },
        { .what = "id of 3 in spaces", .id = " ann ", .phrase = PhraseKeys::UserNameVarify },
        { .what = "everything wrong: the id is reported", .id = "", .userName = "", .mobile = "", .password = "",
            .rePassword = "x", .phrase = PhraseKeys::UserNameVarify },
        { .what = "nickname of 3", .userName = "Ann", .phrase = PhraseKeys::NickNameVarify },
        { .what = "nickname of 30", .userName = repeat('u', 30) },
        { .what = "nickname of 31", .userName = repeat('u', 31), .phrase = PhraseKeys::NickNameVarify },
        { .what = "nine-digit mobile", .mobile = "010123456", .phrase = PhraseKeys::MobileVarify },
        { .what = "nine digits with spaces", .mobile = " 010123456 ", .phrase = PhraseKeys::MobileVarify },
        { .what = "long mobile", .mobile = "+82-10-1234-5678" },
        { .what = "four-character password", .password = "1234", .rePassword = "1234", .phrase = PhraseKeys::PasswordVarify },
        { .what = "seventeen-character password", .password = repeat('p', 17), .rePassword = repeat('p', 17),
            .phrase = PhraseKeys::PasswordVarify },
        { .what = "sixteen-character password", .password = repeat('p', 16), .rePassword = repeat('p', 16) },
        { .what = "repeat differs", .rePassword = "secreT", .phrase = PhraseKeys::RePasswordVarify },
        { .what = "repeat empty", .rePassword = "", .phrase = PhraseKeys::RePasswordVarify },
        { .what = "repeat differs by trailing spaces only", .rePassword = "secret   " },
        { .what = "password and repeat both padded", .password = " secret", .rePassword = "secret\t" },
    };
    for (const auto& c : cases) {
        // The fields are filled by position and are all texts, so two swapped ones would still
        // compile.
        SignInRules::Registration form { c.id, c.userName, c.mobile, c.password, c.rePassword };
        EXPECT_EQ(SignInRules::registration(form), c.phrase) << c.what;
    }
}

// Unlike registration, which takes a longer mobile, recovery refuses eleven characters as well as
// nine.
TEST(SignInRulesTest, recoveryWantsExactlyTenCharacters)
{
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        { "0101234567", Sent },
        { " 0101234567 ", Sent },
        { "010123456", PhraseKeys::MobileVarify },
        { "01012345678", PhraseKeys::MobileVarify },
        { "", PhraseKeys::MobileVarify },
        // Only the length is the client's to check; the service judges the characters.
        { "010-123-45", Sent },
    };
    // The quotes in the message make the padded and the empty numbers visible.
    for (const auto& [number, phrase] : cases)
        EXPECT_EQ(SignInRules::recovery(number), phrase) << '"' << number << '"';
}

TEST(SignInRulesTest, trimmingRemovesOnlyTheOuterWhiteSpace)
{
    EXPECT_EQ(SignInRules::trimmed("  a b \t"), "a b");
    EXPECT_EQ(SignInRules::trimmed(" \n\r\t\f\v"), "");
    // Two Korean letters take six bytes in UTF-8, so a count of bytes would give 6 here.
    EXPECT_EQ(SignInRules::trimmedLength(" \uD64D\uAE38 "), 2u);
}

} // namespace
