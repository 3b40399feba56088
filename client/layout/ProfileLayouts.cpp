/*
 * Builds the profile dialog, the avatar picker and the single tile the picker is filled with. Both
 * dialogs register the art, lay the panel and crown, add their parts and return references to
 * those the behaviour needs. The profile is made of two columns that write into the same set of
 * references: identity and statistics on the left, editable fields and buttons on the right. The
 * picker returns an empty grid sized for all avatars; tiles are made separately and bring their
 * own hidden mark of choice.
 */
#include "client/layout/ProfileLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/AvatarArt.h"
#include "client/layout/ChipArt.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 ProfileSize { 2000, 980 };
constexpr Vec2 PickerSize { 1600, 820 };
constexpr float AvatarSize = 230;
constexpr Vec2 StatsSize { 880, 290 };
constexpr float TileSize = 190;
constexpr float TileSpacing = 30;
constexpr int TileColumns = 6;

// A gold ring of the given outer size and width, transparent inside: the avatar's frame and
// the mark of the chosen tile (brighter, with a soft glow outside it).
std::string ringPath(int size, float width, bool glow)
{
    // The name holds the size and the glow but not the width, so keep to one width for each pair
    // of them. Here 260 goes with 7, and 218 with glow goes with 11.
    return drawnPicture("Profile/Ring/" + std::to_string(size) + (glow ? "/glow" : ""), [size, width, glow] {
        ArtCanvas art(size, size);
        const Vec2 centre { size * 0.5f, size * 0.5f };
        // The glowing ring is drawn 8 smaller in radius to leave room for its halo. At size 218
        // the radius is 101, and the halo fades out at 109, just where the picture ends.
        const float outer = size * 0.5f - (glow ? 8.0f : 1.0f);
        if (glow)
            art.paint([&](Vec2 p) {
                // The distance is positive outside the circle, so the halo is painted only there.
                // It starts near 0.85 at the ring and is about 0.43 halfway out, at 4.
                const float d = ArtCanvas::circle(p, centre, outer);
                return d > 0 ? 0.85f * (1 - ArtCanvas::smoothstep(0, 8, d)) : 0.0f;
            },
                [](Vec2) { return palette::GoldLight; });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, centre, outer), width); },
            [&](Vec2 p) {
                // Lit from the top: light gold above, deeper gold below.
                const float t = p.y / static_cast<float>(size);
                const engine::Color top = palette::GoldLight;
                const engine::Color bottom = palette::Gold;
                return engine::Color { engine::lerp(top.r, bottom.r, t), engine::lerp(top.g, bottom.g, t),
                    engine::lerp(top.b, bottom.b, t), 1 };
            });
        return art.picture();
    });
}

// Has to run before any avatar, chip or framework picture is asked for, which is why both the
// panels and the tile begin with it.
void registerArt()
{
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    AvatarArt::registerWith(resources);
    ChipArt::registerWith(resources);
}

void profilePanel(Node& root, Vec2 size)
{
    registerArt();
    panelRoot(root, size);
}

// A captioned input: the caption in gold above an ivory box that holds the typed text.
engine::InputField& field(Node& parent, std::string name, std::string caption, Vec2 position, float width, int limit)
{
    auto& input = captionedField(parent, std::move(name), std::move(caption), position, width);
    input.setCharacterLimit(limit);
    return input;
}

// One statistic: its caption in gold over its value.
engine::Text& statistic(Node& parent, std::string name, std::string caption, Vec2 position)
{
    // The caption covers 6 to 46 above the cell's middle and the value 3 down to -47, so the two
    // lines do not overlap. Only the value is returned, as the caption stays fixed.
    Node& cell = emptyNode(parent, std::move(name), position, { 260, 110 });
    label(cell, "Caption", std::move(caption), { 260, 40 }, { 0, 26 }, textStyle(28, palette::Gold, engine::FontStyle::Bold));
    return label(cell, "Value", "", { 260, 50 }, { 0, -22 }, textStyle(38, palette::Ivory, engine::FontStyle::Bold));
}

// Everything here is centred on X, the middle of the left half, and stacked downwards from the
// avatar to the statistics.
void leftColumn(Node& root, ProfileLayoutRefs& refs)
{
    constexpr float X = -520;
    // The avatar in its ring; the whole ring is the button that opens the picker.
    auto& holder = plain(root, "Profile", engine::Color::white().withAlpha(0), { AvatarSize + 40, AvatarSize + 40 }, { X, 150 });
    // The button sits on the invisible holder, 20 larger than the avatar on each side, so the ring
    // can be pressed as well as the picture.
    refs.profileButton = holder.node().addComponent<engine::Button>();
    // The first avatar is only a start; the reference lets the caller put the player's own in its
    // place.
    refs.profileImage = picture(holder.node(), "ProfileImage", AvatarArt::pathOf(1), { AvatarSize, AvatarSize });
    decoration(holder.node(), "Ring", ringPath(static_cast<int>(AvatarSize) + 30, 7, false), { AvatarSize + 30, AvatarSize + 30 });
    label(root, "ChangeHint", phraseOr("ProfileChangeAvatar", "Tap the picture to change it"), { 600, 40 }, { X, 8 },
        textStyle(28, palette::Gold, engine::FontStyle::Italic));

    refs.userName = label(root, "UserName", "", { 760, 56 }, { X, -44 },
        textStyle(44, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter));
    // The chip ends at -202 and the amount begins at -200. The amount is aligned left, so it stays
    // next to the chip however many digits it has.
    Node& chips = emptyNode(root, "ChipsLine", { X, -110 }, { 600, 60 });
    picture(chips, "ChipIcon", ChipArt::pathOf(1'000), { 56, 56 }, { -230, 0 });
    refs.chips = label(chips, "Chips", "", { 440, 56 }, { 20, 0 },
        textStyle(40, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));

    auto& box = picture(root, "Statistics", panelPicture(StatsSize), StatsSize, { X, -305 });
    Node& stats = box.node();
    // Cells are 260 by 110, so steps of 280 across and 112 between the rows leave gaps of 20 and
    // 2. The six cells reach 410 sideways and 111 up and down, inside the box's 440 and 145.
    constexpr float Column = 280;
    constexpr float Row = 56;
    refs.rank = statistic(stats, "Rank", phraseOr("ProfileRank", "Rank"), { -Column, Row });
    refs.level = statistic(stats, "Level", phraseOr("LobbyLevel", "Level"), { 0, Row });
    refs.accumulated = statistic(stats, "Accumulated", phraseOr("ProfileAccumulated", "Accumulated"), { Column, Row });
    refs.winRate = statistic(stats, "WinRate", phraseOr("ProfileWinRate", "Win rate"), { -Column, -Row });
    refs.totalWins = statistic(stats, "TotalWins", phraseOr("ProfileTotalWins", "Wins"), { 0, -Row });
    refs.totalLoss = statistic(stats, "TotalLoss", phraseOr("ProfileTotalLoss", "Losses"), { Column, -Row });
}

void rightColumn(Node& root, ProfileLayoutRefs& refs)
{
    // A gold rule parts the two columns.
    plain(root, "Rule", palette::Gold.withAlpha(0.6f), { 3, 640 }, { -70, -90 });

    // The wide fields span -40 to 920. Two half fields of 460, set 250 to either side of X, cover
    // -40 to 420 and 460 to 920, so their outer edges line up with the wide ones. The rule at -70
    // stays clear of them.
    constexpr float X = 440;
    constexpr float Wide = 960;
    constexpr float Half = 460;
    // The limits keep what the user types a little above what the service accepts, so an
    // over-long text is still typed in full and reported by the checks rather than cut.
    refs.name = field(root, "Name", phraseOr("NickNameCaption", "Nickname"), { X, 170 }, Wide, 40);
    refs.nameAc = field(root, "NameAc", phraseOr("ProfileHolderCaption", "Account holder"), { X - 250, -5 }, Half, 60);
    refs.bankName = field(root, "BankName", phraseOr("ProfileBankCaption", "Bank name"), { X + 250, -5 }, Half, 60);
    refs.accountNo = field(root, "AccountNo", phraseOr("ProfileAccountCaption", "Account number"), { X, -180 }, Wide, 30);

    refs.updateButton = &pillButton(root, "Update", phraseOr("ProfileUpdate", "UPDATE"), { X - 250, -350 }, ButtonLook::Gold);
    refs.logoutButton = &pillButton(root, "Logout", phraseOr("ProfileLogout", "LOGOUT"), { X + 250, -350 }, ButtonLook::Burgundy);
}

} // namespace

// The panel and the crown come first, then both columns fill their own part of refs; neither reads
// what the other has set.
ProfileLayoutRefs buildProfile(Node& root)
{
    profilePanel(root, ProfileSize);
    crown(root, ProfileSize, phraseOr("ProfileTitle", "MY PROFILE"));
    ProfileLayoutRefs refs;
    leftColumn(root, refs);
    rightColumn(root, refs);
    refs.closeButton = &cornerCloseButton(root, ProfileSize);
    return refs;
}

AvatarLayoutRefs buildAvatarPicker(Node& root)
{
    profilePanel(root, PickerSize);
    crown(root, PickerSize, phraseOr("AvatarTitle", "CHOOSE YOUR AVATAR"));
    AvatarLayoutRefs refs;

    // Rounds up, so a last row that is only partly filled still counts: seven avatars in six
    // columns give (7 + 5) / 6 = 2 rows.
    constexpr int Rows = (AvatarArt::AvatarCount + TileColumns - 1) / TileColumns;
    // There is one gap fewer than there are tiles: six columns take 6 * 190 + 5 * 30 = 1290, which
    // fits the picker's 1600.
    const Vec2 gridSize { TileColumns * TileSize + (TileColumns - 1) * TileSpacing, Rows * TileSize + (Rows - 1) * TileSpacing };
    Node& content = emptyNode(root, "Content", { 0, -25 }, gridSize);
    auto& grid = content.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = { TileSize, TileSize };
    grid.spacing = { TileSpacing, TileSpacing };
    grid.startCorner = engine::GridCorner::UpperLeft;
    grid.startAxis = engine::Axis::Horizontal;
    // The column count is fixed to the one used for gridSize. If the two differed, the tiles would
    // no longer fill the area reserved for them.
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = TileColumns;
    refs.content = &content;

    refs.confirmButton = &pillButton(root, "Confirm", phraseOr("AvatarConfirm", "SELECT"), { 0, -PickerSize.y * 0.5f + Margin + 80 },
        ButtonLook::Gold);
    refs.closeButton = &cornerCloseButton(root, PickerSize);
    return refs;
}

// Makes one tile that the caller owns until it is added to the picker's content. Its image has no
// sprite yet; the caller sets the avatar and connects the button.
std::unique_ptr<Node> avatarTile()
{
    registerArt();
    auto tile = std::make_unique<Node>("Tile");
    tile->setSize({ TileSize, TileSize });
    tile->addComponent<engine::Image>();
    tile->addComponent<engine::Button>();
    // The mark stands a little outside the picture, so the chosen face stays whole.
    auto& mark = decoration(*tile, "Selected", ringPath(static_cast<int>(TileSize) + 28, 11, true), { TileSize + 28, TileSize + 28 });
    // Hidden until the tile is chosen. The mark reaches 14 beyond the tile on each side, less than
    // the spacing of 30, so it does not touch the neighbours.
    mark.node().setActive(false);
    return tile;
}

} // namespace punto::layout
