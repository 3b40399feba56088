/*
 * Checks Node lookups, sibling order, transforms and reparenting on trees that are never put into
 * a scene, so none of it needs a frame to run. Parents own their children; the tests keep the root
 * and reach the rest through raw pointers or references, which are good only as long as the root
 * lives.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Root
// +- A
// |  +- Target (1)
// |  +- B
// +- Target (2)
std::unique_ptr<Node> makeTree()
{
    // The two nodes named Target differ in x, 1 and 2, which tells a lookup's caller which one it
    // got.
    auto root = std::make_unique<Node>("Root");
    Node& a = root->createChild("A");
    a.createChild("Target").setLocalPosition({ 1, 0, 0 });
    a.createChild("B");
    root->createChild("Target").setLocalPosition({ 2, 0, 0 });
    return root;
}

void expectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

} // namespace

TEST(Node, FindsByIndexByNameAndFirstInHierarchyOrder)
{
    auto root = makeTree();
    ASSERT_NE(root->child(0), nullptr);
    EXPECT_EQ(root->child(0)->name(), "A");
    EXPECT_EQ(root->child(2), nullptr);
    EXPECT_EQ(root->findChild("Target")->localPosition().x, 2) << "direct children only";
    EXPECT_EQ(root->find("Target")->localPosition().x, 1) << "depth first wins over a later sibling";
    EXPECT_EQ(root->find("Root"), root.get());
    EXPECT_EQ(root->find("Missing"), nullptr);
    EXPECT_EQ(root->findPath("A/B")->name(), "B");
    EXPECT_EQ(root->findPath("A/C"), nullptr);
}

TEST(Node, SiblingOrderCanBeChanged)
{
    auto root = makeTree();
    Node* target = root->findChild("Target");
    target->setAsFirstSibling();
    EXPECT_EQ(root->child(0), target);
    EXPECT_EQ(target->siblingIndex(), 0u);
    // An index past the end means last: [Target, A] becomes [A, Target].
    target->setSiblingIndex(99);
    EXPECT_EQ(root->child(1), target);
}

TEST(Node, WorldPlacementFollowsTheParentChainWithYUp)
{
    Node root("Root");
    Node& parent = root.createChild("Parent");
    parent.setLocalPosition({ 100, 50, 0 });
    parent.setLocalScale({ 2, 2, 1 });
    parent.setLocalEulerAngles({ 0, 0, 90 }); // a quarter turn counter-clockwise
    Node& child = parent.createChild("Child");
    child.setLocalPosition({ 10, 0, 0 });

    // (10, 0) is scaled to (20, 0), turned to (0, 20), then moved by (100, 50).
    expectNear(child.worldPosition(), { 100, 70, 0 });
    expectNear(child.lossyScale(), { 2, 2, 1 });
    EXPECT_NEAR(child.worldEulerAngles().z, 90, 1e-3f);

    // The same chain backwards: (-100, -50) from the parent, turned back to (-50, 100), halved to
    // (-25, 50).
    child.setWorldPosition({ 0, 0, 0 });
    expectNear(child.worldPosition(), { 0, 0, 0 });
    expectNear(child.localPosition(), { -25, 50, 0 });
}

TEST(Node, KeepsRotationsBeyondAFullTurnAsGiven)
{
    Node node;
    // The rotation's w is the cosine of half the angle, here 360 degrees, so 1. Angles worked out
    // from the rotation alone would be 0, not 720.
    node.setLocalEulerAngles({ 0, 0, 720 });
    EXPECT_EQ(node.localEulerAngles().z, 720);
    EXPECT_NEAR(node.localRotation().w, 1, 1e-5f) << "720 degrees is no turn at all";
}

TEST(Node, ReparentingCanKeepTheWorldPosition)
{
    Node root("Root");
    Node& a = root.createChild("A");
    a.setLocalPosition({ 10, 10, 0 });
    Node& b = root.createChild("B");
    b.setLocalPosition({ -5, 0, 0 });
    Node& moving = a.createChild("Moving");
    moving.setLocalPosition({ 1, 1, 0 });

    // World (11, 11) under b at (-5, 0) needs local (16, 11). The later setParent(a) keeps that
    // local value, which puts the node at world (26, 21).
    moving.setParent(b, KeepWorldPosition::Yes);
    EXPECT_EQ(moving.parent(), &b);
    expectNear(moving.worldPosition(), { 11, 11, 0 });
    moving.setParent(a);
    expectNear(moving.localPosition(), { 16, 11, 0 });

    a.setParent(moving); // a node cannot go under its own descendant
    EXPECT_EQ(a.parent(), &root);
}

TEST(Node, ActiveInHierarchyNeedsEveryAncestorActive)
{
    auto root = makeTree();
    Node* b = root->findPath("A/B");
    EXPECT_TRUE(b->activeInHierarchy());
    root->findChild("A")->setActive(false);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
}
