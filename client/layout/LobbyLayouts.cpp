/*
 * Builds the lobby screen, the table list dialog and the dialog's single rows out of the shared
 * layout parts. Each public builder registers the art first, because pictures are named by path,
 * then creates its nodes. The lobby and the dialog answer references to the parts that take
 * presses or change, while a row is handed over whole. The bars, badges and envelope are drawn in
 * code and registered under paths that spell out their parameters. Rows are made apart from the
 * dialog, so the column positions in the two functions have to agree.
 */
#include "client/layout/LobbyLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/AvatarArt.h"
#include "client/layout/ChipArt.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/ShowcaseArt.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 HeaderSize { 2340, 150 };
constexpr Vec2 FooterSize { 2340, 150 };
constexpr Vec2 LeagueCardSize { 500, 660 };
constexpr Vec2 TableListSize { 1800, 960 };
constexpr Vec2 RowSize { 1500, 116 };
constexpr float RowStep = 130;
constexpr float FirstRowY = 150;

// A dark strip with a gold rule on the side that faces the felt: the header and the bar.
std::string barPath(Vec2 size, bool ruleAtBottom)
{
    // The path names all that the drawing depends on, for example "Lobby/Bar/2340x150/down", so
    // equal requests share one picture. A new parameter that changes the look has to go into the
    // path too, or the first picture registered would answer for the other variants.
    auto& resources = engine::Resources::instance();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    std::string path = "Lobby/Bar/" + std::to_string(width) + "x" + std::to_string(height) + (ruleAtBottom ? "/down" : "/up");
    if (!resources.exists(path))
        resources.registerPicture(path, [width, height, ruleAtBottom] {
            ArtCanvas art(width, height);
            art.paint([](Vec2) { return 1.0f; },
                [&](Vec2 p) {
                    // Darkest at the rule, lighter towards the far edge.
                    float t = p.y / static_cast<float>(height);
                    if (ruleAtBottom)
                        t = 1 - t;
                    const engine::Color near = engine::Color::rgba8(0x03, 0x17, 0x0E, 0xF0);
                    const engine::Color far = engine::Color::rgba8(0x0B, 0x36, 0x23, 0xE6);
                    return engine::Color { engine::lerp(far.r, near.r, t), engine::lerp(far.g, near.g, t),
                        engine::lerp(far.b, near.b, t), engine::lerp(far.a, near.a, t) };
                });
            const float ruleY = ruleAtBottom ? static_cast<float>(height) - 3 : 3;
            // The distance to ruleY less 2 is negative within 2 of it, which makes the rule 4
            // thick: with ruleY at 147 it covers 145 to 149.
            art.paint([&](Vec2 p) { return ArtCanvas::fill(std::abs(p.y - ruleY) - 2); },
                [](Vec2) { return palette::Gold; });
            return art.picture();
        });
    return path;
}

// A round badge with a gold edge: burgundy for the unread-mail count and the "+", ivory for
// the league medals.
std::string badgePath(int size, bool ivory = false)
{
    auto& resources = engine::Resources::instance();
    std::string path = "Lobby/Badge/" + std::to_string(size) + (ivory ? "/ivory" : "");
    if (!resources.exists(path))
        resources.registerPicture(path, [size, ivory] {
            ArtCanvas art(size, size);
            const Vec2 centre { size * 0.5f, size * 0.5f };
            art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, size * 0.5f - 1)); },
                [&](Vec2) { return ivory ? palette::Ivory : palette::Burgundy; });
            // The edge follows the same circle as the fill and is painted after it, so it lies
            // over the disc's rim.
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, centre, size * 0.5f - 1), ivory ? 6 : 3); },
                [&](Vec2) { return ivory ? palette::Gold : palette::GoldLight; });
            return art.picture();
        });
    return path;
}

// An envelope in gold line work on a dark disc: the mailbox button.
std::string envelopePath(int size)
{
    auto& resources = engine::Resources::instance();
    std::string path = "Lobby/Envelope/" + std::to_string(size);
    if (!resources.exists(path))
        resources.registerPicture(path, [size] {
            ArtCanvas art(size, size);
            const Vec2 centre { size * 0.5f, size * 0.5f };
            art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, size * 0.5f - 1)); },
                [](Vec2) { return engine::Color::rgba8(0x0B, 0x36, 0x23); });
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, centre, size * 0.5f - 1), 3); },
                [](Vec2) { return palette::Gold; });
            // At size 110 the centre is 55 and half is 29.7 by 19.8, so the envelope spans x 25.3
            // to 84.7 and y 35.2 to 74.8. The body scales with the disc, while the line widths
            // stay fixed.
            const Vec2 half { size * 0.27f, size * 0.18f };
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, 4), 4); },
                [](Vec2) { return palette::GoldLight; });
            const Vec2 left { centre.x - half.x, centre.y - half.y };
            const Vec2 right { centre.x + half.x, centre.y - half.y };
            const Vec2 fold { centre.x, centre.y + half.y * 0.25f };
            // Taking the smaller of the two distances joins both strokes into one shape, so they
            // are painted once and do not double up where they meet at the fold, (55, 59.95) for
            // size 110.
            art.paint([&](Vec2 p) { return ArtCanvas::fill(std::min(ArtCanvas::segment(p, left, fold, 2.5f),
                                                ArtCanvas::segment(p, fold, right, 2.5f))); },
                [](Vec2) { return palette::GoldLight; });
            return art.picture();
        });
    return path;
}


// Makes the pictures that the parts name by path known to the resources. The dialog and its rows
// may be built without the lobby, so each public builder that places pictures calls this itself.
// It runs again for every row made, so the registerWith functions have to bear repeated calls.
void registerArt()
{
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    ShowcaseArt::registerWith(resources);
    AvatarArt::registerWith(resources);
    ChipArt::registerWith(resources);
}

void header(Node& root, LobbyLayoutRefs& refs)
{
    // With the origin in the middle, 540 - 75 = 465 puts the bar's upper edge at 540, half of a
    // canvas 1080 high. The number is written out here and in footer, while the root takes
    // Canvas::referenceSize, so a change of that size has to be carried to both.
    const float y = 540 - HeaderSize.y * 0.5f;
    Node& bar = picture(root, "Header", barPath(HeaderSize, false), HeaderSize, { 0, y }).node();

    // The avatar in a gold ring opens the profile; the name and level stand beside it.
    auto& ring = plain(bar, "Profile", engine::Color::white().withAlpha(0), { 520, 140 }, { -900, 0 });
    // The rectangle under this button has zero alpha: it shows nothing, but its 520 by 140
    // surround the avatar, the name and the level, which makes them one target.
    refs.profileButton = ring.node().addComponent<engine::Button>();
    auto& avatar = picture(ring.node(), "Avatar", AvatarArt::pathOf(1), { 120, 120 }, { -190, 0 });
    refs.profileImage = avatar;
    // The name's box starts at 70 - 180 = -110, as the level caption's does, 20 clear of the
    // avatar, which ends at -130.
    refs.name = label(ring.node(), "Name", "", { 360, 56 }, { 70, 26 },
        textStyle(42, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    label(ring.node(), "LevelCaption", phraseOr("LobbyLevel", "Level"), { 140, 44 }, { -40, -32 },
        textStyle(32, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    refs.level = label(ring.node(), "Level", "", { 200, 44 }, { 110, -32 },
        textStyle(34, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));

    // The game's name in the middle.
    label(bar, "GameTitle", "PUNTO", { 600, 110 }, { 0, 6 },
        textStyle(88, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));

    // The chips in an ivory-edged box with the shop's "+" at its end.
    auto& box = picture(bar, "ChipsBox", panelPicture({ 520, 110 }), { 520, 110 }, { 560, 0 });
    picture(box.node(), "ChipIcon", ChipArt::pathOf(1'000), { 80, 80 }, { -200, 0 });
    // The box runs from -150 to 150, between the chip icon, which ends at -160, and the "+", which
    // starts at 204 - 38 = 166.
    refs.chips = label(box.node(), "Chips", "", { 300, 60 }, { 0, 0 },
        textStyle(44, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter));
    auto& add = picture(box.node(), "Add", badgePath(76), { 76, 76 }, { 204, 0 });
    label(add.node(), "Label", "+", { 76, 76 }, { 0, 3 }, textStyle(56, palette::Ivory, engine::FontStyle::Bold));
    refs.addButton = add.node().addComponent<engine::Button>();

    // The mailbox with its unread badge.
    auto& mail = picture(bar, "Message", envelopePath(110), { 110, 110 }, { 1040, 0 });
    refs.messageButton = mail.node().addComponent<engine::Button>();
    auto& badge = picture(mail.node(), "MsgCount", badgePath(56), { 56, 56 }, { 38, 36 });
    label(badge.node(), "Count", "0", { 56, 56 }, { 0, 1 }, textStyle(30, palette::Ivory, engine::FontStyle::Bold));
    // The reference is to the badge and not to its text, so switching the node off takes the disc
    // and the number away together.
    refs.msgCount = &badge.node();
}

// One league card: its title, a suit, the stake and the play button look.
engine::Button& leagueCard(Node& root, std::string name, std::string title, std::string_view suit, engine::Color suitColour,
    std::string note, float x)
{
    Node& card = picture(root, std::move(name), panelPicture(LeagueCardSize), LeagueCardSize, { x, 10 }).node();
    // The panel's picture includes a margin for its shadow, so the parts are measured from the
    // inner top, half the height less that margin, and not from the node's own edge.
    const float top = LeagueCardSize.y * 0.5f - Margin;
    suitsOrnament(card, { 0, top - 40 });
    label(card, "Title", std::move(title), { LeagueCardSize.x - 80, 120 }, { 0, top - 125 },
        textStyle(44, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));
    picture(card, "Divider", FrameworkArt::Divider, { LeagueCardSize.x - 120, 12 }, { 0, top - 198 });
    auto& medal = picture(card, "Medal", badgePath(170, true), { 170, 170 }, { 0, 5 });
    label(medal.node(), "Suit", std::string(suit), { 170, 170 }, { 0, 4 },
        textStyle(108, suitColour, engine::FontStyle::Normal, engine::TextAnchor::MiddleCenter, TitleFamily));
    label(card, "Note", std::move(note), { LeagueCardSize.x - 80, 44 }, { 0, -120 }, textStyle(32, palette::Ivory));
    auto& play = picture(card, "Play", FrameworkArt::GoldButton, FrameworkArt::ButtonSize, { 0, -LeagueCardSize.y * 0.5f + Margin + 75 });
    label(play.node(), "Label", phraseOr("LobbyPlay", "PLAY"), { FrameworkArt::ButtonSize.x - 40, FrameworkArt::ButtonSize.y - 20 },
        { 0, 2 }, textStyle(42, palette::Ink, engine::FontStyle::Bold));
    // The component goes on the card's root, so the whole card is the button and "Play" is only a
    // picture of one.
    return card.addComponent<engine::Button>();
}

// A button of the bottom bar: a smaller pill.
engine::Button& barButton(Node& bar, std::string name, std::string text, float x, ButtonLook look)
{
    auto& button = pillButton(bar, std::move(name), std::move(text), { x, 0 }, look);
    button.node().setLocalScale({ 0.88f, 0.88f, 1 });
    return button;
}

void footer(Node& root, LobbyLayoutRefs& refs)
{
    const float y = -540 + FooterSize.y * 0.5f;
    Node& bar = picture(root, "Footer", barPath(FooterSize, true), FooterSize, { 0, y }).node();
    constexpr float Step = 320;
    // Seven buttons stand 320 apart around the middle, from -960 to 960. Each x += Step moves x on
    // before the call uses it, so the order of these statements is the order on the bar, and an
    // eighth button would need a start further left to keep the row centred.
    float x = -3 * Step;
    refs.shopButton = barButton(bar, "Shop", phraseOr("LobbyShop", "SHOP"), x, ButtonLook::Gold);
    refs.storageButton = barButton(bar, "Storage", phraseOr("LobbyStorage", "STORAGE"), x += Step, ButtonLook::Burgundy);
    refs.rewardButton = barButton(bar, "Reward", phraseOr("LobbyRewards", "REWARDS"), x += Step, ButtonLook::Burgundy);
    refs.moneyButton = barButton(bar, "Money", phraseOr("LobbyMoney", "BANK"), x += Step, ButtonLook::Gold);
    refs.historyButton = barButton(bar, "History", phraseOr("LobbyHistory", "HISTORY"), x += Step, ButtonLook::Burgundy);
    refs.rankingButton = barButton(bar, "Ranking", phraseOr("LobbyRanking", "RANKING"), x += Step, ButtonLook::Burgundy);
    refs.settingButton = barButton(bar, "Setting", phraseOr("LobbySettings", "SETTINGS"), x += Step, ButtonLook::Gold);
}

} // namespace

LobbyLayoutRefs buildLobby(Node& root)
{
    registerArt();
    root.setSize(engine::Canvas::referenceSize());
    picture(root, "Felt", ShowcaseArt::Felt, engine::Canvas::referenceSize());

    LobbyLayoutRefs refs;
    header(root, refs);

    Node& leagues = root.createChild("Leagues");
    leagues.setSize({ 2340, LeagueCardSize.y });
    constexpr float Step = 560;
    const engine::Color black = palette::Ink;
    const engine::Color red = palette::Burgundy;
    // The cards are 500 wide and centred at -840, -280, 280 and 840, which leaves gaps of 60. The
    // array index is the league's rank from the lowest, so cards and indices have to keep the same
    // order. The blinds in the notes are fixed phrases and do not follow any table data.
    refs.leagueButtons[0] = &leagueCard(leagues, "Rookie", phraseOr("RookiLeague", "Rookie League"), "\u2663", black,
        phraseOr("LobbyRookieNote", "Blinds from 100"), -1.5f * Step);
    refs.leagueButtons[1] = &leagueCard(leagues, "Professional", phraseOr("Professional", "Professional League"), "\u2666", red,
        phraseOr("LobbyProfessionalNote", "Blinds from 1K"), -0.5f * Step);
    refs.leagueButtons[2] = &leagueCard(leagues, "Master", phraseOr("Master", "Master League"), "\u2665", red,
        phraseOr("LobbyMasterNote", "Blinds from 10K"), 0.5f * Step);
    refs.leagueButtons[3] = &leagueCard(leagues, "GrandMaster", phraseOr("GrandMaster", "Grand Master League"), "\u2660", black,
        phraseOr("LobbyGrandMasterNote", "Blinds from 100K"), 1.5f * Step);

    footer(root, refs);
    return refs;
}

TableListLayoutRefs buildTableList(Node& root)
{
    registerArt();
    const Vec2 size = TableListSize;
    panelRoot(root, size);

    TableListLayoutRefs refs;
    const float top = size.y * 0.5f - Margin;
    refs.titleNameTxt = crown(root, size, "");

    // The column heads stand over the rows' texts.
    Node& heads = root.createChild("Heads");
    heads.setLocalPosition({ 0, top - 215, 0 });
    heads.setSize({ RowSize.x, 50 });
    const TextStyle head = textStyle(32, palette::Gold, engine::FontStyle::Bold);
    // The centres and widths of the four columns are repeated in tableListRow, so a column has to
    // be moved in both places. "Tablename", for instance, spans -250 - 280 = -530 to 30 in the
    // heads and in the rows, both 1500 wide.
    label(heads, "SNO", phraseOr("TableListNumber", "No."), { 140, 50 }, { -630, 0 }, head);
    label(heads, "Tablename", phraseOr("TableListName", "Table"), { 560, 50 }, { -250, 0 }, head);
    label(heads, "Blinds", phraseOr("TableListBlinds", "Blinds"), { 380, 50 }, { 250, 0 }, head);
    label(heads, "Player", phraseOr("TableListPlayers", "Players"), { 260, 50 }, { 590, 0 }, head);

    Node& content = root.createChild("Content");
    content.setSize({ RowSize.x, 4 * RowStep });
    refs.content = &content;

    auto& empty = label(root, "Empty", phraseOr("TableListEmpty", "There are no tables in this league yet."), { size.x - 300, 80 },
        { 0, -40 }, textStyle(40, palette::Ivory, engine::FontStyle::Italic));
    // The notice starts hidden, and it is up to the holder of refs.emptyView to show it.
    empty.node().setActive(false);
    refs.emptyView = &empty.node();

    refs.closeButton = cornerCloseButton(root, size);
    return refs;
}

// Builds a row that has no parent yet and gives its ownership to the caller. The texts start empty
// and no references are answered, so whoever fills the row depends on the child names staying as
// they are. Rows ask for the panel at one size and so share a single picture.
std::unique_ptr<Node> tableListRow()
{
    registerArt();
    auto row = std::make_unique<Node>("Row");
    row->setSize(RowSize);
    faceOf(*row, panelPicture(RowSize));
    row->addComponent<engine::Button>();
    const TextStyle text = textStyle(38, palette::Ivory);
    label(*row, "SNO", "", { 140, 60 }, { -630, 0 }, textStyle(40, palette::GoldLight, engine::FontStyle::Bold));
    label(*row, "Tablename", "", { 560, 60 }, { -250, 0 }, textStyle(40, palette::Ivory, engine::FontStyle::Bold));
    label(*row, "Blinds", "", { 380, 60 }, { 250, 0 }, text);
    label(*row, "Player", "", { 260, 60 }, { 590, 0 }, text);
    return row;
}

// Row centres go down from FirstRowY by RowStep: index 0 gives 150, 1 gives 20, 2 gives -110 and 3
// gives -240. As a row is 116 high, the step of 130 leaves a gap of 14. The index is not checked
// against a number of rows.
engine::Vec3 tableListRowPlace(std::size_t index)
{
    return { 0, FirstRowY - static_cast<float>(index) * RowStep, 0 };
}

} // namespace punto::layout
