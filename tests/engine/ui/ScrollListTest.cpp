/*
 * Scrolls a list of rows through queued pointer and wheel events and checks where the content ends
 * up. The fixture's layout group and size fitter give the content its height, the mask clips it to
 * the viewport, and the ScrollList moves it by changing its local position. That position is the
 * measure used throughout: 150 shows the top of the list and 1850 its end. Events take effect when
 * the scene advances.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A table list: a 400 x 300 viewport over 20 rows of 100.
struct TableList : ::testing::Test {
    Scene scene;
    EventSystem& events = scene.root().addComponent<EventSystem>();
    Node& view = scene.root().createChild("Viewport");
    Node& content = view.createChild("Content");
    ScrollList& scroll = view.addComponent<ScrollList>();

    void SetUp() override
    {
        view.setSize({ 400, 300 });
        view.addComponent<Image>();
        view.addComponent<RectMask>();
        content.setSize({ 400, 0 });
        // With the pivot on the top edge, the local y is the height of the content's top, so 150
        // lines it up with the top of the 300 high viewport.
        content.setPivot({ 0.5f, 1 });
        content.setLocalPosition({ 0, 150, 0 });
        auto& layout = content.addComponent<VerticalLayoutGroup>();
        layout.controlChildWidth = layout.controlChildHeight = layout.childForceExpandWidth = true;
        content.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 20; ++i) {
            Node& row = content.createChild("Row" + std::to_string(i));
            row.addComponent<Image>();
            row.addComponent<Button>();
            row.addComponent<LayoutElement>().preferredHeight = 100;
        }
        scroll.setContent(&content);
        // The rows and the content have their real heights after this call: 20 rows of 100 make
        // 2000, which the scroll range of 1700 depends on.
        Layout::rebuild(scene.root());
    }

    // The whole gesture, from press to release, is queued and handled in one frame. It starts on a
    // row with a Button, so the list has to receive drags that begin on its children.
    void drag(float fromY, float toY, int steps = 4)
    {
        events.input().pushPointerDown(0, fromY);
        for (int i = 1; i <= steps; ++i)
            events.input().pushPointerMove(0, fromY + (toY - fromY) * static_cast<float>(i) / steps);
        events.input().pushPointerUp(0, toY);
        scene.advance(1.0 / 60);
    }
    float contentTop() const { return content.localPosition().y; }
};

} // namespace

TEST_F(TableList, DragMovesTheRowsAndRowsOutsideTheViewCannotBePressed)
{
    EXPECT_FLOAT_EQ(content.size().y, 2000);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "it starts at the top";
    ASSERT_NE(HitTest::topmost(scene.root(), { 0, 100 }), nullptr);
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 100 })->name(), "Row0");
    // Row4 spans y -250 to -350, so it does lie under the point and the mask alone keeps it from
    // being hit.
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, -300 }), nullptr) << "row 4 lies below the viewport, clipped away";

    scroll.inertia = false;
    drag(-100, 150);
    EXPECT_FLOAT_EQ(contentTop(), 150 + 250);
    ASSERT_NE(HitTest::topmost(scene.root(), { 0, 140 }), nullptr);
    // With the top at 400, Row2 spans 200 to 100.
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 140 })->name(), "Row2") << "rows of 100 from 400 down";
}

TEST_F(TableList, ElasticListSpringsBackPastItsEnd)
{
    scroll.inertia = false;
    // Following the finger fully would move the top by -200, from 150 to -50. Staying above 0
    // shows the pull is damped.
    drag(100, -100);
    float stretched = contentTop();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 150) << "pulled down past the top, it follows the finger only part of the way";
    EXPECT_GT(stretched - 150, -200);
    scene.advanceTime(1.0);
    EXPECT_FLOAT_EQ(contentTop(), 150) << "it springs back to the top";
}

TEST_F(TableList, ClampedListStopsAtTheBottom)
{
    scroll.movementType = MovementType::Clamped;
    scroll.inertia = false;
    // One drag moves at most 280. Six would reach 1680, just short of the 1700 available, so the
    // seventh is the one that runs into the stop.
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    drag(-140, 140, 10);
    EXPECT_FLOAT_EQ(contentTop(), 150 + 1700) << "the last row's bottom meets the viewport's bottom";
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

TEST_F(TableList, AFlingCoastsAndSlowsDown)
{
    events.input().pushPointerDown(0, -100);
    // Unlike in drag(), the moves are spread over frames, giving the list a speed to measure: 40
    // units per frame at 60 frames a second is 2400 a second.
    scene.advance(1.0 / 60);
    for (int i = 1; i <= 5; ++i) {
        events.input().pushPointerMove(0, -100 + 40.0f * i);
        scene.advance(1.0 / 60);
    }
    // Released where the last move ended, so lifting the finger adds no movement of its own.
    events.input().pushPointerUp(0, 100);
    scene.advance(1.0 / 60);
    float released = contentTop();
    EXPECT_GT(scroll.velocity().y, 0);
    scene.advanceTime(0.5);
    float later = contentTop();
    EXPECT_GT(later, released) << "it keeps going after the finger lifts";
    scene.advanceTime(5);
    EXPECT_FLOAT_EQ(scroll.velocity().y, 0) << "and comes to rest";
}

TEST_F(TableList, WheelAndNormalizedPosition)
{
    events.input().pushScroll(0, 0, 0, -2);
    scene.advance(1.0 / 60);
    EXPECT_FLOAT_EQ(contentTop(), 150 + 2 * scroll.scrollSensitivity) << "turning the wheel towards the user shows rows further down";
    scroll.setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(contentTop(), 150 + 1700);
    scroll.setVerticalNormalizedPosition(0.5f);
    // The position runs from 1 at the top to 0 at the bottom, so the top edge is at 150 + (1 - p)
    // * 1700, and one half gives 1000. It applies at once, without a frame.
    EXPECT_FLOAT_EQ(contentTop(), 150 + 850);
}
