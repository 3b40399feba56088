#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

std::filesystem::path outputPath(const std::string& name)
{
    return std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "render" / (name + ".png");
}

// A picture with a distinct colour in each quarter, so that turns and mirrors show.
PicturePtr quarters(int size)
{
    auto p = std::make_shared<Picture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool right = x >= size / 2, bottom = y >= size / 2;
            Picture::Pixel c = !right && !bottom ? Picture::Pixel { 230, 40, 40, 255 }
                : right && !bottom              ? Picture::Pixel { 40, 200, 60, 255 }
                : !right && bottom              ? Picture::Pixel { 40, 80, 230, 255 }
                                                : Picture::Pixel { 240, 220, 40, 255 };
            p->setPixel(x, y, c);
        }
    return p;
}

Image& addImage(Node& parent, const std::string& name, Vec2 position, Vec2 size, Color color)
{
    Node& node = parent.createChild(name);
    node.setLocalPosition({ position.x, position.y, 0 });
    node.setSize(size);
    auto& image = node.addComponent<Image>();
    image.setColor(color);
    return image;
}

Text& addText(Node& parent, const std::string& name, Vec2 position, Vec2 size, std::string content, int fontSize)
{
    Node& node = parent.createChild(name);
    node.setLocalPosition({ position.x, position.y, 0 });
    node.setSize(size);
    auto& text = node.addComponent<Text>();
    text.setFontSize(fontSize);
    text.setText(std::move(content));
    return text;
}

// The columns of a row of pixels that differ from the background.
int coveredWidth(const OffscreenTarget& target, int row, Picture::Pixel background)
{
    int first = -1, last = -1;
    for (int x = 0; x < target.width(); ++x) {
        auto p = target.pixel(x, row);
        if (p[0] != background[0] || p[1] != background[1] || p[2] != background[2]) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

int differingPixels(const Picture& a, const Picture& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.pixels().size(); i += 4)
        if (a.pixels()[i] != b.pixels()[i] || a.pixels()[i + 1] != b.pixels()[i + 1] || a.pixels()[i + 2] != b.pixels()[i + 2])
            ++n;
    return n;
}

class SceneRendererTest : public ::testing::Test {
protected:
    Scene scene;
    OffscreenTarget target { 1170, 540 };
};

} // namespace

TEST_F(SceneRendererTest, PlainImageFillsItsRectangleInItsColour)
{
    ASSERT_TRUE(target.ok()) << target.error();
    addImage(scene.root(), "Red", { -400, 100 }, { 300, 200 }, Color::rgba8(255, 0, 0));
    target.render(scene.root(), Color::rgba8(20, 20, 20));
    ASSERT_TRUE(target.savePng(outputPath("plain-image")));

    auto centre = target.pixelAt({ -400, 100 });
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    auto outside = target.pixelAt({ -400 + 170, 100 });
    EXPECT_EQ(outside[0], 20) << "nothing is drawn past the rectangle's edge";
}

TEST_F(SceneRendererTest, PictureIsTintedAndKeepsItsOrientation)
{
    auto& image = addImage(scene.root(), "Quarters", { 0, 0 }, { 400, 400 }, Color::white());
    image.setPicture(quarters(64));
    target.render(scene.root());
    auto upperLeft = target.pixelAt({ -100, 100 });
    auto lowerRight = target.pixelAt({ 100, -100 });
    EXPECT_GT(upperLeft[0], 200);
    EXPECT_LT(upperLeft[2], 80) << "the picture's first rows are drawn at the top";
    EXPECT_GT(lowerRight[0], 200);
    EXPECT_GT(lowerRight[1], 180);

    image.setColor({ 0.5f, 0.5f, 0.5f, 1 });
    target.render(scene.root());
    auto tinted = target.pixelAt({ -100, 100 });
    EXPECT_NEAR(tinted[0], 115, 3) << "the colour multiplies the picture";
}

TEST_F(SceneRendererTest, TurnAboutYNarrowsAPictureAndZTurnsIt)
{
    Picture::Pixel background { 0, 0, 0, 255 };
    auto& image = addImage(scene.root(), "Card", { 0, 0 }, { 400, 400 }, Color::white());
    image.setPicture(quarters(64));
    target.render(scene.root());
    int row = target.height() / 2;
    int straight = coveredWidth(target, row, background);

    image.node().setLocalEulerAngles({ 0, 60, 0 });
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("turned-60-about-y")));
    int turned = coveredWidth(target, row, background);
    EXPECT_NEAR(turned, straight / 2, 3) << "cos 60 = 0.5: a spin about y halves the width seen";
    int column = target.width() / 2;
    int tall = 0;
    for (int y = 0; y < target.height(); ++y)
        if (target.pixel(column, y)[0] != 0 || target.pixel(column, y)[1] != 0)
            ++tall;
    EXPECT_NEAR(tall, 200, 3) << "the height stays (400 units at half scale)";

    image.node().setLocalEulerAngles({ 0, 0, 90 });
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("turned-90-about-z")));
    auto upperLeft = target.pixelAt({ -100, 100 });
    EXPECT_GT(upperLeft[1], 180) << "a quarter turn counter-clockwise brings the green upper-right quarter to the upper left";
    EXPECT_LT(upperLeft[0], 80);
}

TEST_F(SceneRendererTest, MaskClipsItsChildrenButNotItself)
{
    Node& mask = scene.root().createChild("Mask");
    mask.setSize({ 200, 200 });
    mask.addComponent<RectMask>();
    mask.addComponent<Image>().setColor(Color::rgba8(0, 0, 255));
    addImage(mask, "Wide", { 0, 0 }, { 800, 100 }, Color::rgba8(0, 255, 0));
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("mask-clips")));

    EXPECT_EQ(target.pixelAt({ 0, 0 })[1], 255) << "inside the mask the child shows";
    EXPECT_EQ(target.pixelAt({ 0, 80 })[2], 255) << "the mask's own image draws";
    auto outside = target.pixelAt({ 200, 0 });
    EXPECT_EQ(outside[1], 0) << "the child is not drawn outside the mask";
    EXPECT_EQ(outside[0], 0);
}

TEST_F(SceneRendererTest, LaterSiblingsDrawOverEarlierOnes)
{
    addImage(scene.root(), "Below", { 0, 0 }, { 300, 300 }, Color::rgba8(255, 0, 0));
    addImage(scene.root(), "Above", { 50, 0 }, { 300, 300 }, Color::rgba8(0, 0, 255));
    target.render(scene.root());
    EXPECT_EQ(target.pixelAt({ 0, 0 })[2], 255);
    scene.root().findChild("Below")->setAsLastSibling();
    target.render(scene.root());
    EXPECT_EQ(target.pixelAt({ 0, 0 })[0], 255);
}

TEST_F(SceneRendererTest, BoldTextDiffersFromRegularAndColourTagsColour)
{
    auto& regular = addText(scene.root(), "Regular", { 0, 100 }, { 1200, 120 }, "Banker wins 1,250", 64);
    target.render(scene.root());
    Picture plain = target.snapshot();

    regular.setFontStyle(FontStyle::Bold);
    target.render(scene.root());
    Picture bold = target.snapshot();
    EXPECT_GT(differingPixels(plain, bold), 500) << "the bold face is drawn, not the regular one";

    regular.setFontStyle(FontStyle::Normal);
    regular.setText("<color=#FF0000>Banker</color> <b>wins</b> <i>1,250</i>");
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("rich-text")));
    int red = 0, white = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            auto p = target.pixel(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60)
                ++red;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                ++white;
        }
    EXPECT_GT(red, 300) << "the coloured part is red";
    EXPECT_GT(white, 300) << "the rest keeps the text's white";
}

TEST_F(SceneRendererTest, GlyphsWrittenAfterTheAtlasWasSentShowAsInAFreshRenderer)
{
    // A size no other case uses, so that the glyphs are new to the process-wide atlas.
    target.render(scene.root());
    Picture blank = target.snapshot();
    auto& text = addText(scene.root(), "Score", { 0, 100 }, { 1100, 120 }, "Player 7", 71);
    target.render(scene.root());
    ASSERT_GT(differingPixels(blank, target.snapshot()), 300) << "the first text is drawn";

    // Its texture exists: the new glyphs are sent as the part of the atlas that changed.
    text.setText("Banker wins QZX 4,096");
    target.render(scene.root());
    Picture updated = target.snapshot();
    OffscreenTarget fresh { 1170, 540 };
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    fresh.render(scene.root());
    EXPECT_EQ(differingPixels(updated, fresh.snapshot()), 0) << "the renderer that was sent the changed part alone draws the same";
}

TEST_F(SceneRendererTest, APreparedScreenLeavesItsFirstFrameNothingToWriteOrUpload)
{
    // The same screen twice, as a screen's layout is built ahead of time and again when it
    // opens: the same pictures, the texts in the same font, filled in only when shown.
    auto picture = quarters(64);
    auto build = [&](Node& parent) {
        addImage(parent, "Avatar", { -300, 0 }, { 200, 200 }, Color::white()).setPicture(picture);
        addText(parent, "Caption", { 200, 200 }, { 900, 120 }, "Chips", 67);
        return &addText(parent, "Chips", { 200, 0 }, { 900, 120 }, "", 67);
    };
    Node ahead("Ahead"); // in no scene: its graphics are not live
    ahead.setSize(Canvas::referenceSize());
    build(ahead)->prepareGlyphs(U"0123456789,");
    SceneRenderer& renderer = *target.sceneRenderer();
    renderer.prepare(ahead);
    GlyphAtlas& atlas = FontLibrary::instance().atlas();
    const std::uint64_t written = atlas.version();
    const std::size_t textures = renderer.textures().size();

    Text* chips = build(scene.root());
    chips->setText("1,024,000");
    target.render(scene.root());
    EXPECT_EQ(atlas.version(), written) << "the filled-in digits were written ahead";
    EXPECT_EQ(renderer.textures().size(), textures) << "the picture's texture was made ahead";
    EXPECT_GT(differingPixels(Picture(1170, 540), target.snapshot()), 1000) << "and the screen is drawn";

    chips->setText("QX");
    target.render(scene.root());
    EXPECT_NE(atlas.version(), written) << "characters not written ahead are written when shown";
}

TEST_F(SceneRendererTest, CanvasIsLetterboxedInAWiderOutput)
{
    OffscreenTarget wide(1600, 540);
    addImage(scene.root(), "Full", { 0, 0 }, { 2340, 1080 }, Color::rgba8(200, 0, 0));
    wide.render(scene.root());
    ASSERT_TRUE(wide.savePng(outputPath("letterbox")));
    EXPECT_EQ(wide.pixel(800, 270)[0], 200);
    EXPECT_EQ(wide.pixel(100, 270)[0], 0) << "the bars left and right stay empty";
    EXPECT_EQ(wide.pixel(1500, 270)[0], 0);
    EXPECT_EQ(wide.pixel(216, 270)[0], 200) << "the canvas keeps its aspect: 1170 pixels wide, centred";
}

TEST_F(SceneRendererTest, ShineBrightensOnlyThePictureAsItSweeps)
{
    auto picture = std::make_shared<Picture>(32, 32);
    picture->fill({ 120, 60, 20, 255 });
    auto& image = addImage(scene.root(), "Stack", { 0, 0 }, { 400, 200 }, Color::white());
    image.setPicture(picture);
    auto& shine = image.node().addComponent<Shine>();
    shine.slant = 0;
    shine.width = 0.4f;
    shine.duration = 1;
    shine.interval = 1;
    scene.advanceTime(0.5);
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("shine-half-way")));
    auto middle = target.pixelAt({ 0, 0 });
    auto edge = target.pixelAt({ -190, 0 });
    EXPECT_GT(middle[0], 200) << "the band is over the middle half way through";
    EXPECT_NEAR(edge[0], 120, 2) << "away from the band the picture is as it was";
    EXPECT_EQ(target.pixelAt({ 0, 150 })[0], 0) << "nothing is added outside the picture";

    shine.setEnabled(false);
    target.render(scene.root());
    EXPECT_NEAR(target.pixelAt({ 0, 0 })[0], 120, 2) << "a disabled shine draws nothing";
}

TEST_F(SceneRendererTest, ShadowDrawsBehindTheText)
{
    auto& text = addText(scene.root(), "Title", { 0, 0 }, { 800, 200 }, "PUNTO", 120);
    text.setAlignment(TextAnchor::MiddleCenter);
    auto& shadow = text.node().addComponent<Shadow>();
    shadow.effectColor = Color::rgba8(255, 0, 0);
    shadow.effectDistance = { 12, -12 };
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("text-shadow")));
    int red = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            auto p = target.pixel(x, y);
            if (p[0] > 200 && p[1] < 50)
                ++red;
        }
    EXPECT_GT(red, 200);
}

TEST_F(SceneRendererTest, ScrollListRowsOutsideTheViewportAreNotDrawn)
{
    Node& view = scene.root().createChild("View");
    view.setSize({ 400, 300 });
    view.addComponent<RectMask>();
    view.addComponent<Image>().setColor(Color::rgba8(40, 40, 40));
    Node& content = view.createChild("Content");
    content.setPivot({ 0.5f, 1 });
    content.setSize({ 400, 1000 });
    content.setLocalPosition({ 0, 150, 0 });
    for (int i = 0; i < 10; ++i) {
        auto& row = addImage(content, "Row" + std::to_string(i), { 0, -50.0f - 100.0f * i }, { 380, 90 },
            i % 2 ? Color::rgba8(0, 200, 0) : Color::rgba8(200, 0, 0));
        (void)row;
    }
    auto& scroll = view.addComponent<ScrollList>();
    scroll.setContent(&content);
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("scroll-list-clipped")));
    EXPECT_EQ(target.pixelAt({ 0, 100 })[0], 200) << "row 0 shows inside the viewport";
    EXPECT_EQ(target.pixelAt({ 0, -350 })[1], 0) << "row 4 (green) lies below the viewport and is not drawn";
    EXPECT_EQ(target.pixelAt({ 0, -350 })[0], 0);

    scroll.setVerticalNormalizedPosition(0);
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath("scroll-list-at-the-end")));
    EXPECT_EQ(target.pixelAt({ 0, -100 })[1], 200) << "scrolled to the end, the last (green) row shows at the bottom";
    EXPECT_EQ(target.pixelAt({ 0, 250 })[0], 0) << "and the first rows, now above the viewport, are not drawn";
}

// A panel of the controls as a screen builds them, drawn once and looked at as a whole.
TEST_F(SceneRendererTest, ControlsPanelDrawsEveryKindOfElement)
{
    OffscreenTarget full;
    Node& panel = scene.root().createChild("Panel");
    panel.setSize({ 1800, 900 });
    panel.addComponent<Image>().setColor(Color::rgba8(18, 60, 40));

    auto& title = addText(panel, "Title", { 0, 380 }, { 1600, 100 }, "<color=#F5C542><b>PUNTO</b></color> <size=40><i>live baccarat</i></size>", 80);
    title.setAlignment(TextAnchor::MiddleCenter);
    title.node().addComponent<Shadow>().effectDistance = { 4, -4 };

    // Road marks: a grid of six rows filled column by column.
    Node& road = panel.createChild("Road");
    road.setLocalPosition({ -500, 40, 0 });
    road.setSize({ 600, 360 });
    road.addComponent<Image>().setColor(Color::rgba8(240, 240, 235));
    for (int i = 0; i < 20; ++i) {
        auto& mark = addImage(road, "Mark" + std::to_string(i), { -270.0f + (i / 6) * 60.0f, 150.0f - (i % 6) * 60.0f }, { 50, 50 },
            i % 3 == 0 ? Color::rgba8(30, 80, 220) : Color::rgba8(220, 40, 40));
        (void)mark;
    }

    // A round timer, three quarters left.
    auto& timer = addImage(panel, "Timer", { 300, 100 }, { 200, 200 }, Color::rgba8(250, 200, 40));
    timer.setType(ImageType::Filled);
    timer.setFillMethod(FillMethod::Radial360);
    timer.setFillOrigin(FillOrigin::Top);
    timer.setFillAmount(0.75f);

    // A card half turned about y, and one turned about z.
    auto& card = addImage(panel, "Card", { 600, 100 }, { 160, 240 }, Color::white());
    card.setPicture(quarters(64));
    card.node().setLocalEulerAngles({ 0, 50, 0 });
    auto& tilted = addImage(panel, "Tilted", { 780, 100 }, { 160, 240 }, Color::white());
    tilted.setPicture(quarters(64));
    tilted.node().setLocalEulerAngles({ 0, 0, -20 });

    // A button with a label, and a field showing its placeholder.
    auto& button = addImage(panel, "Confirm", { -400, -300 }, { 360, 110 }, Color::rgba8(200, 150, 30));
    auto& label = addText(button.node(), "Label", { 0, 0 }, { 360, 110 }, "Confirm", 48);
    label.setAlignment(TextAnchor::MiddleCenter);
    label.setColor(Color::rgba8(40, 20, 0));
    auto& field = addImage(panel, "Field", { 300, -300 }, { 700, 100 }, Color::rgba8(250, 250, 250));
    auto& hint = addText(field.node(), "Placeholder", { 0, 0 }, { 660, 80 }, "Enter your nickname", 40);
    hint.setAlignment(TextAnchor::MiddleLeft);
    hint.setColor(Color::rgba8(150, 150, 150));
    hint.setFontStyle(FontStyle::Italic);

    full.render(scene.root(), Color::rgba8(8, 8, 8));
    ASSERT_TRUE(full.savePng(outputPath("controls-panel")));

    EXPECT_EQ(full.pixelAt({ 0, 0 })[1], 60) << "the panel's colour";
    auto blueMark = full.pixelAt({ -500 - 270, 40 + 150 });
    EXPECT_EQ(blueMark[2], 220) << "mark 0 at the top of the first column";
    auto redMark = full.pixelAt({ -500 - 270, 40 + 150 - 60 });
    EXPECT_EQ(redMark[0], 220) << "mark 1 right below it";
    EXPECT_EQ(full.pixelAt({ 300 + 50, 100 + 50 })[0], 250) << "the timer's upper-right quarter is left";
    EXPECT_NE(full.pixelAt({ 300 - 50, 100 + 50 })[0], 250) << "its upper-left quarter has run out";
}

namespace {

// A picture a shifted or stretched copy would not match: red follows x, green follows y, blue
// is a checker of 32-pixel cells.
constexpr int Cell = 32;

PicturePtr gradient(int width, int height)
{
    auto p = std::make_shared<Picture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p->setPixel(x, y,
                { static_cast<std::uint8_t>(x * 255 / (width - 1)), static_cast<std::uint8_t>(y * 255 / (height - 1)),
                    static_cast<std::uint8_t>(((x / Cell + y / Cell) % 2) * 200 + 20), 255 });
    return p;
}

// The largest difference of any channel between the picture and the output's pixels under it,
// sampled on a grid, for a picture drawn 1:1 with its upper-left corner at output pixel (left, top).
// SDL's rasteriser may sample a texel's neighbour, so points next to a checker edge are left out.
int largestDifference(const OffscreenTarget& target, const Picture& picture, int left, int top)
{
    auto nearEdge = [](int t) { return t % Cell < 2 || t % Cell >= Cell - 2; };
    int worst = 0;
    for (int y = 2; y < picture.height() - 2; y += 7)
        for (int x = 2; x < picture.width() - 2; x += 7) {
            if (nearEdge(x) || nearEdge(y))
                continue;
            auto drawn = target.pixel(left + x, top + y);
            auto wanted = picture.pixel(x, y);
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(drawn[static_cast<std::size_t>(k)]) - int(wanted[static_cast<std::size_t>(k)])));
        }
    return worst;
}

struct LargePictureCase {
    const char* name;
    int outputWidth, outputHeight;
    int pictureWidth, pictureHeight;
    Vec2 canvasSize; // the node's size on the canvas
};

// Test listings show the case by its name rather than as raw bytes.
[[maybe_unused]] void PrintTo(const LargePictureCase& c, std::ostream* out) { *out << c.name; }

class LargePictureTest : public ::testing::TestWithParam<LargePictureCase> { };

// SDL copies an upright quad of one colour as a rectangle and only rasterises other geometry as
// triangles; a corner shaded by a hair keeps the quad on the triangle path, as a gradient, a
// faded corner or a turn would.
class ShadedCorner : public MeshModifier {
public:
    void modifyMesh(Mesh& mesh) override
    {
        if (!mesh.vertices.empty())
            mesh.vertices.front().color = Color { 0.996f, 0.996f, 0.996f, 1.0f };
    }
};

} // namespace

// SDL's software renderer keeps textured triangles in 32-bit fixed point; a triangle large both
// on the output and in its picture used to overflow there and read far outside the picture.
TEST_P(LargePictureTest, DrawsThePictureItself)
{
    const auto& c = GetParam();
    Scene scene;
    OffscreenTarget target(c.outputWidth, c.outputHeight);
    ASSERT_TRUE(target.ok()) << target.error();
    auto picture = gradient(c.pictureWidth, c.pictureHeight);
    auto& image = addImage(scene.root(), "Big", { 0, 0 }, c.canvasSize, Color::white());
    image.setPicture(picture);
    image.node().addComponent<ShadedCorner>();
    target.render(scene.root());
    ASSERT_TRUE(target.savePng(outputPath(std::string("large-picture-") + c.name)));

    ASSERT_EQ(c.canvasSize.x * static_cast<float>(c.outputWidth) / Canvas::ReferenceWidth, static_cast<float>(c.pictureWidth))
        << "the cases draw their picture 1:1";
    int left = (c.outputWidth - c.pictureWidth) / 2, top = (c.outputHeight - c.pictureHeight) / 2;
    EXPECT_LE(largestDifference(target, *picture, left, top), 8);
}

INSTANTIATE_TEST_SUITE_P(SoftwareRenderer, LargePictureTest,
    ::testing::Values(LargePictureCase { "HalfCanvasAtReference", 2340, 1080, 1100, 600, { 1100, 600 } },
        LargePictureCase { "FullCanvasAtHalf", 1170, 540, 1170, 540, { 2340, 1080 } },
        LargePictureCase { "FullCanvasAtReference", 2340, 1080, 2340, 1080, { 2340, 1080 } }),
    [](const ::testing::TestParamInfo<LargePictureCase>& param) { return std::string(param.param.name); });

// A quad that SDL can still draw whole but that the renderer cuts (half the reference canvas
// wide, 1:1) shows the same pixels as SDL's own drawing of it in one piece.
TEST_F(SceneRendererTest, CutPictureMatchesThePictureDrawnWhole)
{
    OffscreenTarget wide(2340, 1080);
    ASSERT_TRUE(wide.ok()) << wide.error();
    auto picture = gradient(800, 400);
    auto& image = addImage(scene.root(), "Cut", { 0, 0 }, { 800, 400 }, Color::white());
    image.setPicture(picture);
    image.node().addComponent<ShadedCorner>();
    wide.render(scene.root());
    EXPECT_GT(wide.sceneRenderer()->stats().triangles, 2) << "the quad was cut";
    Picture cut = wide.snapshot();
    ASSERT_TRUE(wide.savePng(outputPath("cut-picture")));

    // The same quad, with the same texture, straight to SDL.
    SDL_Renderer* sdl = wide.sceneRenderer()->sdlRenderer();
    SDL_Texture* texture = wide.sceneRenderer()->textures().texture(image.texture(), TextureCache::Variant::Picture);
    ASSERT_NE(texture, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Color shaded { 254, 254, 254, 255 }, white { 255, 255, 255, 255 };
    // Corners as the image lays them out: lower left (shaded), lower right, upper right, upper left.
    SDL_Vertex corners[] = { { { 770, 740 }, shaded, { 0, 1 } }, { { 1570, 740 }, white, { 1, 1 } }, { { 1570, 340 }, white, { 1, 0 } },
        { { 770, 340 }, white, { 0, 0 } } };
    int quad[] = { 0, 1, 2, 0, 2, 3 };
    ASSERT_EQ(SDL_RenderGeometry(sdl, texture, corners, 4, quad, 6), 0) << SDL_GetError();
    Picture whole = wide.snapshot();
    ASSERT_TRUE(wide.savePng(outputPath("cut-picture-reference")));

    auto unlike = [&](const Picture& drawn) {
        int n = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                auto d = drawn.pixel(770 + x, 340 + y), w = picture->pixel(x, y);
                for (std::size_t k = 0; k < 3; ++k)
                    if (std::abs(int(d[k]) - int(w[k])) > 3) {
                        ++n;
                        break;
                    }
            }
        return n;
    };
    // SDL samples nearest texels in fixed point, so along the checker's edges either drawing
    // may take a texel's neighbour, each at other places; the cut one must not do it more often.
    EXPECT_LE(unlike(cut), unlike(whole) + 800 * 400 / 200);
    EXPECT_LT(unlike(whole), 800 * 400 / 20) << "only edge pixels are off";
    // Away from the edges the two drawings agree to a level or two (SDL rounds a colour it
    // modulates down).
    int worst = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            if (x % Cell < 2 || x % Cell >= Cell - 2 || y % Cell < 2 || y % Cell >= Cell - 2)
                continue;
            auto a = cut.pixel(770 + x, 340 + y), b = whole.pixel(770 + x, 340 + y);
            for (std::size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
        }
    EXPECT_LE(worst, 3);
}

// The atlas starts small: when glyphs fill it, it grows, and every text lays itself out again
// on the larger picture, those drawn before as well as the one that filled it.
TEST_F(SceneRendererTest, TextsStillShowAfterTheAtlasGrows)
{
    GlyphAtlas& atlas = FontLibrary::instance().atlas();
    ASSERT_LT(atlas.size(), atlas.largestSize()) << "a fresh process starts with the small atlas";
    const int startSize = atlas.size();
    addText(scene.root(), "Title", { 0, 450 }, { 1200, 80 }, "Player 7 Banker 9", 40);
    target.render(scene.root());
    Picture before = target.snapshot();
    // The title's band of rows on the output, and what shows there.
    auto inTitleBand = [](int y) { return y < 90; };
    int titlePixels = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (inTitleBand(y) && before.pixel(x, y)[0] > 100)
                ++titlePixels;
    ASSERT_GT(titlePixels, 300) << "the title is drawn";

    // Large glyphs, many of them different, more than the small atlas holds.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t i = 0; i < letters.size(); i += 6)
        addText(scene.root(), "Big" + std::to_string(i), { -900.0f + static_cast<float>(i) * 50.0f, -300 }, { 2000, 300 },
            letters.substr(i, 6), 240);
    target.render(scene.root());
    EXPECT_GT(atlas.size(), startSize) << "the atlas grew";
    Picture after = target.snapshot();
    int changed = 0, lower = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            auto a = after.pixel(x, y);
            if (inTitleBand(y)) {
                auto b = before.pixel(x, y);
                if (std::abs(a[0] - b[0]) > 8)
                    ++changed;
            } else if (a[0] > 100) {
                ++lower;
            }
        }
    ASSERT_TRUE(target.savePng(outputPath("atlas-grown")));
    EXPECT_LT(changed, titlePixels / 20) << "the title drawn before shows as it did, from the new atlas";
    EXPECT_GT(lower, 20000) << "the large glyphs show";
}
