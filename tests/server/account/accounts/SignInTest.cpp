// Registration and sign-in through the router: the rules of each, the one account per name,
// the welcome gift, and the two ways in (password, bound device).
#include "server/account/core/ChipLedger.h"
#include "tests/server/account/accounts/AccountsBed.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using testing::AccountsBed;
using testing::deviceBody;
using testing::login;
using testing::newAccount;

// Runs registration and password sign-in, which share "createuserprofile" and are told apart by
// RegistrationType, and the automatic sign-in, which is "getuserprofile" called with no vouched
// user. Where a test passes a signedIn string, bed.call reports in it the user that the call
// signed in, and it stays empty after a refusal. Each test has its own bed, so accounts, bindings
// and clock start fresh.
class SignInTest : public ::testing::Test {
protected:
    std::string messageId(const nlohmann::json& answer) { return testing::messageOf(bed.messages, answer); }

    AccountsBed bed;
};

TEST_F(SignInTest, aRegisteredPlayerSignsInWithTheNameInAnyCase)
{
    std::string signedIn;
    // Both names lose the spaces around them but keep their case, so "Kim.Player" is stored and
    // later found by " kim.PLAYER".
    nlohmann::json body = newAccount("  Kim.Player ", "pass-word1");
    body["NickName"] = "  Kimmy ";
    nlohmann::json created = bed.call("createuserprofile", "", body, &signedIn);
    ASSERT_TRUE(created["Status"].get<bool>()) << created.dump();
    EXPECT_EQ(messageId(created), "registered");
    const nlohmann::json& profile = created["Data"];
    std::string userId = profile["UserId"];
    EXPECT_EQ(signedIn, userId);
    // An id is 'P' and ten digits, 11 characters; the search below starts at index 1 to skip the
    // letter.
    EXPECT_EQ(userId.size(), 11u);
    EXPECT_EQ(userId[0], 'P');
    EXPECT_EQ(userId.find_first_not_of("0123456789", 1), std::string::npos) << userId;
    EXPECT_EQ(profile["UserName"], "Kim.Player");
    EXPECT_EQ(profile["NickName"], "Kimmy");
    EXPECT_EQ(profile["PicUrl"], "1");
    EXPECT_EQ(profile["Chips"], 100000);
    EXPECT_EQ(profile["Level"], 1);
    EXPECT_EQ(profile["UnReadEmails"], 1); // the welcome mail
    EXPECT_EQ(profile["IsUnReadEmail"], true);
    EXPECT_EQ(profile["IsGuestUser"], false);
    EXPECT_EQ(profile["DeviceType"], "Handheld");
    // A device id was sent with the registration, but the answer must not repeat it.
    EXPECT_TRUE(profile["DeviceId"].is_null());
    EXPECT_TRUE(profile["DeviceToken"].is_null());
    EXPECT_EQ(profile["AHName"], "");
    // Ranking and win rate are strings while chips and level are numbers; the JSON comparison
    // tells the two apart, so "1" here would not equal 1.
    EXPECT_EQ(profile["CurrentRanking"], "1");
    EXPECT_EQ(profile["WinRate"], "0");

    // Emptied so that the id checked below can only come from the second call.
    signedIn.clear();
    nlohmann::json again = bed.call("createuserprofile", "", login(" kim.PLAYER", "pass-word1"), &signedIn);
    ASSERT_TRUE(again["Status"].get<bool>()) << again.dump();
    EXPECT_EQ(messageId(again), "signed_in");
    EXPECT_EQ(again["Data"]["UserId"], userId);
    EXPECT_EQ(signedIn, userId);
    // The password is checked as typed: spaces around it are part of it.
    EXPECT_EQ(messageId(bed.call("createuserprofile", "", login("kim.player", " pass-word1"))), "bad_credentials");
}

// One member of an otherwise valid body, replaced by a value at or past a limit. The name in the
// first field becomes part of the test's name, so it must be unique and hold only letters and
// digits.
struct RuleCase {
    const char* what;
    const char* type;
    const char* member;
    std::string value;
    const char* answer; // the message id expected
};

class RegisterRuleTest : public SignInTest, public ::testing::WithParamInterface<RuleCase> { };

// The limits differ between the two: a value past the sign-in rules but not the
// registration rules reaches the password check and fails there.
TEST_P(RegisterRuleTest, refusesWhatTheClientRefuses)
{
    const RuleCase& rule = GetParam();
    // Needed by the sign-in rows. Its password has 16 characters, the longest that registration
    // takes.
    bed.registered("existing", "pass-word-16char");
    bool registering = std::string(rule.type) == "UserId";
    nlohmann::json body = registering ? newAccount("newcomer", "pass-word1") : login("existing", "pass-word-16char");
    // Replaces the member last, so the unknownType row starts as a valid sign-in and then loses
    // its valid RegistrationType.
    body[rule.member] = rule.value;
    nlohmann::json answer = bed.call("createuserprofile", "", body);
    EXPECT_EQ(messageId(answer), rule.answer);
    // No row expects a sign-in to succeed, so "registered" is the only answer with a true Status.
    EXPECT_EQ(answer["Status"].get<bool>(), std::string(rule.answer) == "registered");
}

// New names and passwords may have up to 16 characters, so 17 breaks the rule. At sign-in 17 gets
// as far as the credentials and fails there, and 31 breaks the rule. Names are measured after
// trimming: "  abc  " counts as three. So is a new nickname, which is why "abc " is refused here
// although a profile update measures a nickname as typed.
INSTANTIATE_TEST_SUITE_P(Limits, RegisterRuleTest, ::testing::Values(
    RuleCase{"newNameOf3Trimmed", "UserId", "UserName", "  abc  ", "user_name_rule"},
    RuleCase{"newNameOf16", "UserId", "UserName", "abcdefghijklmnop", "registered"},
    RuleCase{"newNameOf17", "UserId", "UserName", "abcdefghijklmnopq", "user_name_rule"},
    RuleCase{"newNameEmpty", "UserId", "UserName", "", "user_name_rule"},
    RuleCase{"nickOf3", "UserId", "NickName", "abc ", "nick_name_rule"},
    RuleCase{"nickOf31", "UserId", "NickName", std::string(31, 'n'), "nick_name_rule"},
    RuleCase{"nickOf4Korean", "UserId", "NickName", "김민준호", "registered"},
    RuleCase{"mobileOf9", "UserId", "MobileNo", "012345678", "mobile_rule"},
    RuleCase{"mobileOf10", "UserId", "MobileNo", "0123456789", "registered"},
    RuleCase{"newPasswordOf4", "UserId", "Password", "abcd", "password_rule"},
    RuleCase{"newPasswordOf16", "UserId", "Password", std::string(16, 'p'), "registered"},
    RuleCase{"newPasswordOf17", "UserId", "Password", std::string(17, 'p'), "password_rule"},
    RuleCase{"loginNameOf3Trimmed", "Login", "UserName", " abc ", "user_name_rule"},
    RuleCase{"loginNameOf31", "Login", "UserName", std::string(31, 'u'), "user_name_rule"},
    RuleCase{"loginNameOf17", "Login", "UserName", std::string(17, 'u'), "bad_credentials"},
    RuleCase{"loginPasswordOf4", "Login", "Password", "abcd", "password_rule"},
    RuleCase{"loginPasswordOf17", "Login", "Password", std::string(17, 'p'), "bad_credentials"},
    RuleCase{"loginPasswordOf31", "Login", "Password", std::string(31, 'p'), "password_rule"},
    RuleCase{"unknownType", "Login", "RegistrationType", "Facebook", "malformed_request"}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.what); });

TEST_F(SignInTest, aNameIsTakenWhateverItsCase)
{
    std::string first = bed.registered("Player1", "pass-word1");
    nlohmann::json answer = bed.call("createuserprofile", "", newAccount(" pLAYER1", "other-pass"));
    EXPECT_FALSE(answer["Status"].get<bool>());
    EXPECT_EQ(messageId(answer), "name_taken");
    // The first account keeps its password.
    EXPECT_EQ(bed.call("createuserprofile", "", login("player1", "pass-word1"))["Data"]["UserId"], first);
    // The refused registration must not have replaced the stored password with its own.
    EXPECT_EQ(messageId(bed.call("createuserprofile", "", login("player1", "other-pass"))), "bad_credentials");
}

TEST_F(SignInTest, aNewAccountGetsItsWelcomeGiftOnce)
{
    std::string userId = bed.registered("giftee", "pass-word1");
    bed.call("createuserprofile", "", login("giftee", "pass-word1"));
    // Two sign-ins follow the registration, one at once and one an hour later, so a gift tied to
    // signing in would show up as extra rows. The move also sets the registration time apart from
    // the last sign-in, which the expiry below relies on.
    bed.clock.advance(std::chrono::hours(1));
    bed.call("createuserprofile", "", login("giftee", "pass-word1"));
    bed.database->transaction([&](SqlSession& session) {
        ChipLedger ledger(session, bed.clock);
        std::vector<LedgerEntry> entries = ledger.entriesOf(userId);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test, and it needs a
        // lambda that returns nothing.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].kind, EntryKind::StartingChips);
        EXPECT_EQ(entries[0].amount, 100000);
        // The key contains the user id, so each player's starting chips have a key of their own.
        EXPECT_EQ(entries[0].key, "starting-chips:" + userId);
        EXPECT_EQ(ledger.balance(userId), 100000);
        EXPECT_TRUE(ledger.audit().empty());

        SqlStatement& items = session.prepare("SELECT item_name, price, expires_at FROM storage_items WHERE user_id = ?");
        items.bind(1, userId);
        ASSERT_TRUE(items.step());
        EXPECT_EQ(items.text(0), "Welcome chest");
        EXPECT_EQ(items.integer(1), 20000);
        EXPECT_EQ(items.text(2), "2026-03-09T10:00:00Z"); // registered 2026-03-02 10:00, valid 7 days
        // A second step finding no row is what proves there is exactly one item; the mails below
        // are counted the same way.
        EXPECT_FALSE(items.step());

        SqlStatement& mails = session.prepare("SELECT subject, kor_subject FROM mails WHERE user_id = ?");
        mails.bind(1, userId);
        ASSERT_TRUE(mails.step());
        EXPECT_EQ(mails.text(0), "Welcome to Punto!");
        // Only its presence matters, so the Korean wording can change freely.
        EXPECT_FALSE(mails.text(1).empty());
        EXPECT_FALSE(mails.step());
    });
}

TEST_F(SignInTest, aWrongPasswordAndAnUnknownNameGetTheSameAnswer)
{
    bed.registered("known-one", "pass-word1");
    std::string signedIn;
    // Both passwords satisfy the length rules, so both calls get past them and fail on the
    // credentials.
    nlohmann::json wrong = bed.call("createuserprofile", "", login("known-one", "pass-word2"), &signedIn);
    nlohmann::json unknown = bed.call("createuserprofile", "", login("unknown-one", "pass-word1"), &signedIn);
    EXPECT_EQ(messageId(wrong), "bad_credentials");
    // Comparing the whole answers covers every member: a difference in any of them would tell a
    // caller which names exist.
    EXPECT_EQ(wrong, unknown);
    EXPECT_TRUE(signedIn.empty());
}

TEST_F(SignInTest, theAutomaticSignInTakesOnlyTheDeviceBoundLast)
{
    std::string phone = bed.registered("phone-user", "pass-word1", "phone-A");
    // Registered with an empty device id, which leaves the account with nothing bound.
    std::string bare = bed.registered("bare-user", "pass-word1", "");

    struct Case {
        const char* what;
        std::string userId;
        std::string deviceId;
        bool accepted;
    };
    // Calls with no vouched user, which makes "getuserprofile" try the automatic sign-in. A
    // refusal must sign nobody in and carry no data, whatever its cause.
    auto check = [&](const Case& each) {
        std::string signedIn;
        nlohmann::json answer = bed.call("getuserprofile", "", deviceBody(each.userId, each.deviceId), &signedIn);
        EXPECT_EQ(answer["Status"].get<bool>(), each.accepted) << each.what;
        EXPECT_EQ(messageId(answer), each.accepted ? "signed_in" : "other_device") << each.what;
        EXPECT_EQ(signedIn, each.accepted ? each.userId : "") << each.what;
        if (each.accepted) {
            EXPECT_EQ(answer["Data"]["UserId"], each.userId) << each.what;
        } else {
            EXPECT_TRUE(answer["Data"].is_null()) << each.what;
        }
    };
    // The empty id against the account with nothing bound matters most: two empty values are
    // equal, yet must not count as a match. The unknown user has an id of the right shape and gets
    // the same "other_device" answer as a wrong phone, so the answer does not tell which ids
    // exist.
    for (const Case& each : {Case{"bound device", phone, "phone-A", true}, Case{"another device", phone, "phone-B", false},
                             Case{"no device id", phone, "", false}, Case{"nothing bound, empty id", bare, "", false},
                             Case{"nothing bound, some id", bare, "phone-A", false},
                             Case{"unknown user", "P0000000000", "phone-A", false}})
        check(each);

    // A sign-in with the password on another phone moves the binding there.
    bed.call("createuserprofile", "", login("phone-user", "pass-word1", "phone-B"));
    // An account has one bound device at a time, so binding phone-B ends the automatic sign-in on
    // phone-A.
    check({"old device after moving", phone, "phone-A", false});
    check({"new device after moving", phone, "phone-B", true});
    // A sign-in that sends no device leaves the binding as it was.
    bed.call("createuserprofile", "", login("phone-user", "pass-word1", ""));
    check({"binding kept without a device", phone, "phone-B", true});
}

TEST_F(SignInTest, noAnswerCarriesThePasswordOrTheDeviceId)
{
    // Distinctive values, so that finding one in an answer cannot be a coincidence.
    const std::string password = "Sec-ret-9876";
    const std::string device = "DEV-5f2c-71aa";
    std::vector<nlohmann::json> answers;
    answers.push_back(bed.call("createuserprofile", "", newAccount("quiet-one", password, device)));
    std::string userId = answers.back()["Data"]["UserId"];
    answers.push_back(bed.call("createuserprofile", "", login("quiet-one", password, device)));
    // The wrong password begins with the right one, so an answer repeating what was sent would be
    // caught by the same search.
    answers.push_back(bed.call("createuserprofile", "", login("quiet-one", password + "x", device)));
    // The same RPC twice: first as the automatic sign-in, then as a plain read by the vouched
    // player.
    answers.push_back(bed.call("getuserprofile", "", deviceBody(userId, device)));
    answers.push_back(bed.call("getuserprofile", userId, deviceBody(userId, device)));
    answers.push_back(bed.call("getuserdata", userId, deviceBody(userId, device)));
    answers.push_back(bed.call("updateuserprofile", userId,
                               {{"NickName", "quiet nick"}, {"UserId", userId}, {"ProfilePic", "2"},
                                {"AHName", ""}, {"BankName", ""}, {"ACNo", ""}}));
    for (const nlohmann::json& answer : answers) {
        // Keeps the search below meaningful: a call refused for some other reason would carry no
        // profile and pass without testing anything.
        EXPECT_TRUE(answer["Status"].get<bool>() || messageId(answer) == "bad_credentials") << answer.dump();
        std::string text = answer.dump();
        EXPECT_EQ(text.find(password), std::string::npos) << text;
        EXPECT_EQ(text.find(device), std::string::npos) << text;
    }
}

TEST_F(SignInTest, namesThatLookLikeSqlAreKeptAsPlainText)
{
    // Both texts fit the registration limits, 12 characters of 16 for the name and 29 of 30 for
    // the nickname, so they get as far as the database.
    const std::string name = "a' OR '1'='1";
    const std::string nick = "Bob'); DROP TABLE accounts;--";
    nlohmann::json body = newAccount(name, "pass-word1");
    body["NickName"] = nick;
    nlohmann::json created = bed.call("createuserprofile", "", body);
    ASSERT_TRUE(created["Status"].get<bool>()) << created.dump();
    EXPECT_EQ(created["Data"]["UserName"], name);
    EXPECT_EQ(created["Data"]["NickName"], nick);
    // Reading the nickname back in a second call also shows that the accounts table is still
    // there.
    EXPECT_EQ(bed.call("createuserprofile", "", login(name, "pass-word1"))["Data"]["NickName"], nick);
    // Pasted into a query, this name would make its condition true for every row; as plain text it
    // is just an unknown name.
    EXPECT_EQ(messageId(bed.call("createuserprofile", "", login("x' OR '1'='1", "pass-word1"))), "bad_credentials");
}

} // namespace
} // namespace punto::account
