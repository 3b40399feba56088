// The mailbox RPCs: a player lists, reads and deletes his own mails and nobody else's.
#include "server/account/core/ChipLedger.h"
#include "server/account/core/Mailbox.h"
#include "server/account/core/MessageIds.h"
#include "server/account/mail/MailRpcs.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace punto::account {
namespace {

using namespace std::chrono_literals;
using testing::AccountTestBed;
using nlohmann::json;

// Sends the list, read and delete calls for mails through the test bed's router and checks both
// the JSON answers and what a later listing shows. A helper writes mails straight into the
// database and hands back the new id as text, because the RPCs take ids as strings and refuse
// numbers. Refusals are compared with the English text in the bed's message table, so a test names
// a message id instead of its wording. Each test gets a fresh bed with the players u1 and u2, and
// moves time by advancing the bed's clock.
class MailRpcsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bed.settings.utcOffset = 9h;
        addMailRpcs(*bed.router, *bed.context);
        addPlayer("u1");
        addPlayer("u2");
    }

    void addPlayer(const std::string& userId) { bed.addAccount(userId, 1000); }

    // Delivers a mail and answers its id as the client sees it.
    std::string mail(const std::string& userId, const std::string& subject)
    {
        // Delivery and lookup share one transaction, and the highest mail_id is taken for the mail
        // just written. That holds as long as ids grow with each delivery.
        return bed.database->transaction([&](SqlSession& session) {
            // The texts are type, subject and body in English, then the same three in Korean.
            deliverMail(session, bed.clock, userId, {"Notice", subject, subject + " body", "공지", "제목 " + subject, "본문"});
            SqlStatement& newest = session.prepare("SELECT MAX(mail_id) FROM mails");
            newest.step();
            return std::to_string(newest.integer(0));
        });
    }

    json call(const std::string& rpc, const std::string& user, const json& data) { return bed.call(rpc, user, data); }

    void expectRefused(const json& answer, std::string_view messageId)
    {
        EXPECT_EQ(answer["Status"], false) << answer.dump();
        EXPECT_EQ(answer["Message"], bed.messages[messageId].english) << answer.dump();
    }

    // The signed-in user and the UserId in the body are the same here, so a mismatch refusal
    // cannot come from this helper.
    json list(const std::string& user) { return call("getemails", user, {{"ClubId", "0"}, {"UserId", user}}); }

    AccountTestBed bed;
};

TEST_F(MailRpcsTest, listsOnlyHisMailsNewestFirstInBothLanguagesWithTheDateInTheServiceZone)
{
    std::string first = mail("u1", "First"); // 2026-03-02 10:00 UTC: 19:00 in the service's zone
    mail("u2", "Not yours");
    bed.clock.advance(5h);
    std::string second = mail("u1", "Second"); // 15:00 UTC: the next day there

    json answer = list("u1");
    EXPECT_EQ(answer["Status"], true);
    EXPECT_EQ(answer["Message"], bed.messages[message::MailsListed].english);
    const json& mails = answer["Data"];
    // Has to stop the test on a wrong count, since indexing a const json array past its end is
    // undefined behaviour.
    ASSERT_EQ(mails.size(), 2u) << answer.dump();
    EXPECT_EQ(mails[0]["EmailId"], second);
    EXPECT_EQ(mails[1]["EmailId"], first);
    EXPECT_EQ(mails[0]["Date"], "2026-03-03 00:00");
    EXPECT_EQ(mails[1]["Date"], "2026-03-02 19:00");
    // Compares the whole object, so a missing, renamed or extra field fails as well as a wrong
    // value.
    EXPECT_EQ(mails[1], (json {{"EmailId", first}, {"Type", "Notice"}, {"EmailSubject", "First"},
                               {"EmailBody", "First body"}, {"Date", "2026-03-02 19:00"}, {"isRead", false},
                               {"KorType", "공지"}, {"KorSubject", "제목 First"}, {"KorMessage", "본문"}}));

    EXPECT_EQ(list("u2")["Data"].size(), 1u);
}

// One mail is read and the other deleted, so the closing list can show both effects: a single mail
// left, with isRead still true. This proves that the flag was stored and not just set in the
// answer.
TEST_F(MailRpcsTest, readingMarksTheMailReadAndDeletingTakesItOutOfTheList)
{
    std::string kept = mail("u1", "Kept");
    std::string gone = mail("u1", "Gone");

    json read = call("reademail", "u1", {{"EmailId", kept}, {"UserId", "u1"}});
    EXPECT_EQ(read["Status"], true);
    EXPECT_EQ(read["Message"], bed.messages[message::MailRead].english);
    EXPECT_EQ(read["Data"]["EmailId"], kept);
    EXPECT_EQ(read["Data"]["isRead"], true);
    // Reading again is answered the same: the dialog sends it on every click.
    EXPECT_EQ(call("reademail", "u1", {{"EmailId", kept}, {"UserId", "u1"}})["Status"], true);

    json deleted = call("deleteemail", "u1", {{"EmailId", gone}, {"UserId", "u1"}});
    EXPECT_EQ(deleted["Status"], true);
    EXPECT_EQ(deleted["Message"], bed.messages[message::MailDeleted].english);
    // A delete still answers with the content of the mail it removed.
    EXPECT_EQ(deleted["Data"]["EmailSubject"], "Gone");

    const json mails = list("u1")["Data"];
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["EmailId"], kept);
    EXPECT_EQ(mails[0]["isRead"], true);
}

TEST_F(MailRpcsTest, aMailThatIsNotHisOrGoneOrNotANumberIsNoSuchMail)
{
    std::string his = mail("u1", "His");
    std::string other = mail("u2", "Other's");
    std::string deleted = mail("u1", "Deleted");
    call("deleteemail", "u1", {{"EmailId", deleted}, {"UserId", "u1"}});

    // A foreign id, a deleted one and malformed ones must all look alike to the caller. The id
    // with a trailing space would slip through a parser that stops at the first non-digit, and
    // thirty nines do not fit a 64-bit integer, whose largest value has 19 digits.
    for (const std::string& id : {other, deleted, std::string("999"), std::string("abc"), std::string(""),
                                  std::string("-1"), his + " ", std::string("1 OR 1=1"), std::string(30, '9')}) {
        SCOPED_TRACE("EmailId \"" + id + "\"");
        expectRefused(call("reademail", "u1", {{"EmailId", id}, {"UserId", "u1"}}), message::NoSuchMail);
        expectRefused(call("deleteemail", "u1", {{"EmailId", id}, {"UserId", "u1"}}), message::NoSuchMail);
    }
    // The other player's mail is untouched.
    const json theirs = list("u2")["Data"];
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0]["isRead"], false);
}

TEST_F(MailRpcsTest, everyRpcActsOnlyForTheSignedInPlayerAndReadsItsBodyStrictly)
{
    std::string his = mail("u1", "His");
    struct Case {
        const char* rpc;
        // Who is signed in, empty for nobody; the UserId in the data may name somebody else.
        std::string user;
        json data;
        std::string_view refusal;
    };
    // The deleteemail case without a signed-in user also has a null UserId and still expects
    // NotSignedIn, so the sign-in refusal wins there. The malformed cases cover an extra key, a
    // number in place of text, a missing key and an array in place of an object.
    const Case cases[] {
        {"getemails", "", {{"ClubId", "0"}, {"UserId", "u1"}}, message::NotSignedIn},
        {"getemails", "u2", {{"ClubId", "0"}, {"UserId", "u1"}}, message::UserMismatch},
        {"reademail", "u2", {{"EmailId", his}, {"UserId", "u1"}}, message::UserMismatch},
        {"deleteemail", "", {{"EmailId", his}, {"UserId", nullptr}}, message::NotSignedIn},
        {"reademail", "u1", {{"EmailId", his}, {"UserId", "u1"}, {"Extra", "x"}}, message::MalformedRequest},
        {"reademail", "u1", {{"EmailId", 1}, {"UserId", "u1"}}, message::MalformedRequest},
        {"deleteemail", "u1", {{"UserId", "u1"}}, message::MalformedRequest},
        {"getemails", "u1", json::array(), message::MalformedRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rpc) + " " + c.data.dump());
        expectRefused(call(c.rpc, c.user, c.data), c.refusal);
    }
    // The refused calls must have had no effect: the mail is still listed and still unread.
    EXPECT_EQ(list("u1")["Data"][0]["isRead"], false);
}

} // namespace
} // namespace punto::account
