/*
 * Builds small node trees, then asks what lies under a point: HitTest answers with nodes that
 * carry an image, Physics2D::raycast with the collider containing the point. Nothing is rendered
 * or ticked. Both queries read the tree as it stands at the call, so a test can reorder, turn,
 * scale or disable nodes and ask again. Points and positions share one space with the origin at
 * the root and y upwards.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Siblings are drawn in creation order, so the order of these calls decides who covers whom. The
// pivot stays at the centre: a 200 x 200 panel at (100, 0) covers x 0 to 200.
Node& panel(Node& parent, const std::string& name, Vec2 position, Vec2 size)
{
    Node& n = parent.createChild(name);
    n.setLocalPosition({ position.x, position.y, 0 });
    n.setSize(size);
    n.addComponent<Image>();
    return n;
}

} // namespace

TEST(HitTest, TheLastDrawnObjectUnderThePointWins)
{
    Scene scene;
    Node& back = panel(scene.root(), "Back", { 0, 0 }, { 400, 400 });
    Node& front = panel(scene.root(), "Front", { 100, 0 }, { 200, 200 });
    Node& child = panel(back, "ChildOfBack", { -100, 0 }, { 100, 100 });

    // The point is inside Front (x 0 to 200) and Back (-200 to 200) but outside ChildOfBack (-150
    // to -50).
    EXPECT_EQ(HitTest::topmost(scene.root(), { 100, 0 }), &front);
    EXPECT_EQ(HitTest::topmost(scene.root(), { -100, 0 }), &child) << "a child is drawn after its parent";
    EXPECT_EQ(HitTest::topmost(scene.root(), { -150, 150 }), &back);
    EXPECT_EQ(HitTest::topmost(scene.root(), { 500, 0 }), nullptr);
    auto all = HitTest::all(scene.root(), { 100, 0 });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &front);
    EXPECT_EQ(all[1], &back);

    back.setAsLastSibling();
    EXPECT_EQ(HitTest::topmost(scene.root(), { 100, 0 }), &back) << "order follows the hierarchy as it is now";
}

TEST(HitTest, SkipsInactiveObjectsNonTargetsAndWhatMasksHide)
{
    Scene scene;
    Node& below = panel(scene.root(), "Below", { 0, 0 }, { 400, 400 });
    Node& hidden = panel(scene.root(), "Hidden", { 0, 0 }, { 100, 100 });
    hidden.setActive(false);
    Node& label = scene.root().createChild("Label");
    label.setSize({ 100, 100 });
    // Nothing here tells the label to ignore hits, so the test relies on Text being no target by
    // default.
    label.addComponent<Text>().setText("not a target");
    Node& glass = panel(scene.root(), "Glass", { 0, 0 }, { 100, 100 });
    glass.getComponent<Image>()->setRaycastTarget(false);
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 0 }), &below);

    Node& mask = panel(scene.root(), "Mask", { 0, -100 }, { 100, 100 });
    mask.addComponent<RectMask>();
    Node& wide = panel(mask, "Wide", { 0, 0 }, { 600, 50 });
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, -100 }), &wide);
    // Wide spans x -300 to 300 but Mask just -50 to 50, so at 150 the search passes on to Below.
    EXPECT_EQ(HitTest::topmost(scene.root(), { 150, -100 }), &below) << "the mask hides the child's part outside it";
}

TEST(HitTest, ATurnedObjectIsHitWhereItIsSeen)
{
    Scene scene;
    Node& card = panel(scene.root(), "Card", { 0, 0 }, { 200, 100 });
    card.setLocalEulerAngles({ 0, 60, 0 });
    EXPECT_EQ(HitTest::topmost(scene.root(), { 45, 0 }), &card);
    EXPECT_EQ(HitTest::topmost(scene.root(), { 55, 0 }), nullptr) << "turned 60 degrees about y, it is 100 units wide on screen";
    card.setLocalEulerAngles({ 0, 90, 0 });
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 0 }), nullptr) << "seen edge-on it cannot be hit";
    // Setting the angles replaces the earlier turn about y. The side of 200 now reaches up to y
    // 100, where the unturned card would end at 50.
    card.setLocalEulerAngles({ 0, 0, 90 });
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 90 }), &card) << "a quarter turn about z stands it upright";
    card.setLocalScale({ 0, 0, 0 });
    EXPECT_EQ(HitTest::topmost(scene.root(), { 0, 0 }), nullptr) << "scaled to nothing, nothing is hit";
}

TEST(Physics2D, ShapesAnswerForTheirOwnOutline)
{
    Scene scene;
    Node& table = scene.root().createChild("Table");
    Node& banker = table.createChild("Banker");
    banker.setLocalPosition({ 300, 0, 0 });
    auto& circle = banker.addComponent<CircleCollider2D>();
    circle.radius = 100;
    Node& player = table.createChild("Player");
    player.setLocalPosition({ -300, 0, 0 });
    auto& triangle = player.addComponent<PolygonCollider2D>();
    triangle.points = { { -100, -100 }, { 100, -100 }, { 0, 100 } };
    Node& tie = table.createChild("Tie");
    tie.setSize({ 100, 40 });
    tie.addComponent<BoxCollider2D>();
    Node& art = table.createChild("Art");
    art.setSize({ 2000, 2000 });
    art.addComponent<Image>();

    ASSERT_NE(Physics2D::raycast(scene.root(), { 370, 0 }), nullptr);
    EXPECT_EQ(&Physics2D::raycast(scene.root(), { 370, 0 })->node(), &banker) << "images are not 2D shapes";
    // The point is 80 across and 80 up from the centre, about 113 away, beyond the radius of 100.
    EXPECT_EQ(Physics2D::raycast(scene.root(), { 380, 80 }), nullptr) << "outside the circle, inside its box";
    EXPECT_EQ(&Physics2D::raycast(scene.root(), { -300, 50 })->node(), &player);
    // At y 50 the triangle has narrowed to 25 on either side of its axis, and this point is 70
    // off.
    EXPECT_EQ(Physics2D::raycast(scene.root(), { -370, 50 }), nullptr) << "beside the triangle's slope";
    EXPECT_EQ(&Physics2D::raycast(scene.root(), { 40, 15 })->node(), &tie);
    EXPECT_EQ(Physics2D::raycast(scene.root(), { 40, 25 }), nullptr);

    table.setLocalScale({ 2, 2, 1 });
    // The circle's centre moves to 600 and its radius grows to 200, so a point 150 away hits,
    // which an unscaled radius would miss.
    EXPECT_EQ(&Physics2D::raycast(scene.root(), { 600 + 150, 0 })->node(), &banker) << "shapes scale with their nodes";
    circle.setEnabled(false);
    EXPECT_EQ(Physics2D::raycast(scene.root(), { 600, 0 }), nullptr);
    EXPECT_EQ(HitTest::topmost(scene.root(), { 600, 0 }), &art);
}
