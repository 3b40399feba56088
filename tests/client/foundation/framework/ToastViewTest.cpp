/*
 * Drives toasts on a hand-stepped scene clock, checking that the static show call reaches the
 * current instance and that a newer toast gets a full wait of its own.
 */
#include "client/foundation/framework/ToastView.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

TEST(ToastView, TakesItsInstanceAtConstruction)
{
    ToastView toast;
    EXPECT_EQ(ToastView::Instance.get(), &toast);
}

TEST(ToastView, ShowsTheMessageForItsTimeThenHides)
{
    FrameworkScene ui;
    ToastView::show("No more bets!", 1.5);
    EXPECT_TRUE(ui.toastNode.activeSelf());
    EXPECT_EQ(ui.toastText.text(), "No more bets!");
    ui.run(1.4);
    EXPECT_TRUE(ui.toastNode.activeSelf());
    ui.run(0.2);
    EXPECT_FALSE(ui.toastNode.activeSelf());
    EXPECT_FALSE(ui.toast.waitRoutine.isRunning());
}

TEST(ToastView, ASecondToastStaysForItsOwnFullTime)
{
    FrameworkScene ui;
    ToastView::show("first", 1.5);
    ui.run(1.0);
    ToastView::show("second", 1.5);
    EXPECT_EQ(ui.toastText.text(), "second");
    // Now 2.0 s in. The first toast would have ended at 1.5 s, but the second, shown at 1.0 s,
    // lasts until 2.5 s: still up at 2.4 s, gone at 2.6 s.
    ui.run(1.0);
    EXPECT_TRUE(ui.toastNode.activeSelf()) << "the first toast's time is up, the second's is not";
    ui.run(0.4);
    EXPECT_TRUE(ui.toastNode.activeSelf());
    ui.run(0.2);
    EXPECT_FALSE(ui.toastNode.activeSelf());
}

TEST(ToastView, WithNoToastInTheSceneNothingHappens)
{
    ToastView::Instance.reset();
    ToastView::show("nobody hears this", 1.5);
    EXPECT_FALSE(ToastView::Instance);
}
