/*
 * Opens a message pop-up through the dialog layer and checks that setMessage writes its text and
 * returns the same dialog for further calls.
 */
#include "client/foundation/framework/MessagePopDialog.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

TEST(MessagePopDialog, SetMessageShowsItAndReturnsThePopUp)
{
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
    MessagePopDialog* popup = ui.dialogs.getMessagePopDialog(&screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(&popup->setMessage("Wrong password"), popup);
    EXPECT_EQ(popup->message->text(), "Wrong password");
}
