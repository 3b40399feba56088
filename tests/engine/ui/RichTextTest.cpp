/*
 * Feeds marked-up strings to RichText and compares the runs it returns, where a run is a stretch
 * of text with one colour, size and style. A table of cases drives a single parameterised test,
 * and small builders keep the expected runs readable. The rule behind the table is that a tag
 * takes effect when it is well formed, known and closed in order; otherwise its characters stay in
 * the text as typed. Two further tests cover tag stripping and colour lookup directly.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace engine {

// So that a failed comparison shows the run.
std::ostream& operator<<(std::ostream& out, const TextRun& run)
{
    // Lives in namespace engine beside TextRun so that argument-dependent lookup finds it from
    // inside the test library. Colour and size are optional and are printed just when the run sets
    // them.
    out << '"' << run.text << '"';
    if (run.color)
        out << " color(" << run.color->r << "," << run.color->g << "," << run.color->b << "," << run.color->a << ")";
    if (run.size)
        out << " size " << *run.size;
    if (run.bold)
        out << " bold";
    if (run.italic)
        out << " italic";
    return out;
}

} // namespace engine

namespace {

constexpr Color Red { 1, 0, 0, 1 };
constexpr Color Green { 0, 1, 0, 1 };
constexpr Color Blue { 0, 0, 1, 1 };
constexpr Color Yellow { 1, 1, 0, 1 };

// The builders fill TextRun in its member order: text, colour, size, bold, italic. What they leave
// out keeps its default, and an empty optional means the run sets no colour or size of its own.
TextRun plain(std::string text) { return TextRun { std::move(text) }; }
TextRun bold(std::string text) { return TextRun { std::move(text), std::nullopt, std::nullopt, true, false }; }
TextRun italic(std::string text) { return TextRun { std::move(text), std::nullopt, std::nullopt, false, true }; }
TextRun coloured(std::string text, Color c) { return TextRun { std::move(text), c }; }
TextRun sized(std::string text, int size) { return TextRun { std::move(text), std::nullopt, size }; }

struct Case {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string input;
    // A new run starts where the style changes. Characters of a failed tag join neighbouring text
    // of the same style, so "<b>never closed" is expected as one run and not two.
    std::vector<TextRun> runs;
};

class RichTextCases : public ::testing::TestWithParam<Case> { };

} // namespace

TEST_P(RichTextCases, ParsesIntoRuns)
{
    const Case& c = GetParam();
    auto runs = RichText::parse(c.input);
    // An assert rather than an expectation: with differing counts the loop would index past the
    // end of the wanted runs.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], c.runs[i]) << c.input << " run " << i << ": got " << runs[i] << ", wanted " << c.runs[i];
}

// A closing tag has to match the innermost open one. In "<b><i>x</b></i>" the </b> meets an open
// italic and becomes text, </i> then closes the italic, and <b> is left unclosed and becomes text
// too, giving "<b>" and an italic "x</b>". A failed tag does not swallow a good one inside it:
// "<color=" stays as text while the bold part still works. Sizes of 0, -3 and 99999 are refused
// like a size that is no number.
INSTANTIATE_TEST_SUITE_P(Tags, RichTextCases,
    ::testing::Values(
        Case { "Empty", "", {} },
        Case { "Plain", "Banker wins", { plain("Banker wins") } },
        Case { "Bold", "<b>Banker</b> wins", { bold("Banker"), plain(" wins") } },
        Case { "Italic", "a<i>b</i>c", { plain("a"), italic("b"), plain("c") } },
        Case { "NamedColour", "<color=red>R</color>", { coloured("R", Red) } },
        Case { "QuotedColour", "<color=\"blue\">q</color>", { coloured("q", Blue) } },
        Case { "HexColour", "<color=#00FF00>G</color>", { coloured("G", Green) } },
        Case { "HexColourWithAlpha", "<color=#FFFF0080>Y</color>",
            { coloured("Y", Color { 1, 1, 0, 128 / 255.0f }) } },
        Case { "TransparentLogColour", "<color=#0D7A1F00>x</color>",
            { coloured("x", Color::rgba8(0x0d, 0x7a, 0x1f, 0)) } },
        Case { "Size", "<size=40>big</size> small", { sized("big", 40), plain(" small") } },
        Case { "Nested", "<color=yellow><b>Win</b> <i>now</i></color>",
            { TextRun { "Win", Yellow, std::nullopt, true, false }, coloured(" ", Yellow),
                TextRun { "now", Yellow, std::nullopt, false, true } } },
        Case { "InnerColourWins", "<color=red>a<color=blue>b</color>c</color>",
            { coloured("a", Red), coloured("b", Blue), coloured("c", Red) } },
        Case { "UpperCaseTags", "<B>x</B>", { bold("x") } },
        // Broken tags stay as typed.
        Case { "NeverClosed", "<b>never closed", { plain("<b>never closed") } },
        Case { "StrayClose", "</b>stray", { plain("</b>stray") } },
        Case { "UnknownTag", "<u>x</u>", { plain("<u>x</u>") } },
        Case { "UnknownColourName", "<color=nonsense>x</color>", { plain("<color=nonsense>x</color>") } },
        Case { "ShortHex", "<color=#12345>x</color>", { plain("<color=#12345>x</color>") } },
        Case { "BadHexDigits", "<color=#GG0000>x</color>", { plain("<color=#GG0000>x</color>") } },
        Case { "SizeNotANumber", "<size=abc>x</size>", { plain("<size=abc>x</size>") } },
        Case { "SizeZero", "<size=0>x</size>", { plain("<size=0>x</size>") } },
        Case { "SizeNegative", "<size=-3>x</size>", { plain("<size=-3>x</size>") } },
        Case { "SizeHuge", "<size=99999>x</size>", { plain("<size=99999>x</size>") } },
        Case { "LessAndGreater", "1 < 2 > 0", { plain("1 < 2 > 0") } },
        Case { "LoneAngle", "a<", { plain("a<") } },
        Case { "Unterminated", "a<b", { plain("a<b") } },
        Case { "EmptyTag", "<>x", { plain("<>x") } },
        Case { "CloseOfAnotherKind", "<b>x</i>", { plain("<b>x</i>") } },
        Case { "OutOfOrder", "<b><i>x</b></i>", { plain("<b>"), italic("x</b>") } },
        Case { "TagInsideBrokenTag", "<color=<b>red</b>>", { plain("<color="), bold("red"), plain(">") } }),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

TEST(RichText, StripTagsKeepsWhatTheUserReads)
{
    // The last tag has no closing bracket, so it counts as text and survives the stripping.
    EXPECT_EQ(RichText::stripTags("<color=red>Banker</color> <b>wins</b> <broken"), "Banker wins <broken");
}

TEST(RichText, ColoursByNameAndCode)
{
    // A capital letter is accepted, though the table writes its colour names in lower case. An
    // unknown name gives an empty result instead of a fallback colour.
    EXPECT_EQ(RichText::namedColor("Aqua"), (Color { 0, 1, 1, 1 }));
    EXPECT_FALSE(RichText::namedColor("boldYellow"));
    EXPECT_EQ(RichText::hexColor("#DEAD2D"), Color::rgba8(0xde, 0xad, 0x2d));
    EXPECT_FALSE(RichText::hexColor("DEAD2D")) << "the hash is required";
    // Five digits are refused. The table shows that six and eight are accepted, the last two of
    // eight being the alpha, where 80 means 128 / 255.
    EXPECT_FALSE(RichText::hexColor("#DEAD2"));
}
