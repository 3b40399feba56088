/*
 * Renders the framework's dialogs, loader and toast over a showcase screen and checks the picture
 * by sampling colours at canvas positions. The fixture builds the UI root, opens the screen
 * through the UI manager, and then the tests ask the dialog manager or the toast for what they
 * need, let time pass, draw and sample. Positions are worked out from the layout's own constants,
 * so they follow when a size changes. The last test needs no drawing: it checks that each template
 * connects its component to its parts.
 */
#include "client/layout/DialogLayouts.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/ToastView.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/ShowcaseLayout.h"
#include "client/layout/UiRootLayout.h"
#include "engine/platform/Localization.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using namespace punto;
using layout::ShowcasePlaces;

namespace {

std::filesystem::path outputPath(const char* name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The whole UI of the framework on a showcase screen, drawn at half the reference canvas.
struct ScreenshotFixture : ::testing::Test {
    // Members are initialised in this order: the scene must exist before the UI root is added to
    // it, and both before the constructor body runs.
    Scene scene;
    Node& ui = scene.root().addChild(layout::uiRoot());
    OffscreenTarget target { 1170, 540 };
    Activity* screen = nullptr;

    ScreenshotFixture()
    {
        // The manager takes its static instance on its first frame, so one has to pass before
        // Instance is used below.
        scene.advance(1.0 / 60.0);
        Node* made = UIManager::Instance->openTemplate([] {
            auto node = layout::showcaseScreen();
            // The showcase layout gets its Activity here, because the dialog manager is asked for
            // dialogs on behalf of one.
            node->addComponent<Activity>();
            return node;
        });
        screen = made->getComponent<Activity>();
        scene.advanceTime(0.5);
    }

    Picture::Pixel at(float x, float y) const { return target.pixelAt({ x, y }); }
    // Returns void because gtest's ASSERT macros leave the function with a plain return.
    void draw(const char* file)
    {
        ASSERT_TRUE(target.ok()) << target.error();
        target.render(scene.root());
        EXPECT_TRUE(target.savePng(outputPath(file)));
    }
};

int brightness(Picture::Pixel p) { return p[0] + p[1] + p[2]; }
// Red and green must both stand well above blue: (212, 175, 55) passes, ivory does not because its
// blue is too close.
bool isGold(Picture::Pixel p) { return p[0] > 150 && p[1] > 100 && p[0] > p[2] + 80 && p[1] > p[2] + 40; }
bool isIvory(Picture::Pixel p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }
// Compares channels instead of brightness, so felt still counts when dimmed: (11, 74, 48) passes,
// and so does half of it, (5, 37, 24).
bool isFelt(Picture::Pixel p) { return p[1] > p[0] + 10 && p[1] > p[2]; }

// How many pixels of the canvas rectangle pass the test, sampled every two canvas units.
template<typename Test>
int countIn(const OffscreenTarget& target, Rect area, Test test)
{
    // At half scale two canvas units are one pixel of the target, so neighbouring samples read
    // neighbouring pixels.
    int n = 0;
    for (float y = area.y; y < area.yMax(); y += 2)
        for (float x = area.x; x < area.xMax(); x += 2)
            n += test(target.pixelAt({ x, y })) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ScreenshotFixture, AConfirmationOverAScreenWithRichTextARotatedCardAndAGradient)
{
    draw("framework-screen.png");
    // Kept for comparison with the same point once the backdrop is up; it must be felt to begin
    // with.
    auto feltBefore = at(-1080, 300);
    ASSERT_TRUE(isFelt(feltBefore));
    EXPECT_GT(countIn(target, { -450, ShowcasePlaces::TitleY - 40, 380, 80 }, isGold), 200) << "PUNTO in gold";

    auto* question = DialogManager::Instance->getConfirmDialogView(screen);
    ASSERT_NE(question, nullptr);
    question->setMessage("Take a seat at the <color=#FFD54A><b>Grand Master</b></color> table?");
    question->changeButtonName(Localization::instance().text("Ok"), Localization::instance().text("No"));
    scene.advanceTime(0.6);
    draw("framework-confirmation.png");

    // The backdrop dims the screen around the dialog.
    auto feltAfter = at(-1080, 300);
    EXPECT_TRUE(isFelt(feltAfter));
    EXPECT_LT(brightness(feltAfter) * 2, brightness(feltBefore));

    // The dialog: gold frame, green felt inside, a gold "OK" and a burgundy "No".
    const float w = FrameworkArt::ConfirmPanelSize.x, h = FrameworkArt::ConfirmPanelSize.y;
    // The panel's size includes a margin for its shadow on each side, so the visible frame starts
    // m inside the edge.
    const float m = FrameworkArt::ShadowMargin;
    EXPECT_TRUE(isGold(at(0, h / 2 - m - 3))) << "frame";
    EXPECT_TRUE(isFelt(at(-w / 2 + m + 40, 0))) << "inside";
    const float buttonsY = -h / 2 + m + 100;
    // The buttons are centred 210 to either side; sampling 120 further out avoids their labels.
    EXPECT_TRUE(isGold(at(-210 - 120, buttonsY - 10)));
    auto no = at(210 + 120, buttonsY - 10);
    EXPECT_GT(no[0], no[1] * 2) << "burgundy";
    // The message's colour tag shows in gold inside the dialog, the rest in ivory.
    Rect message { -460, -20, 920, 120 };
    EXPECT_GT(countIn(target, message, isGold), 80);
    EXPECT_GT(countIn(target, message, isIvory), 80);

    // The ace is turned clockwise: its top edge rises on the left and falls on the right.
    const float ax = ShowcasePlaces::AceX, ay = ShowcasePlaces::CardsY;
    EXPECT_FALSE(isFelt(at(ax - 60, ay + 163))) << "the raised left of the top edge is card";
    EXPECT_TRUE(isFelt(at(ax + 100, ay + 150))) << "the lowered right of the top edge leaves felt";
    EXPECT_FALSE(isFelt(at(ax, ay))) << "the card's middle";

    // The banner: burgundy at its lower edge, gold at its upper edge (dimmed alike).
    const float bx = -600, bottom = ShowcasePlaces::BannerY - ShowcasePlaces::BannerHeight / 2 + 3,
                top = ShowcasePlaces::BannerY + ShowcasePlaces::BannerHeight / 2 - 3;
    // Both points are 3 units inside the banner. They lie under the backdrop too, so ratios
    // between channels are compared, not fixed levels.
    auto low = at(bx, bottom), high = at(bx, top);
    EXPECT_GT(low[0], low[1] * 2) << "burgundy below";
    EXPECT_GT(high[0], high[2] * 2) << "gold above";
    EXPECT_GT(high[1], low[1] * 3);
}

TEST_F(ScreenshotFixture, ALoaderAndAToast)
{
    auto* loader = DialogManager::Instance->getLoaderDialog(screen);
    ASSERT_NE(loader, nullptr);
    // Shown for 1.5 s and drawn after 1.0 s, so the toast is still up in the picture.
    ToastView::show("Welcome to the table!", 1.5);
    scene.advanceTime(1.0);
    draw("framework-loader-toast.png");

    // The rings: most of each circle is lit, in gold or ivory.
    auto lit = [](Picture::Pixel p) { return p[0] > 140 && p[0] > p[2] + 40; };
    const Vec2 centre { 0, 15 };
    for (float radius : { FrameworkArt::OuterRingSize, FrameworkArt::MiddleRingSize, FrameworkArt::InnerRingSize }) {
        // Moves the sampling circle inwards from the ring picture's edge, by 10 units for the
        // outer ring and 8 for the others, to run along the drawn band.
        float r = radius / 2 - (radius == FrameworkArt::OuterRingSize ? 10 : 8);
        int shown = 0;
        // 72 steps of 5 degrees go once round the circle. More than 24 must be lit, and at least
        // one must not, or the ring would have no gap and its turning could not be seen.
        for (int k = 0; k < 72; ++k) {
            float a = k * 5 * DegToRad;
            shown += lit(at(centre.x + std::cos(a) * r, centre.y + std::sin(a) * r)) ? 1 : 0;
        }
        EXPECT_GT(shown, 72 / 3) << "ring of size " << radius;
        EXPECT_LT(shown, 72) << "with a gap";
    }
    EXPECT_GT(countIn(target, { -300, -200, 600, 70 }, isIvory), 60) << "Please wait";

    // The toast: a dark pill with ivory text near the bottom.
    const float toastY = layout::ToastY;
    EXPECT_LT(brightness(at(-440, toastY)), 120) << "dark pill";
    EXPECT_GT(countIn(target, { -300, toastY - 30, 600, 60 }, isIvory), 60);
}

TEST(DialogLayouts, EachTemplateWiresItsDialogToItsParts)
{
    // No frame is run in this test, so the references have to be in place as soon as a template
    // returns.
    Scene scene;
    Node& holder = scene.root().createChild("Holder");

    Node& confirm = holder.addChild(layout::confirmDialogView());
    auto* question = confirm.getComponent<ConfirmDialogView>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->message && question->positiveButton && question->negativeButton && question->closeButton);
    EXPECT_EQ(question->positiveButton->node().findChild("Label")->getComponent<Text>()->text(), "Yes");
    // Compared with the localised text, not a literal, so the check follows the language table.
    EXPECT_EQ(question->negativeButton->node().findChild("Label")->getComponent<Text>()->text(),
        Localization::instance().text("No"));

    Node& loader = holder.addChild(layout::loaderDialog());
    auto* busy = loader.getComponent<LoaderDialog>();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->loader1 && busy->loader2 && busy->loader3 && busy->message);
    EXPECT_FALSE(busy->closeButton) << "a loader is closed by its holder only";

    Node& message = holder.addChild(layout::messagePopDialog());
    auto* popup = message.getComponent<MessagePopDialog>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->message && popup->closeButton);

    Node& basic = holder.addChild(layout::basicDialog("FAQ"));
    ASSERT_NE(basic.getComponent<BasicDialog>(), nullptr);
    EXPECT_EQ(basic.findChild("Title")->getComponent<Text>()->text(), "FAQ");
}
