/*
 * Clicks through toggles in a group and checks which are on, which marks show and which changes
 * are reported. The fixture lays out three chips in a row, and its click() sends pointer events
 * through the event system and runs one frame, so the tests take the same path as real input. Most
 * tests run a frame first, because the group's starting choice has to be settled before a click
 * means anything. The last test uses a toggle without a group.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct ChipSelector : ::testing::Test {
    Scene scene;
    // The initialisers below use scene and row, so the declaration order of these members matters.
    EventSystem& events = scene.root().addComponent<EventSystem>();
    Node& row = scene.root().createChild("Chips");
    ToggleGroup& group = row.addComponent<ToggleGroup>();
    std::vector<Toggle*> chips;
    std::vector<std::pair<int, bool>> changes;

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            Node& chip = row.createChild("Chip" + std::to_string(i));
            // Chips are 150 wide and 200 apart, which leaves gaps between them, so a click at x =
            // chip * 200 can hit only one.
            chip.setLocalPosition({ i * 200.0f, 0, 0 });
            chip.setSize({ 150, 150 });
            chip.addComponent<Image>();
            Node& mark = chip.createChild("Selected");
            auto& toggle = chip.addComponent<Toggle>();
            toggle.setMark(&mark);
            toggle.setGroup(&group);
            // The index is captured by value, so each callback keeps its own chip number after the
            // loop moves on.
            toggle.onValueChanged.subscribe([this, i](bool on) { changes.emplace_back(i, on); });
            chips.push_back(&toggle);
        }
    }

    // Queues a press and a release at the chip's position; the frame that follows handles both, so
    // the states can be read as soon as this returns.
    void click(int chip)
    {
        float x = chip * 200.0f;
        events.input().pushPointerDown(x, 0);
        events.input().pushPointerUp(x, 0);
        scene.advance(1.0 / 60);
    }
    std::vector<bool> states() const
    {
        std::vector<bool> out;
        for (auto* t : chips)
            out.push_back(t->isOn());
        return out;
    }
};

} // namespace

TEST_F(ChipSelector, TheGroupStartsWithItsFirstToggleOnAndKeepsOneOn)
{
    scene.advance(1.0 / 60);
    EXPECT_EQ(states(), (std::vector<bool> { true, false, false }));
    click(2);
    EXPECT_EQ(states(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(group.firstActiveToggle(), chips[2]);
    EXPECT_FALSE(chips[0]->mark()->activeSelf());
    EXPECT_TRUE(chips[2]->mark()->activeSelf());
    click(2);
    EXPECT_EQ(states(), (std::vector<bool> { false, false, true })) << "the one that is on cannot be clicked off";
    EXPECT_EQ(group.activeToggles().size(), 1u);
}

TEST_F(ChipSelector, SwitchingRaisesOffForTheOldAndOnForTheNew)
{
    scene.advance(1.0 / 60);
    // Drops whatever the first frame reported, so that only the changes from the click are
    // compared.
    changes.clear();
    click(1);
    // The order is part of the check: the new chip reports on before the old one reports off.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>> { { 1, true }, { 0, false } }));
    // The group still turns chip 1 off here. Neither chip reports it, so the count stays at the 2
    // from the click.
    chips[2]->setIsOn(true, Notify::No);
    EXPECT_EQ(states(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(changes.size(), 2u) << "a change without notice raises nothing";
}

TEST_F(ChipSelector, AllowSwitchOffLetsTheLastOneGo)
{
    // Set before the first frame, since that frame would otherwise turn the first chip on.
    group.allowSwitchOff = true;
    scene.advance(1.0 / 60);
    EXPECT_EQ(states(), (std::vector<bool> { false, false, false })) << "nothing is forced on";
    click(0);
    // The first click turns chip 0 on and the second turns it off, which the group now permits.
    click(0);
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST_F(ChipSelector, LockedChipsIgnoreClicks)
{
    scene.advance(1.0 / 60);
    // Locked only after the first frame, so chip 0 is already on and has to stay on when chip 1 is
    // clicked.
    for (auto* t : chips)
        t->setInteractable(false);
    click(1);
    EXPECT_EQ(states(), (std::vector<bool> { true, false, false }));
}

TEST(Toggle, AloneItSwitchesBothWays)
{
    Scene scene;
    auto& events = scene.root().addComponent<EventSystem>();
    Node& sound = scene.root().createChild("Sound");
    sound.addComponent<Image>();
    auto& toggle = sound.addComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.subscribe([&](bool on) { seen.push_back(on); });
    for (int i = 0; i < 2; ++i) {
        events.input().pushPointerDown(0, 0);
        events.input().pushPointerUp(0, 0);
        scene.advance(1.0 / 60);
    }
    EXPECT_EQ(seen, (std::vector<bool> { true, false }));
}
