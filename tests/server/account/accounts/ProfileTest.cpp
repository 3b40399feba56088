// Reading and changing the signed-in player's profile.
#include "tests/server/account/accounts/AccountsBed.h"

#include <gtest/gtest.h>

namespace punto::account {
namespace {

using testing::AccountsBed;
using testing::deviceBody;

// Registers two accounts on a fresh bed for each test and calls the profile RPCs as the first,
// whose id is passed to bed.call as the vouched user; an empty id there means nobody has signed
// in. Update bodies start from the profile as it is stored at that moment, so a test alters only
// the members it is about. Results are mostly read back through a separate call, and the second
// account supplies an id that exists but is not the caller's.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = bed.registered("profiled", "pass-word1", "phone-A");
        other = bed.registered("someone-else", "pass-word1", "phone-B");
    }

    std::string messageId(const nlohmann::json& answer) { return testing::messageOf(bed.messages, answer); }

    // What the profile dialog sends: every editable member, from its fields.
    nlohmann::json dialogBody()
    {
        // Read anew at each call, so a body built before an update still holds the older values.
        // The avatar is named PicUrl in the answer but ProfilePic in the request.
        nlohmann::json profile = bed.call("getuserdata", player, deviceBody(player, "phone-A"))["Data"];
        return {{"NickName", profile["NickName"]}, {"UserId", player},           {"ProfilePic", profile["PicUrl"]},
                {"AHName", profile["AHName"]},     {"BankName", profile["BankName"]}, {"ACNo", profile["ACNo"]}};
    }

    nlohmann::json update(const nlohmann::json& body) { return bed.call("updateuserprofile", player, body); }

    // The device id can stay empty because the player is already vouched for.
    nlohmann::json stored() { return bed.call("getuserdata", player, deviceBody(player, ""))["Data"]; }

    AccountsBed bed;
    std::string player;
    std::string other;
};

TEST_F(ProfileTest, aVouchedConnectionReadsItsOwnProfileOnly)
{
    for (const char* rpc : {"getuserprofile", "getuserdata"}) {
        std::string signedIn;
        nlohmann::json own = bed.call(rpc, player, deviceBody(player, "phone-A"), &signedIn);
        EXPECT_EQ(messageId(own), "profile_read") << rpc;
        EXPECT_EQ(own["Data"]["UserId"], player) << rpc;
        // A null UserId claims nothing.
        EXPECT_EQ(bed.call(rpc, player, deviceBody(nullptr, ""))["Data"]["UserId"], player) << rpc;
        // The id and the device sent here do belong together, so the refusal can only come from
        // the body naming someone other than the vouched player.
        nlohmann::json mismatch = bed.call(rpc, player, deviceBody(other, "phone-B"));
        EXPECT_FALSE(mismatch["Status"].get<bool>()) << rpc;
        EXPECT_EQ(messageId(mismatch), "user_mismatch") << rpc;
        EXPECT_TRUE(mismatch["Data"].is_null()) << rpc;
    }
    // The automatic sign-in is for connections that have not signed in; reading data is not.
    EXPECT_EQ(messageId(bed.call("getuserdata", "", deviceBody(player, "phone-A"))), "not_signed_in");
}

TEST_F(ProfileTest, anAvatarOnlyUpdateSucceedsWithTheBankDetailsLeftEmpty)
{
    nlohmann::json body = dialogBody();
    // The point of the test depends on this: the empty bank members sent back equal what is
    // stored, so the rules against empty ones must not fire.
    ASSERT_EQ(body["AHName"], "");
    body["ProfilePic"] = "7";
    nlohmann::json answer = update(body);
    EXPECT_EQ(messageId(answer), "profile_updated") << answer.dump();
    EXPECT_EQ(answer["Data"]["PicUrl"], "7");
    EXPECT_EQ(stored()["PicUrl"], "7");
}

TEST_F(ProfileTest, anUpdateThatChangesNothingSucceeds)
{
    nlohmann::json before = stored();
    // Three ways to change nothing: every member sent back as it is, the user id alone, and an
    // empty object. The last two show that a missing member, even UserId, is accepted and leaves
    // the stored value alone.
    for (const nlohmann::json& body : {dialogBody(), nlohmann::json {{"UserId", player}}, nlohmann::json::object()}) {
        nlohmann::json answer = update(body);
        EXPECT_EQ(messageId(answer), "profile_updated") << body.dump();
        EXPECT_EQ(answer["Data"], before);
    }
}

TEST_F(ProfileTest, eachRuleChecksOnlyAChangedMember)
{
    struct Case {
        const char* member;
        std::string value;
        const char* answer;
    };
    // The rows share one account and run in order, so each accepted value is the starting point of
    // the next row. They sit on both sides of the limits: nicknames take 4 to 30 characters,
    // account numbers 7 to 20, and avatar 12 passes where 0 and 13 fail. A new row needs a value
    // that differs from the stored one, or its rule is skipped.
    const Case cases[] = {
        {"NickName", "abc", "nick_name_rule"},
        {"NickName", std::string(31, 'n'), "nick_name_rule"},
        {"NickName", " ab ", "profile_updated"}, // as typed: four characters
        {"NickName", std::string(30, 'n'), "profile_updated"},
        {"AHName", "   ", "account_holder_empty"},
        {"AHName", "Kim Min", "profile_updated"},
        {"BankName", " ", "bank_name_empty"},
        {"BankName", "Punto Bank", "profile_updated"},
        {"ACNo", "  ", "account_no_empty"},
        {"ACNo", "123456", "account_no_length"},
        {"ACNo", std::string(21, '1'), "account_no_length"},
        {"ACNo", "1234567", "profile_updated"},
        {"ACNo", std::string(20, '2'), "profile_updated"},
        {"ProfilePic", "0", "avatar_unknown"},
        {"ProfilePic", "13", "avatar_unknown"},
        {"ProfilePic", "12", "profile_updated"},
    };
    for (const Case& each : cases) {
        nlohmann::json before = stored();
        nlohmann::json body = dialogBody();
        body[each.member] = each.value;
        nlohmann::json answer = update(body);
        EXPECT_EQ(messageId(answer), each.answer) << each.member << " = \"" << each.value << "\"";
        bool accepted = std::string(each.answer) == "profile_updated";
        EXPECT_EQ(answer["Status"].get<bool>(), accepted);
        if (!accepted) {
            // The whole profile is compared, so a refusal may not touch other members either.
            EXPECT_EQ(stored(), before) << each.member;
        }
    }

    // A nickname stored before today's rule is no change when sent back as it is.
    bed.database->transaction([&](SqlSession& session) {
        // Written straight to the table, because the RPC would refuse a nickname of two
        // characters.
        session.prepare("UPDATE accounts SET nick_name = 'Al' WHERE user_id = ?").bind(1, player).run();
    });
    // Must be built after the direct write, so that it carries "Al" back unchanged while the bank
    // name really changes.
    nlohmann::json body = dialogBody();
    body["BankName"] = "Second Bank";
    EXPECT_EQ(messageId(update(body)), "profile_updated");
    EXPECT_EQ(stored()["NickName"], "Al");
}

TEST_F(ProfileTest, aRefusedUpdateStoresNoneOfItsChanges)
{
    nlohmann::json body = dialogBody();
    body["NickName"] = "A new nickname";
    body["AHName"] = "Kim Min";
    // Three digits are below the minimum of seven, while the two members set before it are
    // acceptable by themselves.
    body["ACNo"] = "123";
    EXPECT_EQ(messageId(update(body)), "account_no_length");
    nlohmann::json after = stored();
    EXPECT_EQ(after["NickName"], "Nick profiled");
    EXPECT_EQ(after["AHName"], "");

    // Only the number is corrected. That the same body now stores all three members shows that the
    // number alone had held the others back.
    body["ACNo"] = "1234567890";
    nlohmann::json answer = update(body);
    EXPECT_EQ(answer["Data"]["NickName"], "A new nickname");
    EXPECT_EQ(answer["Data"]["AHName"], "Kim Min");
    EXPECT_EQ(answer["Data"]["ACNo"], "1234567890");
}

TEST_F(ProfileTest, anUpdateActsForTheVouchedPlayerOnly)
{
    nlohmann::json body = dialogBody();
    body["UserId"] = other;
    body["NickName"] = "Taken over";
    EXPECT_EQ(messageId(bed.call("updateuserprofile", player, body)), "user_mismatch");
    EXPECT_EQ(messageId(bed.call("updateuserprofile", "", body)), "not_signed_in");
    EXPECT_EQ(bed.call("getuserdata", other, deviceBody(other, ""))["Data"]["NickName"], "Nick someone-else");
}

} // namespace
} // namespace punto::account
