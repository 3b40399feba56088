/*
 * Checks that Clear() removes all children of an element, returns that element, and passes null
 * through.
 */
#include "client/widgets/Extension.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Extension, ClearDestroysEveryChildAndReturnsTheElement)
{
    Scene scene;
    Node& road = scene.root().createChild("Road");
    road.createChild("Cell").createChild("Mark");
    road.createChild("Cell");
    // A Ref turns false once its node is destroyed, which tells destruction from mere detaching.
    Ref<Node> first(road.child(0));

    EXPECT_EQ(punto::Extension::Clear(&road), &road);
    scene.advance(0.016);

    EXPECT_EQ(road.childCount(), 0u);
    EXPECT_FALSE(first);
    EXPECT_EQ(punto::Extension::Clear(nullptr), nullptr);
}
