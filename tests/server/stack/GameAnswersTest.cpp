// The answers the realtime service pushes to the game's clients, in the game's envelope.
#include "server/stack/GameAnswers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace punto::stack {
namespace {

using realtime::Json;

// The pushed text is JSON, so it is parsed back and checked field by field. Reading Message and
// KorMessage as strings throws on a null, so both languages must carry text.
TEST(GameAnswers, aSignInElsewhereIsTheLogoutAnswerInBothLanguages)
{
    realtime::PushedAnswer answer = GameAnswers().signedInElsewhere();
    EXPECT_EQ(answer.name, "n_logout");
    Json text = Json::parse(answer.text);
    EXPECT_EQ(text["Method"], "n_logout");
    EXPECT_EQ(text["Status"], true);
    EXPECT_EQ(text["ActionCode"], 0);
    EXPECT_TRUE(text["Data"].is_null());
    EXPECT_FALSE(text["Message"].get<std::string>().empty());
    EXPECT_FALSE(text["KorMessage"].get<std::string>().empty());
}

// One operator's notice with what must come out of it. The expected Message has no field here,
// because the test compares it with the notice's own Msg.
struct NoticeCase {
    const char* name;
    Json notice;
    Json data;         // the answer's Data
    const char* korean; // the answer's KorMessage
};

class MaintenanceNotices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(MaintenanceNotices, fillTheAnswerFromTheOperatorsFields)
{
    realtime::PushedAnswer answer = GameAnswers().maintenance(GetParam().notice);
    EXPECT_EQ(answer.name, "n_gamemaintanance");
    Json text = Json::parse(answer.text);
    EXPECT_EQ(text["Method"], "n_gamemaintanance");
    // GetParam() is const, and operator[] on a const Json needs the key to exist, so every case
    // must carry a Msg.
    EXPECT_EQ(text["Message"], GetParam().notice["Msg"]);
    EXPECT_EQ(text["KorMessage"], GetParam().korean);
    EXPECT_EQ(text["Data"], GetParam().data);
}

// In the first case KorMsg leaves the notice's fields and appears only as KorMessage, while Msg
// stands both in Data and as Message. The case names become part of the test names, so they must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaintenanceNotices,
    ::testing::Values(
        NoticeCase{"Full",
                   Json{{"Title", "Update"}, {"Msg", "Back at noon"}, {"KorMsg", "정오에 돌아옵니다"},
                        {"StartDate", "10:00"}, {"StopDate", "12:00"}, {"Status", false}},
                   Json{{"Title", "Update"}, {"Msg", "Back at noon"}, {"StartDate", "10:00"}, {"StopDate", "12:00"},
                        {"Status", false}},
                   "정오에 돌아옵니다"},
        // Without a Korean text the English one serves both; a missing or mistyped
        // field is empty, a status that is no boolean counts as on.
        NoticeCase{"OnlyTheMessage", Json{{"Msg", "Soon"}, {"Title", 5}, {"Status", "yes"}},
                   Json{{"Title", ""}, {"Msg", "Soon"}, {"StartDate", ""}, {"StopDate", ""}, {"Status", true}}, "Soon"}),
    [](const ::testing::TestParamInfo<NoticeCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(GameAnswers, aNoticeWithoutATextMessageIsRefused)
{
    // Msg has no default, unlike Title or the dates. An array holding the word, an object without
    // the key, a number as its value and a bare string are each refused.
    for (const Json& notice : {Json::array({"Msg"}), Json{{"Title", "x"}}, Json{{"Msg", 3}}, Json("Msg")})
        EXPECT_THROW(GameAnswers().maintenance(notice), std::invalid_argument) << notice.dump();
}

TEST(GameAnswers, aByteThatIsNotUtf8IsReplacedNotThrownOn)
{
    // The byte 0xFF occurs nowhere in valid UTF-8, and a plain dump() would throw on it. Only the
    // text before it is checked, so the replacement character stays open.
    realtime::PushedAnswer answer = GameAnswers().maintenance(Json{{"Msg", std::string("bad \xff byte")}});
    Json text = Json::parse(answer.text);
    EXPECT_NE(text["Message"].get<std::string>().find("bad "), std::string::npos);
}

} // namespace
} // namespace punto::stack
