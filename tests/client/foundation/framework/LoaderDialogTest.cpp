/*
 * Checks that the loader turns its three rings by spinSpeed degrees a second, the middle one
 * backwards, and that setMessage writes the text and returns the same loader.
 */
#include "client/foundation/framework/LoaderDialog.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

TEST(LoaderDialog, TheOuterAndInnerRingsTurnAtSpinSpeedAndTheMiddleOneTheOtherWay)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    LoaderDialog* loader = ui.dialogs.getLoaderDialog(&screen);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->spinSpeed, 60);

    ui.run(1.0);

    EXPECT_NEAR(loader->loader1->node().localEulerAngles().z, 60.0f, 1e-3f);
    EXPECT_NEAR(loader->loader2->node().localEulerAngles().z, -60.0f, 1e-3f);
    EXPECT_NEAR(loader->loader3->node().localEulerAngles().z, 60.0f, 1e-3f);
    EXPECT_EQ(loader->loader1->node().localEulerAngles().y, 0.0f) << "about the view axis only";

    // The speed can change while the rings turn, and they go on from where they are: 60 degrees so
    // far plus 180 * 0.5 gives 150.
    loader->spinSpeed = 180;
    ui.run(0.5);
    EXPECT_NEAR(loader->loader1->node().localEulerAngles().z, 150.0f, 1e-3f);
}

TEST(LoaderDialog, SetMessageShowsItAndReturnsTheLoaderForItsHolder)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    LoaderDialog* loader = ui.dialogs.getLoaderDialog(&screen);
    EXPECT_EQ(&loader->setMessage("Please wait"), loader);
    EXPECT_EQ(loader->message->text(), "Please wait");
}
