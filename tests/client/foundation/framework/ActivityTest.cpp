/*
 * Checks how a screen deals with the dialogs opened for it and how it ends: at once, at the end of
 * the frame, or through the exit question. Dialogs opened through the scene's DialogManager appear
 * in the screen's dialogBases, and finishing the screen closes those still alive. Nothing moves on
 * by itself, so the tests push keys and run frames by hand. Whatever may be destroyed on the way
 * is held in a Ref, which tests false once its target is gone.
 */
#include "client/foundation/framework/Activity.h"

#include "FrameworkScene.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

using namespace framework_test;

namespace punto {
// A screen of the app that answers the back key like the lobby and the sign-in screens.
class ExitingView : public Activity {
protected:
    void onBackKey() override { confirmExit(); }
};
} // namespace punto

namespace {

struct ActivityTest : ::testing::Test {
    FrameworkScene ui;

    // Device is shared by the whole process, so a quit asked for in one test would still be set
    // when another test checks that none was requested.
    ~ActivityTest() override { engine::Device::instance().clearQuitRequest(); }

    // An entry does not keep its dialog alive. One whose dialog was destroyed stays in the list as
    // an empty reference, written here as "(gone)", until the screen purges it.
    std::vector<std::string> dialogNames(const Activity& screen)
    {
        std::vector<std::string> names;
        for (auto& d : screen.dialogBases)
            names.push_back(d ? d->node().name() : "(gone)");
        return names;
    }
};

} // namespace

TEST_F(ActivityTest, ItsNameIsItsClassName)
{
    EXPECT_EQ(ui.openScreen<ExitingView>().Name(), "ExitingView");
    EXPECT_EQ(ui.openScreen().Name(), "Activity");
}

TEST_F(ActivityTest, AddingADialogPurgesTheEntriesOfDialogsThatAreGone)
{
    Activity& screen = ui.openScreen();
    auto* first = ui.dialogs.getMessagePopDialog(&screen);
    auto* second = ui.dialogs.getConfirmDialogView(&screen);
    first->node().setName("First");
    second->node().setName("Second");
    first->node().destroyNow();
    EXPECT_EQ(dialogNames(screen), (std::vector<std::string> { "(gone)", "Second" }));

    // Destroying First only emptied its entry. Opening Third removes that entry and appends the
    // new one, so the list has two entries before and after, and Second moves to the front.
    auto* third = ui.dialogs.getLoaderDialog(&screen);
    third->node().setName("Third");
    EXPECT_EQ(dialogNames(screen), (std::vector<std::string> { "Second", "Third" }));
}

TEST_F(ActivityTest, FinishClosesItsDialogsInOrderSkipsThoseAlreadyGoneAndDestroysTheScreenAtOnce)
{
    Activity& screen = ui.openScreen();
    Ref<Activity> screenRef(screen);
    std::vector<std::string> closed;
    auto* gone = ui.dialogs.getMessagePopDialog(&screen);
    auto* a = ui.dialogs.getConfirmDialogView(&screen);
    auto* b = ui.dialogs.getMessagePopDialog(&screen);
    gone->setEventOnClose([&] { closed.push_back("gone"); });
    a->setEventOnClose([&] { closed.push_back("a"); });
    b->setEventOnClose([&] { closed.push_back("b"); });
    // Taken before finish(), because the raw pointers must not be used once the shake has ended
    // and the dialogs are destroyed.
    Ref<DialogBase> aRef(a), bRef(b);
    // Destroying a node is not closing its dialog, so "gone" is not reported. It leaves an empty
    // entry in front of a and b that finish() has to step over.
    gone->node().destroyNow();

    screen.finish();

    EXPECT_FALSE(screenRef) << "destroyed at once, not at the end of the frame";
    EXPECT_EQ(closed, (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(aRef && aRef->isClosing()) << "the dialogs shake before they go";
    ui.run(0.4);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
}

TEST_F(ActivityTest, FinishAtFrameEndClosesItsDialogsAtOnceAndKeepsTheScreenUntilTheFrameEnds)
{
    Activity& screen = ui.openScreen();
    Ref<Activity> screenRef(screen);
    bool closed = false;
    ui.dialogs.getMessagePopDialog(&screen)->setEventOnClose([&] { closed = true; });

    screen.finishAtFrameEnd();

    EXPECT_TRUE(closed);
    EXPECT_TRUE(screenRef) << "later reports of the same frame still reach the screen";
    ui.frame();
    EXPECT_FALSE(screenRef);
}

TEST_F(ActivityTest, TwoBackKeyPressesOpenTwoExitQuestions)
{
    auto& lobby = ui.openScreen<ExitingView>("Lobby");
    ui.events.input().pushKey(Key::Escape);
    // A frame for each press: the second key is handled with the first question already open,
    // which shows that an open question does not hold back another.
    ui.frame();
    ui.events.input().pushKey(Key::Escape);
    ui.frame();

    ASSERT_EQ(lobby.dialogBases.size(), 2u);
    std::size_t questions = 0;
    for (auto& d : lobby.dialogBases)
        if (dynamic_cast<ConfirmDialogView*>(d.get()))
            ++questions;
    EXPECT_EQ(questions, 2u);
    EXPECT_EQ(ui.dialogLayer.childCount(), 2u);
}

TEST_F(ActivityTest, ScreensWithoutABackKeyAnswerIgnoreIt)
{
    Activity& screen = ui.openScreen();
    ui.events.input().pushKey(Key::Escape);
    ui.frame();
    EXPECT_TRUE(screen.dialogBases.empty());
}

TEST_F(ActivityTest, TheExitQuestionFinishesTheScreenAndQuitsOnYesAndOnlyClosesOnNo)
{
    auto& lobby = ui.openScreen<ExitingView>("Lobby");
    Ref<Activity> lobbyRef(lobby);
    lobby.confirmExit();
    auto* question = dynamic_cast<ConfirmDialogView*>(lobby.dialogBases.back().get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message->text(), engine::Localization::instance().text("ExitConfirm"));
    EXPECT_FALSE(question->closeButton->node().activeSelf()) << "no close button";

    question->negativeClick();
    EXPECT_TRUE(lobbyRef);
    EXPECT_FALSE(engine::Device::instance().isQuitRequested());
    EXPECT_TRUE(question->isClosing());

    // No frame has run since the "no", so the first question is still shaking and still listed.
    // The new one is appended behind it, which is why back() finds the right dialog.
    lobby.confirmExit();
    auto* again = dynamic_cast<ConfirmDialogView*>(lobby.dialogBases.back().get());
    ASSERT_NE(again, nullptr);
    // The screen is destroyed inside this call. From here on only lobbyRef may be asked about it,
    // not the lobby reference.
    again->positiveClick();
    EXPECT_FALSE(lobbyRef);
    EXPECT_TRUE(engine::Device::instance().isQuitRequested());
}
