/*
 * Builds the UI root in a bare scene, steps one frame and checks what came up: the order of the
 * children, the singletons reached through their Instance pointers, and the parts that start
 * hidden.
 */
#include "client/layout/UiRootLayout.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/Menus.h"
#include "client/foundation/framework/ToastView.h"
#include "client/foundation/framework/UIManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace punto;

TEST(UiRootLayout, TheFourLayersAboveScreensComeLastAndTheSingletonsWakeOnTheFirstFrame)
{
    Scene scene;
    Node& ui = scene.root().addChild(layout::uiRoot());
    // The Instance pointers read below are checked only after this frame, the one in which the
    // components wake.
    scene.advance(1.0 / 60.0);

    // Asserted, not expected, because the lines below index children 0 to 3 and need them to
    // exist.
    ASSERT_EQ(ui.childCount(), UIManager::AlwaysOnTopCount);
    EXPECT_NE(ui.child(0)->getComponent<Menus>(), nullptr);
    EXPECT_EQ(ui.child(1)->getComponent<DialogManager>(), DialogManager::Instance.get());
    EXPECT_EQ(ui.child(2)->getComponent<ToastView>(), ToastView::Instance.get());
    EXPECT_EQ(ui.child(3)->name(), "Services");
    EXPECT_EQ(ui.getComponent<UIManager>(), UIManager::Instance.get());
    EXPECT_NE(EventSystem::current(), nullptr);

    EXPECT_FALSE(ui.child(2)->activeSelf()) << "the toast waits to be shown";
    EXPECT_FALSE(DialogManager::Instance->imageDialog->enabled()) << "no dialog, no backdrop";
    EXPECT_TRUE(DialogManager::Instance->loaderDialog && DialogManager::Instance->messagePopDialog
        && DialogManager::Instance->confirmDialogView && DialogManager::Instance->gameRulesDialog
        && DialogManager::Instance->faqDialog);
}
