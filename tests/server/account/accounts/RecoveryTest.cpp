// Help with a forgotten password: the texts for the dialog on every answer, one request per
// number for the operator, and nothing that tells whether a number has an account.
#include "server/account/accounts/RecoveryDesk.h"
#include "tests/server/account/accounts/AccountsBed.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using testing::AccountsBed;

// Sends password-help requests from a connection without a user and checks both ends: the answer
// the client gets, and the requests waiting for the operator. The latter are read through a desk
// opened on the bed's own database and clock, so it sees what the RPC filed.
class RecoveryTest : public ::testing::Test {
protected:
    nlohmann::json ask(const nlohmann::json& number)
    {
        return bed.call("forgetpassword", "", {{"MobileNo", number}, {"UserId", nullptr}});
    }

    std::string messageId(const nlohmann::json& answer) { return testing::messageOf(bed.messages, answer); }

    // Every answer carries the recovery texts, whatever its Status.
    void expectTexts(const nlohmann::json& answer)
    {
        const nlohmann::json& data = answer["Data"];
        // Expected texts come from the content file instead of literals, so rewording it does not
        // break these tests.
        nlohmann::json file = bed.content.json("recovery.json");
        EXPECT_EQ(data["IsStatus"], answer["Status"]);
        EXPECT_EQ(data["Msg"], file["message"]);
        EXPECT_EQ(data["KorMsg"], file["korMessage"]);
        EXPECT_EQ(data["CEmail"], file["email"]);
        EXPECT_EQ(data["CPhone"], file["phone"]);
    }

    // Must stay above the desk, whose initializer uses the bed's database and clock: members are
    // built in the order they are declared.
    AccountsBed bed;
    RecoveryDesk desk {*bed.database, bed.clock};
};

TEST_F(RecoveryTest, anEmptyNumberAnswersTheTextsAndFilesNothing)
{
    // Empty, blank and null all count as no number given, which succeeds instead of breaking the
    // number rule.
    for (const nlohmann::json& number : {nlohmann::json(""), nlohmann::json("   "), nlohmann::json()}) {
        nlohmann::json answer = ask(number);
        EXPECT_TRUE(answer["Status"].get<bool>());
        EXPECT_EQ(messageId(answer), "recovery_info");
        expectTexts(answer);
    }
    EXPECT_TRUE(desk.pending().empty());
}

TEST_F(RecoveryTest, aWellFormedNumberIsFiledOnceAndTellsNothingOfAccounts)
{
    nlohmann::json body = testing::newAccount("has-number", "pass-word1");
    body["MobileNo"] = "0109998888";
    ASSERT_TRUE(bed.call("createuserprofile", "", body)["Status"].get<bool>());

    nlohmann::json withAccount = ask("0109998888");
    // No account has this number, and the spaces around it are dropped before it is filed.
    nlohmann::json withoutAccount = ask(" 0105550000 ");
    EXPECT_EQ(messageId(withAccount), "recovery_filed");
    expectTexts(withAccount);
    // Whole answers are compared, so no member can give away which number has an account.
    EXPECT_EQ(withAccount, withoutAccount);
    // Asking again while the first request is pending gets the same answer but files nothing,
    // hence two requests below and not three.
    EXPECT_EQ(ask("0109998888"), withAccount);

    std::vector<RecoveryRequest> pending = desk.pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].mobileNo, "0109998888");
    EXPECT_EQ(pending[1].mobileNo, "0105550000");
    EXPECT_EQ(pending[0].filedAt, "2026-03-02T10:00:00Z");

    EXPECT_EQ(desk.answer(pending[0].id, "called back"), RecoveryDesk::Outcome::Done);
    EXPECT_EQ(desk.answer(pending[0].id, "again"), RecoveryDesk::Outcome::NotPending);
    EXPECT_EQ(desk.answer(pending[1].id + 100, "none"), RecoveryDesk::Outcome::NoSuchRequest);
    ASSERT_EQ(desk.pending().size(), 1u);
    // Once answered, the same number may ask again.
    ask("0109998888");
    // The second number, still unanswered, plus the new request for the first.
    EXPECT_EQ(desk.pending().size(), 2u);
}

TEST_F(RecoveryTest, anIllFormedNumberIsRefusedWithTheTexts)
{
    // Nine digits, eleven digits, ten characters with a hyphen among them, and ten full-width
    // digits: only ten ASCII digits would do.
    for (const char* number : {"012345678", "01234567890", "01234-5678", "０１２３４５６７８９"}) {
        nlohmann::json answer = ask(number);
        EXPECT_FALSE(answer["Status"].get<bool>()) << number;
        EXPECT_EQ(messageId(answer), "mobile_rule") << number;
        expectTexts(answer);
    }
    // A malformed body is refused, still with the texts the dialog shows.
    nlohmann::json malformed = bed.call("forgetpassword", "", {{"MobileNo", 1012345678}});
    EXPECT_EQ(messageId(malformed), "malformed_request");
    expectTexts(malformed);
    EXPECT_TRUE(desk.pending().empty());
}

} // namespace
} // namespace punto::account
