/*
 * Tests the layer that opens dialogs and shows a backdrop behind them. A getter runs the template
 * function stored for its dialog, puts the result on the layer, ties it to the given screen and
 * returns the component asked for, or null if there is none. The new dialog then grows into place
 * over the following frames. The backdrop follows a scan of the layer's children, so the tests run
 * a frame before they look at it.
 */
#include "client/foundation/framework/DialogManager.h"

#include "FrameworkScene.h"

#include <gtest/gtest.h>

using namespace framework_test;

namespace {

// A dialog of a later screen, opened through its typed getter.
class StandInShopDialog : public DialogBase { };

// The root carries no other component, so this fits the shop getter and serves as the wrong kind
// of dialog for a getter that wants a BasicDialog.
std::unique_ptr<Node> shopTemplate()
{
    auto root = std::make_unique<Node>("Shop");
    root->addComponent<StandInShopDialog>();
    return root;
}

struct DialogManagerTest : ::testing::Test {
    FrameworkScene ui;
    Activity& screen = ui.openScreen();
};

float scaleOf(const DialogBase& dialog) { return dialog.node().localScale().x; }

} // namespace

// The constructor of FrameworkScene has already run that first frame, so nothing has to be
// advanced here.
TEST_F(DialogManagerTest, TheLayerTakesItsInstanceAndBackdropOnItsFirstFrame)
{
    EXPECT_EQ(DialogManager::Instance.get(), &ui.dialogs);
    EXPECT_EQ(ui.dialogs.imageDialog.get(), &ui.backdrop);
}

TEST_F(DialogManagerTest, OpeningMakesAFreshDialogOnTheLayerForTheScreen)
{
    auto* first = ui.dialogs.getMessagePopDialog(&screen);
    auto* second = ui.dialogs.getMessagePopDialog(&screen);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->node().parent(), &ui.dialogLayer);
    EXPECT_EQ(first->activity.get(), &screen);
    ASSERT_EQ(screen.dialogBases.size(), 2u);
    EXPECT_EQ(screen.dialogBases[0].get(), first);
    EXPECT_EQ(screen.dialogBases[1].get(), second);
}

TEST_F(DialogManagerTest, TheOpeningAnimationGrowsFromHalfTo105In03sThenSettlesAt1In01s)
{
    auto* dialog = ui.dialogs.getConfirmDialogView(&screen);
    // The starting scale is set by the getter itself, before any frame, so the dialog never
    // appears at full size first.
    EXPECT_FLOAT_EQ(scaleOf(*dialog), 0.5f);
    // The runs add up to 0.15 s (growing), 0.3 s (the peak of 1.05), 0.35 s (settling) and 0.4 s
    // (at rest).
    ui.run(0.15);
    EXPECT_GT(scaleOf(*dialog), 0.5f);
    EXPECT_LT(scaleOf(*dialog), 1.05f);
    ui.run(0.15);
    EXPECT_NEAR(scaleOf(*dialog), 1.05f, 1e-4f);
    ui.run(0.05);
    EXPECT_LT(scaleOf(*dialog), 1.05f);
    EXPECT_GT(scaleOf(*dialog), 1.0f);
    ui.run(0.05);
    EXPECT_FLOAT_EQ(scaleOf(*dialog), 1.0f);
    EXPECT_EQ(dialog->node().localScale(), Vec3::one()) << "on every axis";
}

TEST_F(DialogManagerTest, TheBackdropShowsExactlyWhileADialogExists)
{
    EXPECT_FALSE(ui.backdrop.enabled());
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    ui.frame();
    EXPECT_TRUE(ui.backdrop.enabled());
    EXPECT_EQ(ui.dialogs.i, 0u) << "the scan stops at the first active dialog";
    dialog->OnClose();
    // 0.2 s is inside the 0.3 s shake; the next run makes 0.4 s, after which the dialog is gone.
    ui.run(0.2);
    EXPECT_TRUE(ui.backdrop.enabled()) << "still shaking";
    ui.run(0.2);
    EXPECT_EQ(ui.dialogLayer.childCount(), 0u);
    EXPECT_FALSE(ui.backdrop.enabled());
}

TEST_F(DialogManagerTest, AnInactiveChildOfTheLayerDoesNotShowTheBackdrop)
{
    // This child takes index 0 and is passed over, so the scan stops at the dialog with i at 1.
    // Once the dialog is destroyed only the inactive child is left, and i ends at 1 again, now the
    // number of children.
    ui.dialogLayer.createChild("Hidden").setActive(false);
    auto* dialog = ui.dialogs.getMessagePopDialog(&screen);
    ui.frame();
    EXPECT_TRUE(ui.backdrop.enabled());
    EXPECT_EQ(ui.dialogs.i, 1u);
    dialog->node().destroyNow();
    ui.frame();
    EXPECT_FALSE(ui.backdrop.enabled());
    EXPECT_EQ(ui.dialogs.i, 1u) << "scanned to the end";
}

TEST_F(DialogManagerTest, TypedGettersOpenTheDialogsOfLaterScreens)
{
    ui.dialogs.shopDialog = shopTemplate;
    StandInShopDialog* shop = ui.dialogs.getShopDialog<StandInShopDialog>(&screen);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->activity.get(), &screen);
}

TEST_F(DialogManagerTest, AMissingTemplateOrAWrongDialogGivesNone)
{
    // FrameworkScene sets no template for the rules, so nothing is created and the layer stays
    // empty.
    EXPECT_EQ(ui.dialogs.getGameRuleDialogView(&screen), nullptr);
    EXPECT_EQ(ui.dialogLayer.childCount(), 0u);

    // Here a template exists but makes another kind of dialog. The null result does not mean that
    // nothing was opened.
    ui.dialogs.faqDialog = shopTemplate;
    EXPECT_EQ(ui.dialogs.getFaqDialogView(&screen), nullptr) << "the shop is not a basic dialog";
    EXPECT_EQ(ui.dialogLayer.childCount(), 1u) << "what the template made is still opened";
}

TEST_F(DialogManagerTest, AnInformationGetterReturnsTheBasicDialogOfTheNewDialog)
{
    ui.dialogs.gameRulesDialog = [] {
        auto root = std::make_unique<Node>("Rules");
        root->addComponent<BasicDialog>();
        return root;
    };
    BasicDialog* rules = ui.dialogs.getGameRuleDialogView(&screen);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->node().name(), "Rules");
}
