/*
 * Checks how text is laid out, measured and coloured on a node 400 wide and 200 high at font size
 * 40. Each test changes the text or a setting and then reads layout(), preferredWidth() or mesh(),
 * with no rebuild call in between, so these results have to follow the latest settings. Positions
 * are relative to the middle of the node with y pointing up, which puts its edges at x -200 and
 * 200 and y -100 and 100.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct Label : ::testing::Test {
    Scene scene;
    Node& node = scene.root().createChild("Label");
    Text& text = node.addComponent<Text>();
    void SetUp() override
    {
        node.setSize({ 400, 200 });
        text.setFontSize(40);
    }
    // Joins the text of the runs and cuts out the half-open range from first to end that the
    // layout gives for line i. The range indexes bytes here, which matches characters only for
    // one-byte text, and i must be below the number of lines.
    std::string line(std::size_t i)
    {
        const auto& laid = text.layout();
        std::string out;
        auto runs = text.runs();
        std::string all;
        for (auto& r : runs)
            all += r.text;
        for (std::size_t k = laid.lines[i].first; k < laid.lines[i].end; ++k)
            out += all[k]; // the cases here are ASCII
        return out;
    }
};

} // namespace

TEST_F(Label, WrapsAtSpacesAndBreaksAWordThatIsTooLong)
{
    text.setText("Player Banker Tie Pair Player Banker");
    const auto& laid = text.layout();
    ASSERT_GE(laid.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        EXPECT_LE(laid.lines[i].width, 400);
        // A line's range leaves out the space it broke at, so one space is put back before each
        // line but the first. The joined text matches the original only if no break lost or kept a
        // character.
        joined += (i ? " " : "") + line(i);
    }
    EXPECT_EQ(joined, "Player Banker Tie Pair Player Banker") << "lines break between words, at one space each";

    text.setText(std::string(40, 'W'));
    const auto& long_ = text.layout();
    ASSERT_GE(long_.lines.size(), 2u);
    EXPECT_LE(long_.lines[0].width, 400);
    EXPECT_GT(long_.lines[0].width, 300) << "a word too long for the line is cut where the line is full";
}

TEST_F(Label, NewlinesBreakAndTruncationDropsLinesThatDoNotFit)
{
    text.setText("one\ntwo\nthree\nfour\nfive\nsix");
    const auto& laid = text.layout();
    float lineHeight = laid.lines[0].top - laid.lines[0].bottom;
    // The cast rounds down, so a line that fits only in part is not counted: a line height of 47
    // would give 200 / 47 = 4.25, hence 4 lines.
    EXPECT_EQ(laid.lines.size(), static_cast<std::size_t>(200 / lineHeight));
    EXPECT_FALSE(laid.fits);
    EXPECT_EQ(line(1), "two");
    text.setVerticalOverflow(VerticalOverflow::Overflow);
    EXPECT_EQ(text.layout().lines.size(), 6u);
}

TEST_F(Label, AlignmentPlacesTheBlock)
{
    text.setText("Tie");
    text.setAlignment(TextAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(text.layout().lines[0].left, -200);
    EXPECT_FLOAT_EQ(text.layout().lines[0].top, 100);
    text.setAlignment(TextAnchor::MiddleCenter);
    const auto& centred = text.layout();
    EXPECT_NEAR(centred.lines[0].left + centred.lines[0].width / 2, 0, 1);
    EXPECT_NEAR((centred.lines[0].top + centred.lines[0].bottom) / 2, 0, 1);
    text.setAlignment(TextAnchor::LowerRight);
    EXPECT_NEAR(text.layout().lines[0].left + text.layout().lines[0].width, 200, 1);
    EXPECT_NEAR(text.layout().lines[0].bottom, -100, 1);
}

TEST_F(Label, BestFitTakesTheLargestSizeThatFits)
{
    node.setSize({ 300, 60 });
    text.setHorizontalOverflow(HorizontalOverflow::Overflow);
    text.setText("1,000,000");
    text.setBestFit(10, 200);
    int chosen = text.shownFontSize();
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 200);
    EXPECT_TRUE(text.layout().fits);
    // Horizontal overflow does not free best fit from the width: the chosen size still has to stay
    // within 300.
    EXPECT_LE(text.layout().extent.x, 300);
    text.setFontSize(chosen + 1);
    text.clearBestFit();
    EXPECT_FALSE(text.layout().fits) << "one size more does not fit";
}

TEST_F(Label, RichSizesAndStylesAreMeasured)
{
    text.setHorizontalOverflow(HorizontalOverflow::Overflow);
    text.setText("Win");
    float plain = text.preferredWidth();
    text.setText("<size=80>Win</size>");
    // The tag's size replaces the 40 of the fixture, and 80 / 40 doubles the width.
    EXPECT_NEAR(text.preferredWidth(), plain * 2, 4);
    text.setText("<b>Win</b>");
    EXPECT_GT(text.preferredWidth(), plain) << "the bold face is wider";
    text.setRichText(RichTextTags::Ignore);
    EXPECT_GT(text.preferredWidth(), plain * 2) << "with tags ignored they are just characters";
}

TEST_F(Label, ColourTagsSetColourAndTheTextKeepsTheAlpha)
{
    text.setText("<color=red>A</color>B");
    text.setColor({ 1, 1, 1, 0.5f });
    const Mesh& mesh = text.mesh();
    // Two visible characters at four vertices each make 8, with A at 0 to 3 and B from 4 on. The
    // tags add none.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].color, (Color { 1, 0, 0, 0.5f }));
    EXPECT_EQ(mesh.vertices[4].color, (Color { 1, 1, 1, 0.5f }));
    EXPECT_EQ(text.texture().picture, FontLibrary::instance().atlas().picture()) << "every glyph comes from the atlas";
}

TEST_F(Label, CharactersTheFontLacksComeFromAFallbackOrStillTakeRoom)
{
    // Hangul is not in DejaVu Sans.
    text.setHorizontalOverflow(HorizontalOverflow::Overflow);
    // Six bytes that form two three-byte characters, so two glyphs are expected below.
    text.setText("\xEB\xB1\x85\xEC\xBB\xA4");
    EXPECT_GT(text.preferredWidth(), 40);
    EXPECT_EQ(text.layout().glyphs.size(), 2u);
}
