/*
 * Follows a dialog from the request to close until it is destroyed. OnClose raises the close event
 * during the call, stops the dialog's controls from taking presses and starts a shake of 0.3 s,
 * and the node is destroyed when that ends. Until then the dialog is still on the layer and in its
 * screen's dialogBases. The tests cover what can happen in between: a second close, a tap, or
 * another dialog opened by the close event.
 */
#include "client/foundation/framework/DialogBase.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

namespace {

struct DialogBaseTest : ::testing::Test {
    FrameworkScene ui;
    Activity& screen = ui.openScreen();

    // Covers the opening animation, 0.3 s of growing and 0.1 s of settling, as well as the closing
    // shake of 0.3 s.
    void settle() { ui.run(0.5); }
};

} // namespace

TEST_F(DialogBaseTest, ClosingShakesTheScaleFor03sThenDestroysTheDialog)
{
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    // The opening animation changes the scale too. It has to be over, or the checks below would
    // measure it instead of the shake.
    settle();
    Ref<DialogBase> ref(dialog);
    dialog->OnClose();

    bool moved = false;
    // 17 frames of 1/60 s are about 0.283 s, just short of the 0.3 s shake. The 0.05 s run after
    // the loop brings it to about 0.333 s, past the end.
    for (int frame = 0; frame < 17; ++frame) {
        ui.frame();
        ASSERT_TRUE(ref) << "still there at frame " << frame;
        Vec3 s = ref->node().localScale();
        moved = moved || s != Vec3::one();
        // The shake may take x and y from 0.8 to 1.2; the small extra allows for float rounding.
        EXPECT_LE(std::abs(s.x - 1), 0.2f + 1e-4f);
        EXPECT_LE(std::abs(s.y - 1), 0.2f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    ui.run(0.05);
    EXPECT_FALSE(ref);
}

TEST_F(DialogBaseTest, ACloseEventThatOpensAnotherDialogOpensItWhileTheFirstShakesForTheSameScreen)
{
    auto* first = ui.dialogs.getConfirmDialogView(&screen);
    settle();
    Ref<DialogBase> firstRef(first);
    DialogBase* second = nullptr;
    // The event runs inside OnClose, when the closing dialog still knows its screen and can pass
    // it on to the next one.
    first->setEventOnClose([&] { second = ui.dialogs.getMessagePopDialog(first->activity.get()); });

    first->OnClose();

    ASSERT_NE(second, nullptr);
    Ref<DialogBase> secondRef(second);
    EXPECT_TRUE(firstRef) << "the first dialog is still on screen, shaking";
    EXPECT_EQ(second->activity.get(), &screen);
    ASSERT_EQ(screen.dialogBases.size(), 2u);
    EXPECT_EQ(ui.dialogLayer.childCount(), 2u);

    settle();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(secondRef);
    EXPECT_EQ(secondRef->node().localScale(), Vec3::one()) << "the second opened fully meanwhile";
    // The first dialog's entry is empty by now but still listed. removeDialog takes no argument:
    // it drops the entries whose dialogs are gone, so two become one.
    screen.removeDialog();
    ASSERT_EQ(screen.dialogBases.size(), 1u);
    EXPECT_EQ(screen.dialogBases[0].get(), second);
}

TEST_F(DialogBaseTest, TheCloseButtonClosesTheDialog)
{
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    int closes = 0;
    dialog->setEventOnClose([&] { ++closes; });
    dialog->closeButton->onClick();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(DialogBaseTest, ALaterCloseEventReplacesTheEarlierOne)
{
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    std::string heard;
    dialog->setEventOnClose([&] { heard = "first"; });
    dialog->setEventOnClose([&] { heard = "second"; });
    dialog->OnClose();
    EXPECT_EQ(heard, "second");
}

TEST_F(DialogBaseTest, ADialogClosedTwiceReportsItsCloseOnce)
{
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    int closes = 0;
    dialog->setEventOnClose([&] { ++closes; });
    dialog->OnClose();
    // The dialog is still shaking after 0.1 s and therefore still in the screen's list, so
    // finish() comes upon it a second time.
    ui.run(0.1);
    screen.finish();
    EXPECT_EQ(closes, 1);
}

TEST_F(DialogBaseTest, TheCloseButtonCanBeHiddenAndShownAgain)
{
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    dialog->closeButtonEnable(false);
    EXPECT_FALSE(dialog->closeButton->node().activeSelf());
    dialog->closeButtonEnable(true);
    EXPECT_TRUE(dialog->closeButton->node().activeSelf());

    auto* loader = ui.dialogs.getLoaderDialog(&screen);
    loader->closeButtonEnable(false); // the loader has no close button: nothing to hide
    EXPECT_FALSE(loader->closeButton);
}

TEST(ClosingDialog, EveryControlOfItIgnoresPressesAndKeepsItsLook)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    // A button of the dialog's own, as the bigger dialogs have, inside an inactive panel too.
    int ownClicks = 0;
    Button& own = addButton(dialog->node(), "Collect", "Collect");
    own.onClick.subscribe([&] { ++ownClicks; });
    Node& panel = dialog->node().createChild("Hidden panel");
    panel.setActive(false);
    Button& hidden = addButton(panel, "Later", "Later");
    ui.frame();
    own.onPointerClick({});
    ASSERT_EQ(ownClicks, 1) << "a live dialog's button works";
    // Taken while the button still works, to compare with its look once it no longer takes
    // presses.
    Color shownBefore = own.node().getComponent<Image>()->stateTint();

    dialog->OnClose();
    ui.frame();

    EXPECT_FALSE(own.interactable());
    // Controls below an inactive node are switched off as well, so showing the panel during the
    // shake would not bring back a working button.
    EXPECT_FALSE(hidden.interactable());
    EXPECT_FALSE(dialog->closeButton->interactable());
    own.onPointerClick({});
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(own.node().getComponent<Image>()->stateTint(), shownBefore) << "no greying while it shakes";
    ui.run(0.5);
}

TEST(ClosingDialog, TheDialogItsCloseEventOpensStillTakesTaps)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    auto* first = ui.dialogs.getMessagePopDialog(&screen);
    ConfirmDialogView* next = nullptr;
    first->setEventOnClose([&] { next = ui.dialogs.getConfirmDialogView(&screen); });
    int answers = 0;

    // The next dialog is created in the middle of this call. Switching off the controls must stay
    // within the closing dialog and not reach others on the same layer.
    first->OnClose();
    ASSERT_NE(next, nullptr);
    next->setEvents([&] { ++answers; }, nullptr);
    EXPECT_TRUE(next->positiveButton->interactable());
    next->positiveButton->onPointerClick({});
    ui.run(0.5);

    EXPECT_EQ(answers, 1);
}
