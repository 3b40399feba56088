#include "client/widgets/Rotate.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Rotate, TurnsOneHundredDegreesAboutYInOneSecondKeepingXAndZ)
{
    Scene scene;
    Node& card = scene.root().createChild("Card");
    card.setLocalEulerAngles({ 12, 30, -45 });
    auto& rotate = card.addComponent<punto::Rotate>();

    scene.advanceFrames(60, 1.0 / 60.0);

    Vec3 angles = card.localEulerAngles();
    EXPECT_NEAR(angles.y, 130.0f, 1e-3f);
    EXPECT_FLOAT_EQ(angles.x, 12.0f);
    EXPECT_FLOAT_EQ(angles.z, -45.0f);
    EXPECT_EQ(rotate.angle, angles) << "the component keeps the angles it sets";
}

TEST(Rotate, StartsFromTheAnglesTheElementHasOnItsFirstFrame)
{
    Scene scene;
    Node& card = scene.root().createChild("Card");
    auto& rotate = card.addComponent<punto::Rotate>();
    // Set after the component was added but before its first frame: this is where it starts.
    card.setLocalEulerAngles({ 0, 90, 0 });

    scene.advance(0.5);

    EXPECT_NEAR(rotate.angle.y, 140.0f, 1e-3f);
}
