/*
 * Pushes pointer and key events into the input queue of a scene's event system and checks how
 * buttons, the selection, press triggers and scroll lists respond. The events are queued first,
 * the scene is then advanced by a frame, and the results are read after that. Positions are in the
 * scene's own units, with a button's position at its centre, so the tests can tell from its size
 * whether a point hits it.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Screen : ::testing::Test {
    Scene scene;
    // The member order matters: the scene must exist before the event system is added to its root,
    // and the input queue is taken from that event system.
    EventSystem& events = scene.root().addComponent<EventSystem>();
    InputQueue& input = events.input();

    // Builds a button with an image and a text label. The label is as large as the button, so a
    // press lies within both and has to count for the button on the parent. The tests read
    // targetGraphic() without ever setting it.
    Button& button(Node& parent, const std::string& name, Vec2 position, Vec2 size = { 200, 80 })
    {
        Node& n = parent.createChild(name);
        n.setLocalPosition({ position.x, position.y, 0 });
        n.setSize(size);
        n.addComponent<Image>();
        Node& label = n.createChild("Label");
        label.setSize(size);
        label.addComponent<Text>().setText(name);
        return n.addComponent<Button>();
    }

    // Queues the press and the release together, so both are handled in a single frame and a click
    // needs no frame in between.
    void click(float x, float y)
    {
        input.pushPointerDown(x, y);
        input.pushPointerUp(x, y);
        scene.advance(1.0 / 60);
    }
};

} // namespace

TEST_F(Screen, ClickThroughTheInputQueueRaisesOnClickOnce)
{
    Button& ok = button(scene.root(), "Ok", { 0, 0 });
    int clicks = 0;
    ok.onClick.subscribe([&] { ++clicks; });
    click(10, 10);
    EXPECT_EQ(clicks, 1);
    click(500, 10);
    EXPECT_EQ(clicks, 1) << "a press beside the button clicks nothing";
}

TEST_F(Screen, ReleaseElsewhereIsNoClickAndPressShowsThePressedColour)
{
    Button& ok = button(scene.root(), "Ok", { 0, 0 });
    ok.colors.pressed = Color::rgba8(100, 100, 100);
    int clicks = 0;
    ok.onClick.subscribe([&] { ++clicks; });
    input.pushPointerDown(0, 0);
    scene.advance(1.0 / 60);
    EXPECT_TRUE(ok.isPressed());
    EXPECT_EQ(ok.targetGraphic()->stateTint(), Color::rgba8(100, 100, 100));
    EXPECT_EQ(events.pressedObject(), &ok.node());
    // The button is 200 wide around x = 0, so its right edge is at 100 and the release at 400 is
    // well outside.
    input.pushPointerMove(400, 0);
    input.pushPointerUp(400, 0);
    scene.advance(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ok.isPressed());
    scene.advanceTime(0.2);
    EXPECT_EQ(ok.targetGraphic()->stateTint(), Color::white()) << "the colour fades back once released";
}

TEST_F(Screen, ANonInteractableButtonNeitherClicksNorIsSelected)
{
    Button& ok = button(scene.root(), "Ok", { 0, 0 });
    int clicks = 0;
    ok.onClick.subscribe([&] { ++clicks; });
    ok.setInteractable(false);
    // The disabled colour shows at once, with no frame advanced since the change.
    EXPECT_EQ(ok.targetGraphic()->stateTint(), ok.colors.disabled);
    click(0, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.currentSelected(), nullptr);
    ok.setInteractable(true);
    click(0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Screen, ThePressedControlBecomesTheSelectedObject)
{
    Node& list = scene.root().createChild("Rows");
    Button& first = button(list, "Row0", { 0, 100 });
    Button& second = button(list, "Row1", { 0, -100 });
    std::vector<std::size_t> clickedRows;
    // Both rows share one handler, which reads the selection while the click is being raised. The
    // selection must therefore be set before onClick runs, or there would be no selected object to
    // ask for its index.
    for (Button* b : { &first, &second })
        b->onClick.subscribe([&] { clickedRows.push_back(events.currentSelected()->siblingIndex()); });
    click(0, -100);
    click(0, 100);
    EXPECT_EQ(clickedRows, (std::vector<std::size_t> { 1, 0 })) << "a click handler finds its row as the selected object";
    EXPECT_TRUE(first.isSelected());
    click(800, 0);
    EXPECT_EQ(events.currentSelected(), nullptr) << "a press on nothing clears the selection";
    EXPECT_FALSE(first.isSelected());
}

TEST_F(Screen, BackKeyIsSeenForOneFrame)
{
    // Counts the frames in which the back key reads as pressed. Over the four frames below, a
    // press that lasted longer than its own frame would take the count above 2.
    struct BackWatcher : Component {
        int presses = 0;
        void onFrame(double) override
        {
            if (EventSystem::current()->backKeyPressed())
                ++presses;
        }
    };
    auto& watcher = scene.root().createChild("Lobby").addComponent<BackWatcher>();
    input.pushKey(Key::Escape);
    scene.advance(1.0 / 60);
    scene.advance(1.0 / 60);
    input.pushKey(Key::Escape);
    scene.advance(1.0 / 60);
    // Read between two frames, the state is still that of the last one; the next advance clears
    // it.
    EXPECT_TRUE(events.keyPressed(Key::Escape));
    scene.advance(1.0 / 60);
    EXPECT_EQ(watcher.presses, 2) << "each press is seen in the frame it arrives, and only then";
    EXPECT_FALSE(events.keyPressed(Key::Escape));
}

TEST_F(Screen, PointerDownTriggerActsAtThePress)
{
    Node& seat = scene.root().createChild("Seat");
    seat.setSize({ 100, 100 });
    seat.addComponent<Image>();
    auto& trigger = seat.addComponent<PointerDownTrigger>();
    Vec2 pressedAt {};
    trigger.onPress.subscribe([&](const PointerEvent& e) { pressedAt = e.position; });
    input.pushPointerDown(20, 30);
    scene.advance(1.0 / 60);
    EXPECT_EQ(pressedAt, (Vec2 { 20, 30 })) << "no release needed";
}

TEST_F(Screen, DraggingAScrollListCancelsTheButtonUnderThePointer)
{
    Node& view = scene.root().createChild("View");
    view.setSize({ 400, 400 });
    view.addComponent<Image>();
    Node& content = view.createChild("Content");
    content.setSize({ 400, 1000 });
    // With the pivot at its top middle and placed at y = 200, the content hangs from the view's
    // upper edge (400 / 2) and reaches 600 units below the lower one, which leaves room to scroll.
    // The row at -100 within it is centred on y = 100, where the pointer goes down.
    content.setPivot({ 0.5f, 1 });
    content.setLocalPosition({ 0, 200, 0 });
    auto& scroll = view.addComponent<ScrollList>();
    scroll.setContent(&content);
    Button& row = button(content, "Row", { 0, -100 });
    int clicks = 0;
    row.onClick.subscribe([&] { ++clicks; });

    // A move of 4 units is too short to count as a drag.
    input.pushPointerDown(0, 100);
    input.pushPointerMove(0, 104);
    input.pushPointerUp(0, 104);
    scene.advance(1.0 / 60);
    EXPECT_EQ(clicks, 1) << "a small wobble is still a click";

    // A move of 60 units is a drag: the scroll list takes over and the row loses its press.
    input.pushPointerDown(0, 100);
    input.pushPointerMove(0, 130);
    input.pushPointerMove(0, 160);
    input.pushPointerUp(0, 160);
    scene.advance(1.0 / 60);
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    EXPECT_FALSE(row.isPressed());
    EXPECT_GT(content.localPosition().y, 200) << "the list moved with the drag";
}
