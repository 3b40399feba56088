// The checks the profile dialog runs before an update, in their order.
#include "client/foundation/PhraseKeys.h"
#include "client/screens/profile/ProfileRules.h"

#include <gtest/gtest.h>

#include <string>

namespace punto {
namespace {

// Repeats the whole string `one`, not a single char, so a multi-byte UTF-8 character can be
// repeated intact: 31 copies of a three-byte syllable give 93 bytes but 31 characters. A count of
// zero gives an empty string.
std::string chars(std::size_t count, const std::string& one = "a")
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += one;
    return out;
}

// Length limits are tested from both sides: nicknames of 4 and 30 pass while 3 and 31 fail, and
// accounts of 7 and 20 pass while 6 and 21 fail. Rows with several bad fields pin which phrase
// wins.
TEST(ProfileRulesTest, theFirstFailingRuleGivesItsPhrase)
{
    // These four values pass together, so a row that replaces one of them can fail only through
    // that field. The nickname and the account sit exactly on their lower limits, 4 and 7
    // characters.
    const std::string nick = "nick";
    const std::string holder = "Ann Lee";
    const std::string bank = "First Bank";
    const std::string account = "1234567";
    // Rows fill the members by position, and the four fields are all strings, so a swapped pair
    // would still compile.
    struct Case {
        const char* what;
        std::string nickName, holderName, bankName, accountNo;
        // Empty means that no rule fails; otherwise this is the phrase's key, not its translated
        // text.
        std::optional<std::string_view> expected;
    } cases[] = {
        { "all filled", nick, holder, bank, account, std::nullopt },
        { "nickname of 4", chars(4), holder, bank, account, std::nullopt },
        { "nickname of 30", chars(30), holder, bank, account, std::nullopt },
        { "nickname of 3", chars(3), holder, bank, account, PhraseKeys::NickNameVarify },
        { "nickname of 31", chars(31), holder, bank, account, PhraseKeys::NickNameVarify },
        { "empty nickname", "", holder, bank, account, PhraseKeys::NickNameVarify },
        // Characters are counted, not bytes: four Korean syllables are twelve bytes.
        { "nickname of 4 Korean", chars(4, "\xEA\xB0\x80"), holder, bank, account, std::nullopt },
        { "nickname of 31 Korean", chars(31, "\xEA\xB0\x80"), holder, bank, account, PhraseKeys::NickNameVarify },
        // The nickname is counted as typed: spaces around it count.
        { "nickname of 2 and 2 spaces", " ab ", holder, bank, account, std::nullopt },
        { "nickname of 29 and 2 spaces", " " + chars(29) + " ", holder, bank, account, PhraseKeys::NickNameVarify },
        { "holder of spaces", nick, "   ", bank, account, PhraseKeys::AcHolderEmpty },
        { "empty holder", nick, "", bank, account, PhraseKeys::AcHolderEmpty },
        { "bank of a tab", nick, holder, "\t", account, PhraseKeys::BankNameEmpty },
        { "account of spaces", nick, holder, bank, "        ", PhraseKeys::AccountNoEmpty },
        { "empty account", nick, holder, bank, "", PhraseKeys::AccountNoEmpty },
        { "account of 7", nick, holder, bank, chars(7, "1"), std::nullopt },
        { "account of 20", nick, holder, bank, chars(20, "1"), std::nullopt },
        { "account of 6", nick, holder, bank, chars(6, "1"), PhraseKeys::AccountNoLength },
        { "account of 21", nick, holder, bank, chars(21, "1"), PhraseKeys::AccountNoLength },
        // As typed: five digits with two spaces make seven characters.
        { "account of 5 and 2 spaces", nick, holder, bank, " 12345 ", std::nullopt },
        // The order: the nickname first, then holder, bank and account.
        { "everything wrong", "ab", "", "", "", PhraseKeys::NickNameVarify },
        { "holder and bank empty", nick, "", "", account, PhraseKeys::AcHolderEmpty },
        { "bank empty and account short", nick, holder, "", "12", PhraseKeys::BankNameEmpty },
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace tells which row failed.
        SCOPED_TRACE(c.what);
        // A non-fatal check, so the remaining rows still run after a mismatch.
        EXPECT_EQ(ProfileRules::update({ c.nickName, c.holderName, c.bankName, c.accountNo }), c.expected);
    }
}

} // namespace
} // namespace punto
