/*
 * Follows a level-up from PlayerLevelUp() to the request that collects its bonus. A zero or
 * missing bonus brings a plain notice, and closing it raises COLLECT_LEVEL. A positive bonus
 * brings a question, and the request is raised on the positive answer but not on the negative one.
 * Dialogs are found through the scene's openDialogs() and requests through requestsWith().
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace punto::testing {
namespace {

LevelArrive levelWithBonus(NullableText bonus)
{
    LevelArrive level;
    level.UserId = MyUserId;
    level.Level = "8";
    level.LevelBonus = std::move(bonus);
    level.LevelId = "lv-8";
    level.PreviousLevel = "7";
    level.CurrentLevel = "8";
    return level;
}

std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

// A ConfirmDialogView is a MessagePopDialog too, so a search for the base type finds both, and the
// questions have to be filtered out here.
std::vector<MessagePopDialog*> plainPopups(SocialTableScene& t)
{
    std::vector<MessagePopDialog*> plain;
    for (auto* dialog : t.openDialogs<MessagePopDialog>())
        if (!dynamic_cast<ConfirmDialogView*>(dialog))
            plain.push_back(dialog);
    return plain;
}

enum class Answer { Close, Positive, Negative };

struct BonusCase {
    NullableText bonus;
    bool question; // a question offering the bonus; else a plain notice
    Answer answer;
    bool collected;
};

class LevelUpTest : public ::testing::TestWithParam<BonusCase> { };

TEST_P(LevelUpTest, ShowsTheNoticeOrTheQuestionAndCollectsAsAnswered)
{
    SocialTableScene t;
    const BonusCase& c = GetParam();
    // Only the first entry counts.
    t.social->PlayerLevelUp({ levelWithBonus(c.bonus), levelWithBonus(std::string("999")) });
    auto questions = t.openDialogs<ConfirmDialogView>();
    auto notices = plainPopups(t);
    ASSERT_EQ(questions.size(), c.question ? 1u : 0u);
    ASSERT_EQ(notices.size(), c.question ? 0u : 1u);
    EXPECT_TRUE(t.requestsWith(GameEvent::COLLECT_LEVEL).empty()) << "nothing is collected before the answer";

    if (c.question) {
        EXPECT_EQ(questions[0]->message->text(), phrase(PhraseKeys::LevelIncrease) + "\n" + phrase(PhraseKeys::ColloctBonus)
                + "\n<color=green><b>" + c.bonus.value_or("") + "</b></color>");
        if (c.answer == Answer::Positive)
            questions[0]->positiveClick();
        else
            questions[0]->negativeClick();
    } else {
        EXPECT_EQ(notices[0]->message->text(), phrase(PhraseKeys::LevelIncrease));
        notices[0]->OnClose();
    }
    auto collected = t.requestsWith(GameEvent::COLLECT_LEVEL);
    ASSERT_EQ(collected.size(), c.collected ? 1u : 0u);
    if (c.collected) {
        // The first entry, every field as received.
        EXPECT_EQ(collected[0].body["LevelBonus"], toJson(c.bonus, JsonStyle::everyMember()));
        EXPECT_EQ(collected[0].body["LevelId"], "lv-8");
        EXPECT_EQ(collected[0].body["PreviousLevel"], "7");
    }
    // Gives the answered dialog time to close. The base type is searched so that a question and a
    // notice are both covered.
    t.run(0.5);
    EXPECT_TRUE(t.openDialogs<MessagePopDialog>().empty());
}

// Zero may come as "0", "0.0", an empty text or no text at all; all four give the notice and are
// still collected when it is closed. 12.5 shows that a fraction counts as a bonus.
INSTANTIATE_TEST_SUITE_P(Bonuses, LevelUpTest,
    ::testing::Values(BonusCase { std::string("0"), false, Answer::Close, true }, BonusCase { std::string(""), false, Answer::Close, true },
        BonusCase { std::nullopt, false, Answer::Close, true }, BonusCase { std::string("0.0"), false, Answer::Close, true },
        BonusCase { std::string("250"), true, Answer::Positive, true }, BonusCase { std::string("250"), true, Answer::Negative, false },
        BonusCase { std::string("12.5"), true, Answer::Positive, true }));

// Unlike a zero or missing bonus, these texts bring not even the notice. The whole text has to be
// a number, since a leading space or a trailing word is enough to refuse it, and -5 is refused
// although it is one.
TEST(LevelUpMessageTest, ABonusThatIsNoNumberOrAnEmptyListShowsNothing)
{
    for (NullableText bonus : { NullableText("abc"), NullableText("-5"), NullableText(" 250"), NullableText("250 chips") }) {
        SocialTableScene t;
        t.social->PlayerLevelUp({ levelWithBonus(bonus) });
        EXPECT_TRUE(t.openDialogs<MessagePopDialog>().empty()) << *bonus;
    }
    SocialTableScene t;
    t.social->PlayerLevelUp({});
    // The response to a collected level opens no dialog and raises no new request.
    t.social->ColloctLevelResponse(levelWithBonus(std::string("250")));
    EXPECT_TRUE(t.openDialogs<MessagePopDialog>().empty());
    EXPECT_TRUE(t.requestsWith(GameEvent::COLLECT_LEVEL).empty());
}

} // namespace
} // namespace punto::testing
