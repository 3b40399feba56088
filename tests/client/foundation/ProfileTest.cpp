#include "client/foundation/App.h"
#include "client/foundation/Profile.h"
#include "client/foundation/RecordJson.h"

#include <gtest/gtest.h>

namespace punto {
namespace {

TEST(Profile, DefaultsOfANewProfile)
{
    Profile profile;
    EXPECT_TRUE(profile.IsGuestUser);
    EXPECT_TRUE(profile.GuestLoginReminder);
    EXPECT_EQ(profile.VipType, NullableText(""));
    EXPECT_EQ(profile.VipValidity, NullableText(""));
    EXPECT_FALSE(profile.UserId.has_value());
    EXPECT_FALSE(profile.AHName.has_value());
    EXPECT_EQ(profile.Chips, 0);
    EXPECT_EQ(profile.UnReadEmails, 0);
    EXPECT_FALSE(profile.IsLogout);
}

TEST(Profile, DecodedWithoutIsGuestUserKeepsItTrue)
{
    auto read = fromJsonText<Profile>(R"({"UserId":"42","NickName":"Mina","Chips":1500000,"IsBindedMail":true})");
    ASSERT_TRUE(read.ok()) << read.error();
    const Profile& profile = read.value();
    EXPECT_TRUE(profile.IsGuestUser);
    EXPECT_TRUE(profile.GuestLoginReminder);
    EXPECT_EQ(profile.UserId, "42");
    EXPECT_EQ(profile.NickName, "Mina");
    EXPECT_EQ(profile.Chips, 1'500'000);
    EXPECT_TRUE(profile.IsBindedMail);
    EXPECT_EQ(profile.VipType, NullableText(""));
    EXPECT_FALSE(profile.Email.has_value());
}

TEST(Profile, EngineStyleTextLeavesOutTheBankPropertiesAndWritesAbsentTextsEmpty)
{
    Profile profile;
    profile.UserId = "42";
    profile.AHName = "Kim";
    profile.BankName = "Bank";
    profile.ACNo = "123";
    Json engine = Json::parse(toEngineJsonText(profile));
    EXPECT_EQ(engine.size(), 37u);
    EXPECT_FALSE(engine.contains("AHName"));
    EXPECT_FALSE(engine.contains("BankName"));
    EXPECT_FALSE(engine.contains("ACNo"));
    EXPECT_EQ(engine["UserId"], "42");
    EXPECT_EQ(engine["Email"], "");
    EXPECT_EQ(engine["IsGuestUser"], true);
    EXPECT_EQ(engine.begin().key(), "UserId");

    // The normal writer carries the properties like any other member.
    Json wire = toJson(profile);
    EXPECT_EQ(wire["AHName"], "Kim");
    EXPECT_EQ(wire["ACNo"], "123");
    EXPECT_FALSE(wire.contains("Email"));
    EXPECT_EQ(toJson(profile, JsonStyle::everyMember()).size(), 40u);
}

TEST(Profile, EveryMemberSurvivesARoundTrip)
{
    Profile profile;
    profile.UserId = "u";
    profile.ClubId = "c";
    profile.PicUrl = "3";
    profile.Chips = -9'000'000'000'000'000'000;
    profile.Diamonds = 12;
    profile.Level = 7;
    profile.IsGuestUser = false;
    profile.UpdateNickNameCost = 50;
    profile.VipType = std::nullopt;
    profile.UnReadEmails = 3;
    profile.DeviceId = "device";
    profile.IsLogout = true;
    profile.TotalLoss = "";
    profile.ACNo = "0012";
    auto read = fromJsonText<Profile>(toJsonText(profile, JsonStyle::everyMember()));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(toJson(read.value(), JsonStyle::everyMember()), toJson(profile, JsonStyle::everyMember()));
    EXPECT_FALSE(read.value().VipType.has_value());
    EXPECT_EQ(read.value().TotalLoss, NullableText(""));
}

TEST(Profile, AWrongMemberTypeNamesTheMember)
{
    auto read = fromJsonText<Profile>(R"({"UserId":"42","Chips":"1500"})");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Profile.Chips: expected an integer, got string");
    EXPECT_EQ(fromJsonText<Profile>(R"({"Level":3000000000})").error(), "Profile.Level: integer out of range");
}

TEST(Profile, AppHoldsOneProfileForTheRun)
{
    App::profile = Profile {};
    App::profile.NickName = "Mina";
    Profile& again = App::profile;
    EXPECT_EQ(again.NickName, "Mina");
    App::profile = Profile {};
    EXPECT_FALSE(App::profile.NickName.has_value());
}

} // namespace
} // namespace punto
