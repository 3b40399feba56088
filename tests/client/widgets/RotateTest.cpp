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

// After an hour the y angle would be near 360,000 degrees if it only grew; a float there
// holds the 1/60 s step of 1.667 degrees only to the nearest 1/32 of a degree, and the spin
// stutters. Kept within one turn, every step is still the same size.
TEST(Rotate, KeepsAnEvenStepAfterAnHourOfSpin)
{
    Scene scene;
    Node& card = scene.root().createChild("Card");
    card.setLocalEulerAngles({ 5, 0, 7 });
    auto& rotate = card.addComponent<punto::Rotate>();
    constexpr double FrameTime = 1.0 / 60.0;
    scene.advanceFrames(60 * 60 * 60, FrameTime);

    const float expectedStep = punto::Rotate::DegreesPerSecond * static_cast<float>(FrameTime);
    for (int frame = 0; frame < 240; ++frame) {
        float before = rotate.angle.y;
        scene.advance(FrameTime);
        float after = rotate.angle.y;
        ASSERT_GE(after, 0.0f);
        ASSERT_LT(after, 360.0f);
        float step = after >= before ? after - before : after + 360.0f - before;
        ASSERT_NEAR(step, expectedStep, 1e-3f) << "frame " << frame << " from " << before;
    }
    EXPECT_FLOAT_EQ(card.localEulerAngles().x, 5.0f);
    EXPECT_FLOAT_EQ(card.localEulerAngles().z, 7.0f);
}

TEST(Rotate, AStartingAngleOutsideOneTurnIsTheSameDirectionWithinIt)
{
    struct Case {
        float startY;
        float afterHalfASecond;
    };
    for (Case c : { Case { -30, 20 }, Case { 725, 55 }, Case { 359, 49 } }) {
        Scene scene;
        Node& card = scene.root().createChild("Card");
        card.setLocalEulerAngles({ 0, c.startY, 0 });
        auto& rotate = card.addComponent<punto::Rotate>();
        scene.advanceFrames(10, 0.05);
        EXPECT_NEAR(rotate.angle.y, c.afterHalfASecond, 1e-3f) << "from " << c.startY;
    }
}
