/*
 * Tests the question with two answers: its labels, the actions behind its buttons, and where a
 * button stands when the other is hidden. An answer runs its action from setEvents, then the close
 * event, and the dialog then shakes for a moment before it is destroyed, during which further taps
 * must do nothing. The tests answer in three ways: onClick() raises the button's event directly,
 * onPointerClick() goes through the button's own handling and so respects a disabled button, and
 * positiveClick() or negativeClick() calls the dialog without a button.
 */
#include "client/foundation/framework/ConfirmDialogView.h"

#include "FrameworkScene.h"
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

using namespace framework_test;

namespace {

// The button must have a Text below it, as both answers of confirmTemplate do; its close button
// has none. Inactive nodes are searched too, so a hidden label can be read as well.
std::string labelOf(const Ref<Button>& button)
{
    return button->node().getComponentInChildren<Text>(IncludeInactive::Yes)->text();
}

// The members depend on their order: the scene is built first, then the screen in it, then the
// question for that screen. Each test gets a new set.
struct ConfirmDialogViewTest : ::testing::Test {
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    ConfirmDialogView& question = *ui.dialogs.getConfirmDialogView(&screen);
};

} // namespace

TEST_F(ConfirmDialogViewTest, TheTranslatedOkAndNoChangeOnlyThePositiveLabel)
{
    // A separate object, not Localization::instance(), filled from the phrase files in the source
    // tree, so the test covers the words the app really passes.
    engine::Localization phrases;
    phrases.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
    ASSERT_TRUE(phrases.setLanguage("English"));

    question.changeButtonName(phrases.text("Ok"), phrases.text("No"));

    EXPECT_EQ(labelOf(question.positiveButton), phrases.text("Ok"));
    EXPECT_NE(labelOf(question.positiveButton), "Yes");
    EXPECT_EQ(labelOf(question.negativeButton), "No") << "the template's label stays";
}

// The first two are passed to changeButtonName, the last two are the labels expected on the
// buttons afterwards.
struct LabelCase {
    const char* positive;
    const char* negative;
    const char* shownPositive;
    const char* shownNegative;
};

class ChangeButtonName : public ::testing::TestWithParam<LabelCase> { };

// Only the exact word "Yes" for the positive button and "No" for the negative one mean "keep the
// label". The comparison is case-sensitive: "yes" and "no" are put on the buttons as they are.
// Each side is decided on its own, so one label can change while the other stays.
TEST_P(ChangeButtonName, YesAndNoKeepTheTemplatesLabelsAnythingElseReplacesThem)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    auto* question = ui.dialogs.getConfirmDialogView(&screen);
    // The template's labels, distinct from "Yes" and "No", show which were kept.
    question->positiveButton->node().getComponentInChildren<Text>()->setText("Template yes");
    question->negativeButton->node().getComponentInChildren<Text>()->setText("Template no");

    question->changeButtonName(GetParam().positive, GetParam().negative);

    EXPECT_EQ(labelOf(question->positiveButton), GetParam().shownPositive);
    EXPECT_EQ(labelOf(question->negativeButton), GetParam().shownNegative);
}

INSTANTIATE_TEST_SUITE_P(Labels, ChangeButtonName,
    ::testing::Values(LabelCase { "Yes", "No", "Template yes", "Template no" },
        LabelCase { "Retry", "Later", "Retry", "Later" },
        LabelCase { "확인", "아니요", "확인", "아니요" },
        LabelCase { "yes", "no", "yes", "no" },
        LabelCase { "", "No", "", "Template no" }));

TEST_F(ConfirmDialogViewTest, EachButtonRunsItsActionThenCloses)
{
    std::vector<std::string> heard;
    // Both actions and the close event write to one list, so the check below covers their order as
    // well as which of them ran.
    question.setEvents([&] { heard.push_back("positive"); }, [&] { heard.push_back("negative"); });
    question.setEventOnClose([&] { heard.push_back("close"); });

    question.positiveButton->onClick();

    EXPECT_EQ(heard, (std::vector<std::string> { "positive", "close" }));
    EXPECT_TRUE(question.isClosing());
}

TEST_F(ConfirmDialogViewTest, TheNegativeButtonWithNoActionOnlyCloses)
{
    bool positive = false;
    // A null action is allowed: the click skips it and goes straight on to closing.
    question.setEvents([&] { positive = true; }, nullptr);
    Ref<DialogBase> ref(question);

    question.negativeButton->onClick();
    // Longer than the shake of 0.3 s, so the dialog must be gone afterwards.
    ui.run(0.5);

    EXPECT_FALSE(positive);
    EXPECT_FALSE(ref);
}

TEST_F(ConfirmDialogViewTest, ButtonsCanBeHidden)
{
    question.positiveEnable(false);
    question.negativeEnable(false);
    question.closeEnable(false);
    EXPECT_FALSE(question.positiveButton->node().activeSelf());
    EXPECT_FALSE(question.negativeButton->node().activeSelf());
    EXPECT_FALSE(question.closeButton->node().activeSelf());
    question.negativeEnable(true);
    EXPECT_TRUE(question.negativeButton->node().activeSelf());
}

TEST_F(ConfirmDialogViewTest, SetMessageShowsTheQuestion)
{
    // Comparing addresses shows that the dialog itself is returned, not a copy, so a caller can go
    // on configuring it in the same expression.
    EXPECT_EQ(&question.setMessage("Leave the table?"), &question);
    EXPECT_EQ(question.message->text(), "Leave the table?");
}

// A double tap: the second tap lands while the question shakes on its way out.
struct DoubleTapCase {
    // Also used as the name of the test case below, so it may hold only letters, digits and
    // underscores.
    const char* button;
    int positiveRuns;
    int negativeRuns;
};

class DoubleTapDuringTheShake : public ::testing::TestWithParam<DoubleTapCase> { };

TEST_P(DoubleTapDuringTheShake, RunsTheAnswerOnceAndClosesOnce)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    auto* question = ui.dialogs.getConfirmDialogView(&screen);
    int positive = 0;
    int negative = 0;
    int closes = 0;
    question->setEvents([&] { ++positive; }, [&] { ++negative; });
    question->setEventOnClose([&] { ++closes; });
    Ref<DialogBase> ref(question);
    std::string which = GetParam().button;
    // Whatever is neither "positive" nor "negative" falls through to the close button.
    Button& tapped = *(which == "positive" ? question->positiveButton : which == "negative" ? question->negativeButton
                                                                                              : question->closeButton);

    tapped.onPointerClick({});
    // 0.1 s is well inside the shake of 0.3 s, so the second round of taps reaches a dialog that
    // is closing but still exists.
    ui.run(0.1);
    ASSERT_TRUE(ref) << "still shaking";
    ASSERT_TRUE(question->isClosing());
    // The same button again, the other buttons, and the operations themselves.
    tapped.onPointerClick({});
    question->positiveButton->onPointerClick({});
    question->negativeButton->onPointerClick({});
    // These calls go past the buttons, so disabled buttons alone are not enough: the dialog itself
    // has to refuse an answer once it is closing.
    question->positiveClick();
    question->negativeClick();
    ui.run(0.5);

    EXPECT_EQ(positive, GetParam().positiveRuns);
    EXPECT_EQ(negative, GetParam().negativeRuns);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ref);
}

// With "close", neither action runs in either round, yet the close event still comes exactly once.
INSTANTIATE_TEST_SUITE_P(Buttons, DoubleTapDuringTheShake,
    ::testing::Values(DoubleTapCase { "positive", 1, 0 }, DoubleTapCase { "negative", 0, 1 },
        DoubleTapCase { "close", 0, 0 }),
    [](const auto& tested) { return std::string(tested.param.button); });

TEST_F(ConfirmDialogViewTest, AQuestionClosedByItsOwnerIgnoresALateTap)
{
    int positive = 0;
    question.setEvents([&] { ++positive; }, nullptr);

    // Closed from outside without an answer: the tap that follows must not count as one, even
    // though the button is still there.
    question.OnClose();
    question.positiveButton->onPointerClick({});
    ui.run(0.5);

    EXPECT_EQ(positive, 0);
}

TEST(ConfirmDialogViewPlaces, ALoneAnswerStandsInTheMiddleAndBothReturnToTheirPlaces)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    // The template is replaced before the question is opened, since the places it gives the
    // buttons are the ones they must return to.
    ui.dialogs.confirmDialogView = [] {
        auto root = confirmTemplate();
        auto* dialog = root->getComponent<ConfirmDialogView>();
        dialog->positiveButton->node().setLocalPosition({ -210, -150, 0 });
        dialog->negativeButton->node().setLocalPosition({ 210, -150, 0 });
        return root;
    };
    auto* question = ui.dialogs.getConfirmDialogView(&screen);
    auto x = [](const Ref<Button>& button) { return button->node().localPosition().x; };

    // The positive button moves from x -210 to 0 and keeps its y of -150. No frame is run in this
    // test, so the buttons move within the call itself.
    question->negativeEnable(false);
    EXPECT_EQ(x(question->positiveButton), 0.0f);
    EXPECT_EQ(question->positiveButton->node().localPosition().y, -150.0f);

    question->negativeEnable(true);
    EXPECT_EQ(x(question->positiveButton), -210.0f);
    EXPECT_EQ(x(question->negativeButton), 210.0f);

    question->positiveEnable(false);
    EXPECT_EQ(x(question->negativeButton), 0.0f);
    question->negativeEnable(false); // neither shown: both keep their own places
    EXPECT_EQ(x(question->negativeButton), 210.0f);
    EXPECT_EQ(x(question->positiveButton), -210.0f);
}
