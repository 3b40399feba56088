/*
 * Builds the node trees of the ranking, the settings, the information pages and the support page,
 * and hands back the parts that behaviour code will need. Each builder lays the panel on the given
 * root, adds the crown through titled(), and places much of the rest downward from the height that
 * call answers. Lists and long texts go through scrollingWindow(), whose content node the caller
 * fills. Texts not yet known are created empty. Ranking lines are made apart by rankingRow(),
 * which shares one column table with the heads.
 */
#include "client/layout/SettingsLayouts.h"

#include "client/foundation/PhraseKeys.h"
#include "client/layout/ArtCanvas.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 RankingSize { 1900, 980 };
constexpr Vec2 RankingRowSize { 1600, 104 };
constexpr float RankingRowSpacing = 12;
// One line and its gap take 104 + 12 = 116, so 560 shows a little under five lines and the rest
// are reached by scrolling. The 1640 leaves 20 on either side of a 1600 wide line.
constexpr Vec2 RankingWindowSize { 1640, 560 };
// Fixed by hand, unlike the heads, which hang from titled()'s answer: when RankingSize.y changes,
// the heads move and the rows' window stays, so this has to be set again.
constexpr float RankingWindowY = -110;
constexpr Vec2 SettingSize { 1500, 960 };
constexpr Vec2 PageSize { 1800, 980 };
constexpr Vec2 PageWindowSize { 1540, 610 };
constexpr Vec2 SupportSize { 1400, 820 };
constexpr Vec2 SwitchSize { 180, 80 };
constexpr Vec2 DropdownSize { 460, 96 };
// The dark inset of a list, of a page's text and of the language choice.
constexpr engine::Color WindowInset = engine::Color::rgba8(0x03, 0x1A, 0x10, 0xD0);

// The columns of a ranking line and of the heads above them: name, centre and width.
struct Column {
    const char* name;
    float x;
    float width;
};
// Centres are measured from the middle of a line, which reaches from -800 to 800. The boxes must
// not run into each other: Rank covers -770 to -590 and Level starts at -570. The captions in
// buildRanking() are paired with these entries by index.
constexpr std::array<Column, 5> RankingColumns { {
    { "Rank", -680, 180 },
    { "Level", -470, 200 },
    { "NickName", -110, 480 },
    { "Accumulated", 330, 380 },
    { "WinRate", 650, 230 },
} };

// A ranking line's strip: felt green with a gold edge; the first three places in burgundy.
std::string rowPath()
{
    return drawnPicture("Settings/RankingRow", [] {
        const int width = static_cast<int>(RankingRowSize.x);
        const int height = static_cast<int>(RankingRowSize.y);
        ArtCanvas art(width, height);
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, 20)); },
            [&](Vec2 p) {
                const float t = p.y / static_cast<float>(height);
                return engine::Color { engine::lerp(palette::PanelTop.r, palette::PanelBottom.r, t),
                    engine::lerp(palette::PanelTop.g, palette::PanelBottom.g, t),
                    engine::lerp(palette::PanelTop.b, palette::PanelBottom.b, t), 1 };
            });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, 20), 2.5f); },
            [](Vec2) { return palette::Gold; });
        return art.picture();
    });
}

// A switch's track with its knob: off is a dark track with the knob on the left, on a gold
// track with the knob on the right. The "on" picture is the toggle's mark, drawn over the other.
std::string switchPath(bool on)
{
    return drawnPicture(on ? "Settings/SwitchOn" : "Settings/SwitchOff", [on] {
        const int width = static_cast<int>(SwitchSize.x);
        const int height = static_cast<int>(SwitchSize.y);
        ArtCanvas art(width, height);
        const float radius = height * 0.5f - 2;
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 2, radius };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
            [&](Vec2) { return on ? palette::Gold : engine::Color::rgba8(0x04, 0x1C, 0x12); });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 3); },
            [&](Vec2) { return on ? palette::GoldLight : palette::GoldDark; });
        // Half the height from the end it rests at: x = 40 when off and 180 - 40 = 140 when on.
        const Vec2 knob { on ? width - height * 0.5f : height * 0.5f, height * 0.5f };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, knob, radius - 7)); },
            [&](Vec2) { return on ? palette::Ivory : engine::Color::rgba8(0xB8, 0xAE, 0x96); });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, knob, radius - 7), 2); },
            [&](Vec2) { return on ? palette::GoldDark : engine::Color::rgba8(0x5A, 0x50, 0x3C); });
        return art.picture();
    });
}

// The crown of a dialog: the suits, the title and the divider; answers the y under the divider.
float titled(Node& root, Vec2 size, std::string title)
{
    crown(root, size, std::move(title), { .titleInset = 300 });
    // The 172 is the room kept for the crown and is not read from it, so a change to the crown's
    // height has to be made here too. A 960 high dialog gets 480 - 172 = 308, less the margin.
    return size.y * 0.5f - Margin - 172;
}

// A window that scrolls its content up and down by drags and the wheel; the content is a
// direct child, pinned at the window's top, that grows with what it holds.
Node& scrollingWindow(Node& root, std::string name, Vec2 size, Vec2 position, float contentWidth)
{
    // The inset stands a little beyond the window, so the content starts clear of its edge.
    const Vec2 inset = size + Vec2 { 48, 56 };
    // The name is copied here because the list still needs it, and moved only in the next
    // statement. A 1640 x 560 window gets a 1688 x 616 inset: 24 more at each side, 28 more above
    // and below.
    picture(root, name + "Inset", insetPicture(inset, WindowInset, 24), inset, position);
    return scrollingList(root, std::move(name), position, size, contentWidth, "Content");
}

// One line of the settings: its caption on the left, its control's place on the right.
void settingCaption(Node& root, std::string name, std::string text, float y)
{
    label(root, std::move(name), std::move(text), { 560, 80 }, { -330, y },
        textStyle(46, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
}

engine::Toggle& switchControl(Node& root, std::string name, float y)
{
    auto& track = picture(root, std::move(name), switchPath(false), SwitchSize, { 330, y });
    auto& on = decoration(track.node(), "On", switchPath(true), SwitchSize);
    auto& toggle = track.node().addComponent<engine::Toggle>();
    toggle.setMark(&on.node());
    // Starts on without a notification, so building the dialog is not taken for a choice of the
    // player.
    toggle.setIsOn(true, engine::Notify::No);
    return toggle;
}

engine::Dropdown& languageControl(Node& root, float y)
{
    // Half the difference of the widths, (460 - 180) / 2 = 140, and the 140 taken off cancel out,
    // so the control is centred at 330 like the switches. Another width would keep the left edge
    // at 100 and move the centre.
    auto& face = picture(root, "LanguageDd", insetPicture(DropdownSize, WindowInset, 24), DropdownSize, { 330 + (DropdownSize.x - SwitchSize.x) * 0.5f - 140, y });
    auto& caption = label(face.node(), "Label", "", { DropdownSize.x - 110, DropdownSize.y - 16 }, { -30, 0 },
        textStyle(42, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    label(face.node(), "Arrow", "\u25BC", { 60, 60 }, { DropdownSize.x * 0.5f - 50, 0 }, textStyle(34, palette::Gold));
    auto& dropdown = face.node().addComponent<engine::Dropdown>();
    dropdown.listStyle.itemHeight = 90;
    dropdown.listStyle.background = palette::PanelBottom.withAlpha(0.97f);
    dropdown.listStyle.item = palette::PanelTop;
    dropdown.listStyle.selectedItem = palette::GoldDark;
    dropdown.listStyle.text = palette::Ivory;
    dropdown.listStyle.fontSize = 40;
    dropdown.setCaptionText(&caption);
    // Each language is named in its own script, so that a player who cannot read the current
    // one still finds his.
    dropdown.setOptions({ { "English", std::nullopt }, { "\uD55C\uAD6D\uC5B4", std::nullopt } });
    // The values are positions in the list above, and the header promises 0 for English and 1 for
    // Korean, so options may be added at the end but not reordered.
    dropdown.setValue(0, engine::Notify::No);
    // Done last, once caption, options and value are all set, so that the empty label shows the
    // selected entry from the start.
    dropdown.refreshShownValue();
    return dropdown;
}

} // namespace

RankingLayoutRefs buildRanking(Node& root)
{
    panelRoot(root, RankingSize);
    RankingLayoutRefs refs;
    const float under = titled(root, RankingSize, phraseOr("RankingTitle", "Ranking"));

    // As wide as a line and centred on the same x as the list, so the offsets in RankingColumns
    // mean the same place in both.
    Node& heads = emptyNode(root, "Heads", { 0, under - 32 }, { RankingRowSize.x, 56 });
    const std::array<std::string, 5> captions { phraseOr("RankingRank", "Rank"), phraseOr("RankingLevel", "Level"),
        phraseOr("RankingNickName", "Player"), phraseOr("RankingAccumulated", "Accumulated"),
        phraseOr("RankingWinRate", "Win rate") };
    for (std::size_t i = 0; i < RankingColumns.size(); ++i)
        label(heads, RankingColumns[i].name, captions[i], { RankingColumns[i].width, 56 }, { RankingColumns[i].x, 0 },
            textStyle(34, palette::Gold, engine::FontStyle::Bold));

    Node& container = scrollingWindow(root, "List", RankingWindowSize, { 0, RankingWindowY }, RankingRowSize.x);
    stackFromTop(container, RankingRowSpacing, 12);
    refs.container = &container;

    refs.closeButton = cornerCloseButton(root, RankingSize);
    return refs;
}

// Answers a detached line that the caller owns until it is placed under the ranking's container.
// Its texts are empty and are to be filled through their names.
std::unique_ptr<Node> rankingRow()
{
    FrameworkArt::registerWith(engine::Resources::instance());
    auto row = std::make_unique<Node>("RankingRow");
    row->setSize(RankingRowSize);
    faceOf(*row, rowPath());
    for (const Column& column : RankingColumns) {
        // The names are plain char pointers, and comparing those with == would compare addresses;
        // the string_view makes it compare the characters.
        const bool strong = std::string_view(column.name) == "Rank" || std::string_view(column.name) == "NickName";
        label(*row, column.name, "", { column.width, 70 }, { column.x, 0 },
            textStyle(38, strong ? palette::GoldLight : palette::Ivory, strong ? engine::FontStyle::Bold : engine::FontStyle::Normal));
    }
    return row;
}

// Works down the dialog with y as the cursor. Before the margin is taken off, the captions stand
// at 238, 118 and -2, the divider at -92 and the two rows of buttons at -202 and -342. A line put
// in between pushes down what follows, except the version and the close button, which are placed
// from the panel's size.
SettingLayoutRefs buildSetting(Node& root)
{
    panelRoot(root, SettingSize);
    SettingLayoutRefs refs;
    float y = titled(root, SettingSize, phraseOr("SettingsTitle", "Settings")) - 70;
    constexpr float Step = 120;

    settingCaption(root, "LanguageCaption", phraseOr("SettingsLanguage", "Language"), y);
    refs.languageDd = &languageControl(root, y);
    y -= Step;
    settingCaption(root, "SoundCaption", phraseOr("SettingsSound", "Sound"), y);
    refs.soundToggle = &switchControl(root, "SoundToggle", y);
    y -= Step;
    settingCaption(root, "VibrateCaption", phraseOr("SettingsVibrate", "Vibration"), y);
    refs.vibrateToggle = &switchControl(root, "VibrateToggle", y);
    y -= Step * 0.75f;
    picture(root, "LowerDivider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, y });

    // The information pages, two by two.
    y -= 110;
    refs.aboutButton = &pillButton(root, "AboutUs", phraseOr("SettingsAboutUs", "About us"), { -200, y }, ButtonLook::Gold);
    refs.rulesButton = &pillButton(root, "Rules", phraseOr("SettingsRules", "Game rules"), { 200, y }, ButtonLook::Gold);
    y -= 140;
    refs.faqButton = &pillButton(root, "Faq", phraseOr("SettingsFaq", "FAQ"), { -200, y }, ButtonLook::Burgundy);
    refs.supportButton = &pillButton(root, "Support", phraseOr("SettingsSupport", "Support"), { 200, y }, ButtonLook::Burgundy);

    // The 400 wide box is centred 240 inside the panel's right border, so its right-aligned text
    // ends 40 inside it however long the version is.
    refs.versionText = &label(root, "Version", "", { 400, 50 }, { SettingSize.x * 0.5f - Margin - 240, -SettingSize.y * 0.5f + Margin + 50 },
        textStyle(32, palette::Gold, engine::FontStyle::Normal, engine::TextAnchor::MiddleRight));
    refs.closeButton = cornerCloseButton(root, SettingSize);
    return refs;
}

InformationLayoutRefs buildInformationPage(Node& root, const std::string& title, const std::string& text, VersionLine versionLine)
{
    panelRoot(root, PageSize);
    InformationLayoutRefs refs;
    const float under = titled(root, PageSize, title);
    const float windowHeight = versionLine == VersionLine::Yes ? PageWindowSize.y - 60 : PageWindowSize.y;
    // Subtracting half the height keeps the window's top 45 under the divider in both variants,
    // 610 high or 550; only its bottom moves. The inset reaches 28 higher, which leaves 17.
    const float windowY = under - 45 - windowHeight * 0.5f;
    Node& content = scrollingWindow(root, "Page", { PageWindowSize.x, windowHeight }, { 0, windowY }, PageWindowSize.x - 80);
    // The text sits on the content node itself, so the node the window scrolls is the one whose
    // height follows the text.
    auto& shown = content.addComponent<engine::Text>();
    shown.setFamily("DejaVuSans");
    shown.setFontSize(36);
    shown.setColor(palette::Ivory);
    shown.setAlignment(engine::TextAnchor::UpperLeft);
    shown.setHorizontalOverflow(engine::HorizontalOverflow::Wrap);
    shown.setVerticalOverflow(engine::VerticalOverflow::Overflow);
    shown.setLineSpacing(1.15f);
    // The page's text is the service's, shown as it comes: no tags.
    shown.setRichText(engine::RichTextTags::Ignore);
    shown.setText(text);
    refs.text = &shown;
    // Without a version line refs.versionText stays unset, so users of the refs have to check it.
    // The 55 is made of the inset's 28 beyond the window, half the label's 50, and a gap of 2.
    if (versionLine == VersionLine::Yes)
        refs.versionText = &label(root, "Version", "", { 700, 50 }, { 0, windowY - windowHeight * 0.5f - 55 },
            textStyle(34, palette::Gold));
    refs.closeButton = cornerCloseButton(root, PageSize);
    return refs;
}

SupportLayoutRefs buildSupport(Node& root)
{
    panelRoot(root, SupportSize);
    SupportLayoutRefs refs;
    // Starts at 168 less the margin; after the intro the contact lines follow at 18, -72 and -162,
    // less the margin.
    float y = titled(root, SupportSize, phraseOr("SupportTitle", "Support")) - 70;
    label(root, "Intro", phraseOr("SupportIntro", "We are here to help. Write to us or call us, and mention your nickname."),
        { SupportSize.x - 240, 120 }, { 0, y - 10 }, textStyle(40, palette::Ivory));
    y -= 150;
    struct Contact {
        const char* name;
        std::string caption;
        const char* value;
    };
    const std::array<Contact, 3> contacts { {
        { "Email", phraseOr("SupportEmail", "E-mail"), "support@punto.example" },
        { "Phone", phraseOr("SupportPhone", "Phone"), "+82 2 0000 0000" },
        { "Hours", phraseOr("SupportHours", "Hours"), "09:00 - 18:00 (KST)" },
    } };
    for (const Contact& contact : contacts) {
        Node& line = emptyNode(root, contact.name, { 0, y }, { SupportSize.x - 240, 70 });
        // Caption and value share a line without touching: the caption covers -500 to -160 and the
        // value starts at -120.
        label(line, "Caption", contact.caption, { 340, 70 }, { -330, 0 },
            textStyle(40, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
        label(line, "Value", contact.value, { 640, 70 }, { 200, 0 },
            textStyle(40, palette::GoldLight, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
        y -= 90;
    }
    refs.versionText = &label(root, "Version", "", { 700, 50 }, { 0, -SupportSize.y * 0.5f + Margin + 60 }, textStyle(34, palette::Gold));
    refs.closeButton = cornerCloseButton(root, SupportSize);
    return refs;
}

} // namespace punto::layout
