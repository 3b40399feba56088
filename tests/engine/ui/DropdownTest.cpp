/*
 * Opens, uses and closes a dropdown with two options through simulated clicks, and checks its
 * value, its caption and the changes it reports. The fixture builds the control inside a dialog,
 * because the list is expected to open as a child of that dialog and not of the control. Reported
 * values collect in chosen, so an empty vector means that no change was announced.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LanguageChoice : ::testing::Test {
    Scene scene;
    EventSystem& events = scene.root().addComponent<EventSystem>();
    Node& dialog = scene.root().createChild("SettingDialog");
    Node& control = dialog.createChild("languageDd");
    Dropdown& dropdown = control.addComponent<Dropdown>();
    Text* caption = nullptr;
    std::vector<int> chosen;

    void SetUp() override
    {
        control.setSize({ 400, 80 });
        control.setLocalPosition({ 0, 200, 0 });
        control.addComponent<Image>();
        Node& label = control.createChild("Label");
        label.setSize({ 380, 80 });
        caption = &label.addComponent<Text>();
        dropdown.setCaptionText(caption);
        dropdown.addOptions({ "English", "Korean" });
        // Subscribed after the options are added, so chosen holds only what happens during the
        // test itself.
        dropdown.onValueChanged.subscribe([this](int v) { chosen.push_back(v); });
    }

    void click(float x, float y)
    {
        events.input().pushPointerDown(x, y);
        events.input().pushPointerUp(x, y);
        scene.advance(1.0 / 60);
    }
};

} // namespace

TEST_F(LanguageChoice, ClickOpensTheListAndChoosingSetsTheValue)
{
    EXPECT_EQ(caption->text(), "English");
    click(0, 200);
    ASSERT_TRUE(dropdown.isExpanded());
    Node* list = dropdown.list();
    EXPECT_EQ(list->parent(), &dialog) << "the list opens over the dialog that holds the control";
    // Places the rows now, so that the hit test below finds them where they belong.
    Layout::rebuild(scene.root());
    // Rows of 80 below the control's bottom edge at y = 160.
    Node* second = HitTest::topmost(scene.root(), { 0, 160 - 80 - 40 });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Item 1: Korean");
    // This is y = 40, the middle of the second row, which reaches from 80 down to 0.
    click(0, 160 - 80 - 40);
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(caption->text(), "Korean");
    EXPECT_EQ(chosen, (std::vector<int> { 1 }));
    EXPECT_FALSE(dropdown.isExpanded());
    // The dropdown counts as closed right after the click, but its list node is looked for only
    // after another frame.
    scene.advance(1.0 / 60);
    EXPECT_EQ(dialog.findChild("Dropdown List"), nullptr) << "the list is gone";
}

TEST_F(LanguageChoice, APressOutsideClosesTheListWithoutChoosing)
{
    click(0, 200);
    ASSERT_TRUE(dropdown.isExpanded());
    click(900, -400);
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(LanguageChoice, SetValueClampsAndCanStayQuiet)
{
    // With two options the last index is 1, so 5 becomes 1. The caption follows even when no
    // change is announced.
    dropdown.setValue(5, Notify::No);
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(caption->text(), "Korean");
    EXPECT_TRUE(chosen.empty());
    dropdown.setValue(0);
    EXPECT_EQ(chosen, (std::vector<int> { 0 }));
}
