/*
 * Runs a Shine through scene time and checks when it sweeps and what overlay mesh it builds over
 * the image. With a sweep of 1 second and a pause of 2, a looping shine repeats every 3 seconds.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct ChipStack : ::testing::Test {
    Scene scene;
    Node& node = scene.root().createChild("Big");
    Image& image = node.addComponent<Image>();
    Shine& shine = node.addComponent<Shine>();
    void SetUp() override
    {
        node.setSize({ 100, 100 });
        shine.duration = 1;
        shine.interval = 2;
    }
    // The overlay depends on the shine's current progress, so it is built afresh at each call and
    // stays empty between sweeps.
    Mesh band()
    {
        Mesh overlay;
        shine.buildOverlay(image.mesh(), image.drawnRect(), overlay);
        return overlay;
    }
};

} // namespace

TEST_F(ChipStack, SweepsThenWaitsThenSweepsAgain)
{
    EXPECT_TRUE(shine.isSweeping());
    scene.advanceTime(0.5);
    EXPECT_NEAR(shine.sweepProgress(), 0.5f, 0.02f);
    EXPECT_FALSE(band().empty());
    scene.advanceTime(1.0);
    EXPECT_FALSE(shine.isSweeping());
    EXPECT_TRUE(band().empty()) << "nothing is drawn between sweeps";
    // The clock now stands at 3.1, just into the second sweep.
    scene.advanceTime(1.6);
    EXPECT_TRUE(shine.isSweeping());
}

TEST_F(ChipStack, RestartBeginsAtTheLeftAndOnceStopsAfterOneSweep)
{
    scene.advanceTime(0.7);
    shine.restart();
    EXPECT_FLOAT_EQ(shine.sweepProgress(), 0);
    shine.loop = ShineLoop::Once;
    scene.advanceTime(1.2);
    EXPECT_FALSE(shine.isSweeping());
    // At 6.2 seconds after the restart a looping shine would be sweeping again, so this tells the
    // two modes apart.
    scene.advanceTime(5);
    EXPECT_FALSE(shine.isSweeping());
    shine.restart();
    EXPECT_TRUE(shine.isSweeping());
}

TEST_F(ChipStack, TheBandStaysInsideTheImageAndPeaksInItsMiddle)
{
    // Without a slant the band is upright, so its strongest vertices share one x.
    shine.slant = 0;
    shine.width = 0.4f;
    scene.advanceTime(0.5);
    Mesh overlay = band();
    float strongest = 0;
    Vec2 at {};
    for (auto& v : overlay.vertices) {
        EXPECT_GE(v.position.x, -50.001f);
        EXPECT_LE(v.position.x, 50.001f);
        if (v.color.a > strongest) {
            strongest = v.color.a;
            at = v.position;
        }
    }
    EXPECT_NEAR(strongest, shine.color.a, 0.01f);
    EXPECT_NEAR(at.x, 0, 2) << "half way through, the band's middle crosses the image's middle";
}
