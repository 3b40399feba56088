/*
 * Builds a parent with children, lets Layout::rebuild run over the whole tree, then reads back the
 * sizes and positions it wrote. Group settings, LayoutElement wishes and anchors are plain inputs
 * that take effect at the rebuild, so they have to be set before it and a later change needs
 * another one. Expected numbers are written as sums from the parent's edges, which lie half its
 * size from the origin for a centred pivot.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The size given here is what a group leaves in place on an axis it does not control, and where it
// does control one, the tests expect a different result only if something stretches or overrides
// the child.
Node& row(Node& parent, const std::string& name, Vec2 size)
{
    Node& n = parent.createChild(name);
    n.setSize(size);
    return n;
}

// The top edge of a child in its parent's space.
float top(Node& n)
{
    // The pivot is the fraction of the height below the origin, so the rest lies above it: height
    // 50, pivot 0.5 and y 205 give a top of 230. Scale and rotation are not taken into account.
    return n.localPosition().y + n.size().y * (1 - n.pivot().y);
}

float left(Node& n)
{
    return n.localPosition().x - n.size().x * n.pivot().x;
}

} // namespace

TEST(VerticalLayoutGroup, StacksRowsFromTheTopWithSpacing)
{
    Scene scene;
    Node& list = scene.root().createChild("List");
    list.setSize({ 300, 500 });
    auto& layout = list.addComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    // The third value is the inset at the top and the first the one at the left, as the checks on
    // A show. A then takes y 230 to 180, B 170 to 90 and C 80 to 50.
    layout.padding = { 5, 5, 20, 0 };
    Node& a = row(list, "A", { 100, 50 });
    Node& b = row(list, "B", { 200, 80 });
    Node& c = row(list, "C", { 100, 30 });
    Layout::rebuild(scene.root());

    EXPECT_FLOAT_EQ(top(a), 250 - 20);
    EXPECT_FLOAT_EQ(top(b), 250 - 20 - 50 - 10);
    EXPECT_FLOAT_EQ(top(c), 250 - 20 - 50 - 10 - 80 - 10);
    EXPECT_FLOAT_EQ(left(a), -150 + 5) << "rows keep to the left by default";
    EXPECT_EQ(b.size(), (Vec2 { 200, 80 })) << "sizes are left alone unless the group controls them";
}

TEST(VerticalLayoutGroup, ControlsAndExpandsWidthsAndCentres)
{
    Scene scene;
    Node& list = scene.root().createChild("List");
    list.setSize({ 300, 400 });
    auto& layout = list.addComponent<VerticalLayoutGroup>();
    layout.controlChildWidth = true;
    layout.childForceExpandWidth = true;
    layout.childAlignment = TextAnchor::MiddleCenter;
    Node& a = row(list, "A", { 100, 50 });
    Node& b = row(list, "B", { 100, 50 });
    Layout::rebuild(scene.root());
    EXPECT_FLOAT_EQ(a.size().x, 300);
    // The rows need 100 of the 400, leaving 300 to split evenly. The first starts 150 below the
    // top edge at 200, hence 50.
    EXPECT_FLOAT_EQ(top(a), 50) << "two rows of 50, centred in 400";
    EXPECT_FLOAT_EQ(top(b), 0);
}

TEST(VerticalLayoutGroup, ContentSizeFitterGrowsWithItsRowsAndWrappedText)
{
    Scene scene;
    Node& content = scene.root().createChild("Content");
    content.setSize({ 400, 10 });
    // With the pivot on the top edge, the content grows downwards when the fitter changes its
    // height.
    content.setPivot({ 0.5f, 1 });
    auto& layout = content.addComponent<VerticalLayoutGroup>();
    layout.controlChildHeight = true;
    layout.controlChildWidth = true;
    layout.childForceExpandWidth = true;
    layout.spacing = 4;
    content.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    Node& fixed = row(content, "Fixed", { 400, 10 });
    fixed.addComponent<LayoutElement>().preferredHeight = 60;
    Node& chat = row(content, "Chat", { 10, 10 });
    auto& text = chat.addComponent<Text>();
    text.setFontSize(30);
    text.setText("a chat line long enough that it has to wrap onto more than one line here");
    Layout::rebuild(scene.root());

    EXPECT_FLOAT_EQ(chat.size().x, 400) << "the width is settled before the text tells its height";
    // Calling front() on an empty vector is undefined, so the line height falls back to 0 when
    // nothing was laid out.
    float oneLine = text.layout().lines.empty() ? 0 : text.layout().lines.front().top - text.layout().lines.front().bottom;
    EXPECT_GT(text.layout().lines.size(), 1u);
    EXPECT_FLOAT_EQ(chat.size().y, oneLine * static_cast<float>(text.layout().lines.size()));
    // The fixed row gets 60 from its LayoutElement instead of its own 10, and the spacing of 4 is
    // counted once, between the two rows.
    EXPECT_FLOAT_EQ(content.size().y, 60 + 4 + chat.size().y);
}

TEST(HorizontalLayoutGroup, SharesSpareRoomAmongFlexibleChildren)
{
    Scene scene;
    Node& bar = scene.root().createChild("Bar");
    bar.setSize({ 600, 100 });
    auto& layout = bar.addComponent<HorizontalLayoutGroup>();
    layout.controlChildWidth = true;
    Node& a = row(bar, "A", { 100, 100 });
    Node& b = row(bar, "B", { 100, 100 });
    b.addComponent<LayoutElement>().flexibleWidth = 1;
    Node& c = row(bar, "C", { 100, 100 });
    c.addComponent<LayoutElement>().participation = LayoutParticipation::Ignore;
    c.setLocalPosition({ 7, 7, 0 });
    Layout::rebuild(scene.root());
    EXPECT_FLOAT_EQ(a.size().x, 100);
    // A keeps 100 of the 600 and B gets the remaining 500. Had the ignored C been counted, its 100
    // would be missing from B.
    EXPECT_FLOAT_EQ(b.size().x, 500) << "the flexible child takes all the spare room";
    EXPECT_FLOAT_EQ(left(b), -300 + 100);
    EXPECT_EQ(c.localPosition(), (Vec3 { 7, 7, 0 })) << "an ignored child keeps its place";
}

TEST(Anchor, StretchesOverItsParentAndPinsToAPoint)
{
    Scene scene;
    Node& panel = scene.root().createChild("Panel");
    panel.setSize({ 800, 400 });
    Node& backdrop = panel.createChild("Backdrop");
    // An inset of 10 on both sides takes 20 off each dimension: 800 x 400 becomes 780 x 380.
    Anchor::fill(backdrop.addComponent<Anchor>(), 10);
    Node& badge = panel.createChild("Badge");
    badge.setSize({ 50, 50 });
    auto& pin = badge.addComponent<Anchor>();
    // Both anchors on one point leave nothing to stretch over, so the badge keeps its own size.
    // The corner is at (400, 200), and the offset of -30 gives (370, 170).
    pin.anchorMin = pin.anchorMax = { 1, 1 };
    pin.offsetMin = { -30, -30 };
    Layout::rebuild(scene.root());
    EXPECT_EQ(backdrop.size(), (Vec2 { 780, 380 }));
    EXPECT_EQ(backdrop.localPosition(), (Vec3 { 0, 0, 0 }));
    EXPECT_EQ(badge.size(), (Vec2 { 50, 50 }));
    EXPECT_EQ(badge.localPosition(), (Vec3 { 370, 170, 0 })) << "the badge's origin sits 30 units inside the upper-right corner";

    panel.setSize({ 1000, 600 });
    Layout::rebuild(scene.root());
    EXPECT_EQ(backdrop.size(), (Vec2 { 980, 580 })) << "it follows its parent";
}
