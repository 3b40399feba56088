#include "engine/render/OffscreenTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using namespace engine;

namespace {

// A picture as Resources hands them out: drawn by a generator that can draw it again, which
// counts its runs. Striped, columns alternate between opaque red and transparent black, so a
// texture made at half the size shows half-transparent red and the full size shows the
// stripes; else it is all one opaque brown.
struct Generated {
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    PicturePtr picture;

    Generated(int width, int height, bool striped = true)
    {
        auto draw = [width, height, striped] {
            auto p = std::make_shared<Picture>(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    p->setPixel(x, y,
                        !striped        ? Picture::Pixel { 120, 60, 20, 255 }
                            : x % 2 == 0 ? Picture::Pixel { 255, 0, 0, 255 }
                                         : Picture::Pixel { 0, 0, 0, 0 });
            return PicturePtr(p);
        };
        picture = draw();
        Picture::adoptSource(picture, [draw, runs = runs] {
            ++*runs;
            return draw();
        });
    }
};

class TextureCacheTest : public ::testing::Test {
protected:
    Image& addImage(const PicturePtr& picture, Vec2 size)
    {
        Node& node = scene.root().createChild("Picture");
        node.setSize(size);
        auto& image = node.addComponent<Image>();
        image.setPicture(picture);
        return image;
    }

    TextureCache& textures(OffscreenTarget& target) { return target.sceneRenderer()->textures(); }

    Scene scene;
    OffscreenTarget half { 1170, 540 }; // the reference canvas at half its size
};

TEST_F(TextureCacheTest, AnUploadedPictureGivesBackItsPixelsAndAShineMakesThemAgain)
{
    ASSERT_TRUE(half.ok()) << half.error();
    Generated felt(64, 32, /*striped=*/false);
    auto& image = addImage(felt.picture, { 400, 200 });
    half.render(scene.root());
    EXPECT_FALSE(felt.picture->pixelsResident()) << "the texture holds the picture now";
    EXPECT_EQ(*felt.runs, 0);
    const auto plain = half.pixelAt({ 0, 0 });

    // A shine sweeping over it needs the silhouette, a second texture made from the pixels.
    auto& shine = image.node().addComponent<Shine>();
    shine.slant = 0;
    shine.width = 0.4f;
    shine.duration = 1;
    shine.interval = 1;
    scene.advanceTime(0.5);
    half.render(scene.root());
    EXPECT_EQ(*felt.runs, 1) << "the pixels were made again for the silhouette";
    EXPECT_GT(half.pixelAt({ 0, 0 })[1], plain[1] + 60) << "the band whitens the picture";
    EXPECT_FALSE(felt.picture->pixelsResident()) << "and given back once the silhouette was made";

    half.render(scene.root());
    EXPECT_EQ(*felt.runs, 1) << "textures already made need no pixels";
}

TEST_F(TextureCacheTest, APictureShownAtHalfIsSentAtHalfAndSharperOnceDrawnLarger)
{
    ASSERT_TRUE(half.ok()) << half.error();
    Generated stripes(400, 200);
    auto& image = addImage(stripes.picture, { 400, 200 }); // one picture pixel a canvas unit
    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u) << "a window of half the canvas gets half the pixels";
    // Each texel is a red and a transparent column together: half-transparent red, its colour
    // not darkened by the transparent black.
    const auto blended = half.pixelAt({ 0, 0 });
    EXPECT_NEAR(blended[0], 128, 6);
    EXPECT_EQ(blended[1], 0);

    // A dialog popping open overshoots by 5 %: the texture made for its size stays.
    image.node().setLocalScale({ 1.05f, 1.05f, 1 });
    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u) << "a draw a little larger keeps the texture";
    EXPECT_EQ(*stripes.runs, 0);

    // A moment at twice the size (a closing shake, a punch) keeps the half texture, shown
    // magnified; a frame in between at the old size starts the count again.
    image.node().setLocalScale({ 2, 2, 1 });
    for (std::uint64_t frame = 1; frame < TextureCache::SharpenAfterFrames; ++frame)
        half.render(scene.root());
    image.node().setLocalScale({ 1, 1, 1 });
    half.render(scene.root());
    image.node().setLocalScale({ 2, 2, 1 });
    for (std::uint64_t frame = 1; frame < TextureCache::SharpenAfterFrames; ++frame)
        half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u) << "a moment's growth keeps the texture";
    EXPECT_EQ(*stripes.runs, 0);

    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 400u * 200u * 4u) << "drawn at twice the size for long enough, the whole picture is sent";
    EXPECT_EQ(*stripes.runs, 1) << "from pixels made again";
    // One picture column a window pixel now: the stripes show, red next to black.
    int brightest = 0, darkest = 255;
    for (int x = 570; x < 600; ++x) { // the picture spans 385..785 on the output
        brightest = std::max<int>(brightest, half.pixel(x, 270)[0]);
        darkest = std::min<int>(darkest, half.pixel(x, 270)[0]);
    }
    EXPECT_GT(brightest, 200);
    EXPECT_LT(darkest, 60);

    image.node().setLocalScale({ 1, 1, 1 });
    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 400u * 200u * 4u) << "a texture is not made smaller again";
    EXPECT_EQ(*stripes.runs, 1);
}

TEST_F(TextureCacheTest, AGrowingOutputGetsSharperTextures)
{
    OffscreenTarget full(2340, 1080);
    ASSERT_TRUE(full.ok()) << full.error();
    Generated felt(2340, 1080);
    addImage(felt.picture, { 2340, 1080 });
    // The same renderer draws into a quarter of its output, then into all of it: a window
    // that grew.
    auto renderFor = [&](std::uint64_t frames, const CanvasViewport& viewport) {
        for (std::uint64_t frame = 0; frame < frames; ++frame)
            full.sceneRenderer()->render(scene.root(), viewport);
    };
    renderFor(1, CanvasViewport(585, 270));
    EXPECT_EQ(textures(full).totals().bytes, 585u * 270u * 4u) << "a quarter of the pixels for a quarter of the size";
    renderFor(TextureCache::SharpenAfterFrames, CanvasViewport(1170, 540));
    EXPECT_EQ(textures(full).totals().bytes, 1170u * 540u * 4u);
    renderFor(TextureCache::SharpenAfterFrames, CanvasViewport(2340, 1080));
    EXPECT_EQ(textures(full).totals().bytes, 2340u * 1080u * 4u);
    EXPECT_EQ(*felt.runs, 2);
}

TEST_F(TextureCacheTest, SmallPicturesAndPicturesRewrittenInPlaceKeepTheirFullSize)
{
    ASSERT_TRUE(half.ok()) << half.error();
    auto downloaded = std::make_shared<Picture>(400, 200);
    downloaded->fill({ 0, 0, 255, 255 });
    addImage(downloaded, { 400, 200 });
    half.render(scene.root());
    EXPECT_TRUE(downloaded->pixelsResident()) << "nothing could make a downloaded picture again";
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u) << "it is still sent at the size it is shown";

    Generated ring(120, 120);
    addImage(ring.picture, { 120, 120 });
    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u + 120u * 120u * 4u) << "a small picture is sent whole";
    Generated card(180, 252);
    addImage(card.picture, { 180, 252 });
    half.render(scene.root());
    EXPECT_EQ(textures(half).totals().bytes, 200u * 100u * 4u + 120u * 120u * 4u + 90u * 126u * 4u) << "a card's face is reduced";

    // The glyph atlas says what changed in it: its texture keeps the picture's size so that
    // only the changed part is sent.
    struct Updates : PictureUpdates {
        std::optional<PixelRect> changedSince(std::uint64_t) const override { return PixelRect { 0, 0, 1, 1 }; }
    } updates;
    auto atlas = std::make_shared<Picture>(64, 64);
    SDL_Texture* texture = textures(half).texture({ atlas, 1, &updates }, TextureCache::Variant::Picture, 0.1f);
    ASSERT_NE(texture, nullptr);
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
}

TEST(TextureCacheReduction, HalfAndQuarterAreTheSteps)
{
    struct Case {
        float outputPixelsPerTexel;
        int reduction;
    };
    // A draw a few per cent larger than a step still takes it (a dialog's pop overshoots by 5 %).
    for (const Case& c : { Case { 0.0f, 4 }, Case { 0.25f, 4 }, Case { 0.26f, 4 }, Case { 0.3f, 2 }, Case { 0.5f, 2 },
             Case { 0.525f, 2 }, Case { 0.54f, 1 }, Case { 1.0f, 1 }, Case { 3.0f, 1 } })
        EXPECT_EQ(TextureCache::reductionFor(c.outputPixelsPerTexel), c.reduction) << c.outputPixelsPerTexel;
}

} // namespace
