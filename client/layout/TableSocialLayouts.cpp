/*
 * Builds the social parts laid over the table: the ranking button with its card, the chat and
 * emoji buttons, the emoji picker, the chat sheet and the player profile popup. buildTableSocial
 * registers the art, adds the parts to the table and returns references for the code that drives
 * them; no press is handled here. The popup is a separate tree made by profileTablePopup, while
 * chat rows and popping emojis are templates to be copied when needed. Most backgrounds are
 * painted in code and registered under a path, which the layout functions then look up.
 */
#include "client/layout/TableSocialLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/AvatarArt.h"
#include "client/layout/EmojiArt.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace punto::layout {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Where the parts stand on the canvas (origin at its centre, y up): the ranking button between
// the left-hand seats and the user's own panel, its card beside it over the felt (the top right
// corner holds the roads' top plate), the chat and emoji buttons at the bottom right beside the
// action buttons, the chat sheet on the right half.
namespace Places {
constexpr Vec2 RankingOpen { -1095, -272 };
constexpr Vec2 RankingCard { -640, -110 };
// The chat button stands 130 above the emoji button, which leaves a gap of 26 between two discs of
// 104.
constexpr Vec2 ChatButton { 1075, -300 };
constexpr Vec2 EmojiButton { 1075, -430 };
constexpr Vec2 EmojiPanel { 820, -150 };
} // namespace Places

constexpr float RoundButtonSize = 104;
// The viewport is 20 narrower and 290 lower than the sheet; the height left over holds the title
// above it and the input row below.
constexpr Vec2 ChatSheetSize { 1340, 1080 };
constexpr float ChatListWidth = 1320;
constexpr Vec2 ChatViewportSize { ChatListWidth, 790 };
constexpr Vec2 ChatInputSize { 1000, 96 };
// Room left of the other players' bubbles for their seat badge: the list's left padding, so
// that the widest bubble (1200) still ends inside the list.
constexpr float SeatBadgeRoom = 96;
constexpr float ListPadding = 12;
// 1320 less 12 on each side and 96 for the badge gives 1200, exactly what the list's paddings
// leave in chatPanel. Own messages fill this width as rows, so changing a padding without this sum
// would push them past the list's edge.
constexpr float BubbleRowWidth = ChatListWidth - 2 * ListPadding - SeatBadgeRoom;
constexpr float BubbleHeight = 69;
constexpr int BubbleFontSize = 34;
constexpr float EmojiButtonSize = 100;
constexpr int EmojiColumns = 4;
constexpr Vec2 RankingCardSize { 460, 330 };
constexpr Vec2 ProfilePanelSize { 1160, 720 };

constexpr Color OwnBubbleFill = Color::rgba8(0xF3, 0xD9, 0x8C);
constexpr Color OtherBubbleFill = Color::rgba8(0xFB, 0xF3, 0xDC);
constexpr Color SheetFill = Color::rgba8(0x04, 0x17, 0x0F, 0xFA);

// Its presence tells registerArt that the pictures below are already registered; no layout
// function shows it.
constexpr std::string_view RegisteredMarker = "TableSocial/Registered";
constexpr std::string_view RoundButtonPath = "TableSocial/RoundButton";
constexpr std::string_view ChatSheetPath = "TableSocial/ChatSheet";
constexpr std::string_view InputBoxPath = "TableSocial/InputBox";
constexpr std::string_view RankingCardPath = "TableSocial/RankingCard";
constexpr std::string_view EmojiPanelPath = "TableSocial/EmojiPanel";
constexpr std::string_view ProfilePanelPath = "TableSocial/ProfilePanel";
constexpr std::string_view ArrowPath = "TableSocial/Arrow";

// Drops the fraction. The sizes passed in here are whole numbers, such as 104 or 1340, so nothing
// is lost.
int pixels(float units) { return static_cast<int>(units); }

// A gold-rimmed dark disc: the chat, emoji and ranking buttons.
engine::PicturePtr roundButton(int size)
{
    // Painted from back to front: a soft shadow, the disc, then the rim. For size 104 the centre
    // is 52 and the shadow's radius 49, while disc and rim use 47 so that the shadow shows past
    // them. Picture y runs down, unlike the canvas: adding 3 lowers the shadow, and the gradients
    // start with their lighter end at the top.
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    const float r = size * 0.5f - 3;
    // The shadow has its full 0.45 up to 3 pixels inside the circle's edge and fades to nothing 4
    // pixels outside it.
    art.paint([&](Vec2 p) { return 0.45f * (1 - ArtCanvas::smoothstep(-3, 4, ArtCanvas::circle(p, { c.x, c.y + 3 }, r))); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r - 2)); },
        [&](Vec2 p) { return engine::lerp(palette::PanelTop, palette::PanelBottom, p.y / static_cast<float>(size)); });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, c, r - 2), 5); },
        [&](Vec2 p) { return engine::lerp(palette::GoldLight, palette::GoldDark, p.y / static_cast<float>(size)); });
    return art.picture();
}

// The box is inset by one pixel on each side, which leaves its smoothed edge room inside the
// picture. The rim is painted over the fill, and a rim width of 0 leaves it out.
engine::PicturePtr roundedBox(int width, int height, float radius, Color fill, Color rim, float rimWidth)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 1, height * 0.5f - 1 };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); }, [&](Vec2) { return fill; });
    if (rimWidth > 0)
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), rimWidth); },
            [&](Vec2) { return rim; });
    return art.picture();
}

// A chevron pointing right; the previous button shows it turned round.
engine::PicturePtr arrow(int size)
{
    ArtCanvas art(size, size);
    const float s = static_cast<float>(size);
    const Vec2 tip { s * 0.68f, s * 0.5f };
    art.paint(
        [&](Vec2 p) {
            // Taking the smaller of the two distances joins the strokes into one shape, so the tip
            // is painted once. At size 64 the strokes start near x 23, at y 13 and 51, and meet
            // near 44, 32.
            float d = std::min(ArtCanvas::segment(p, { s * 0.36f, s * 0.2f }, tip, s * 0.08f),
                ArtCanvas::segment(p, { s * 0.36f, s * 0.8f }, tip, s * 0.08f));
            return ArtCanvas::fill(d);
        },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

// Runs for the table and again for each popup, so it has to be repeatable. The three shared art
// sets are called every time; the marker lets the rest be registered once. A new picture belongs
// below the marker check.
void registerArt(engine::Resources& resources)
{
    FrameworkArt::registerWith(resources);
    AvatarArt::registerWith(resources);
    EmojiArt::registerWith(resources);
    if (resources.exists(RegisteredMarker))
        return;
    resources.registerPicture(RegisteredMarker, [] { return std::make_shared<engine::Picture>(1, 1); });
    // Each picture is registered as a function that paints it. The sizes come from the same
    // constants that size the nodes, so a picture matches its node one pixel to the unit.
    resources.registerPicture(RoundButtonPath, [] { return roundButton(pixels(RoundButtonSize)); });
    resources.registerPicture(ChatSheetPath, [] {
        return roundedBox(pixels(ChatSheetSize.x), pixels(ChatSheetSize.y), 36, SheetFill, palette::Gold, 4);
    });
    resources.registerPicture(InputBoxPath, [] {
        return roundedBox(pixels(ChatInputSize.x), pixels(ChatInputSize.y), 46, palette::Ivory, palette::Gold, 4);
    });
    resources.registerPicture(RankingCardPath, [] { return FrameworkArt::panel(pixels(RankingCardSize.x), pixels(RankingCardSize.y)); });
    resources.registerPicture(EmojiPanelPath, [] {
        // The same sum as in emojiPicker: 4 * 110 + 60 = 500 wide and 560 high. If the two differ,
        // the picture no longer fits its node.
        const float w = EmojiColumns * (EmojiButtonSize + 10) + 60;
        return roundedBox(pixels(w), pixels(w + 60), 30, SheetFill, palette::Gold, 4);
    });
    resources.registerPicture(ProfilePanelPath, [] { return FrameworkArt::panel(pixels(ProfilePanelSize.x), pixels(ProfilePanelSize.y)); });
    resources.registerPicture(ArrowPath, [] { return arrow(64); });
}


TextStyle style(int size, Color colour, engine::FontStyle weight = engine::FontStyle::Bold,
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter)
{
    TextStyle s;
    s.size = size;
    s.colour = colour;
    s.style = weight;
    s.alignment = alignment;
    return s;
}

// Shares its name with the painter above: this one makes the node and its Button and looks the
// picture up by path, so registerArt must have run.
engine::Button& roundButton(Node& parent, std::string name, Vec2 position)
{
    auto& face = picture(parent, std::move(name), RoundButtonPath, { RoundButtonSize, RoundButtonSize }, position);
    return face.node().addComponent<engine::Button>();
}

// The words of the chat button: a speech balloon drawn from text would need a font that has
// one, so the button says what it does.
void chatButtons(Node& table, TableSocialLayoutRefs& refs)
{
    auto& chat = roundButton(table, "ChatButton", Places::ChatButton);
    label(chat.node(), "Label", phraseOr("Chat", "CHAT"), { 90, 40 }, { 0, 1 }, style(26, palette::GoldLight));
    refs.chatButton = chat;
    auto& emoji = roundButton(table, "EmojiButton", Places::EmojiButton);
    auto& face = picture(emoji.node(), "Face", EmojiArt::pathFor("Smile"), { 66, 66 });
    // The face covers the middle of the button. With raycasts off, a press there still reaches the
    // button's own picture.
    face.setRaycastTarget(false);
    refs.emojiButton = emoji;
}

// The open button and the card are siblings under the table, so the button stays usable while the
// card is hidden, which is how the card starts.
void rankingCorner(Node& table, RankingCardRefs& refs)
{
    auto& open = roundButton(table, "TableRankingOpenButton", Places::RankingOpen);
    label(open.node(), "Label", phraseOr("Top", "TOP"), { 90, 40 }, { 0, 1 }, style(28, palette::GoldLight));
    refs.openButton = open;

    auto& plate = picture(table, "TableRanking", RankingCardPath, RankingCardSize, Places::RankingCard);
    Node& card = plate.node();
    refs.card = card;
    const float top = RankingCardSize.y * 0.5f;
    label(card, "Title", phraseOr("TopPlayers", "TOP PLAYERS"), { 360, 44 }, { 0, top - 62 },
        style(30, palette::Gold, engine::FontStyle::Bold));
    auto& avatar = picture(card, "Picture", AvatarArt::EmptySeat, { 120, 120 }, { -120, -8 });
    avatar.setRaycastTarget(false);
    refs.picImage = avatar;
    // Name and level line share their edges, -45 on the left and 185 on the right: the name is 230
    // wide about 70, the level caption 100 wide about 5 and the level 120 wide about 125. Moving
    // one of them breaks the column.
    auto& name = label(card, "NickName", " ", { 230, 48 }, { 70, 24 }, style(32, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    name.setBestFit(18, 32);
    refs.nickNameText = name;
    label(card, "LevelCaption", phraseOr("Level", "LEVEL"), { 100, 36 }, { 5, -28 }, style(24, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    refs.levelText = label(card, "Level", " ", { 120, 40 }, { 125, -28 }, style(30, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));

    // The pager row, at y -99. The count is right-aligned and ends at -7, the slash stands at 0
    // and the list size is left-aligned from 7, so a text like 3 / 10 stays close round the slash
    // whatever the number of digits.
    const float bottom = -RankingCardSize.y * 0.5f + 66;
    refs.currentCount = label(card, "CurrentCount", " ", { 70, 40 }, { -42, bottom }, style(28, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight));
    label(card, "Of", "/", { 30, 40 }, { 0, bottom }, style(28, palette::Gold));
    refs.listSize = label(card, "ListSize", " ", { 70, 40 }, { 42, bottom }, style(28, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    auto& previous = picture(card, "Previous", ArrowPath, { 64, 64 }, { -150, bottom });
    // Half a turn about the picture's centre, so the arrow points left without moving and needs no
    // second picture.
    previous.node().setLocalEulerAngles({ 0, 0, 180 });
    refs.preButton = previous.node().addComponent<engine::Button>();
    auto& next = picture(card, "Next", ArrowPath, { 64, 64 }, { 150, bottom });
    refs.nextButton = next.node().addComponent<engine::Button>();
    card.setActive(false);
}

void emojiPicker(Node& table, EmojiPanelRefs& refs)
{
    const float step = EmojiButtonSize + 10;
    const float width = EmojiColumns * step + 60;
    auto& sheet = picture(table, "EmojiPanel", EmojiPanelPath, { width, width + 60 }, Places::EmojiPanel);
    Node& panel = sheet.node();
    refs.emojiPanel = panel;
    const float top = (width + 60) * 0.5f;
    label(panel, "Title", phraseOr("Emoji", "EMOJI"), { 300, 44 }, { -width * 0.5f + 180, top - 48 },
        style(30, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    refs.closeButton = closeButton(panel, { width * 0.5f - 54, top - 50 });
    refs.closeButton->node().setLocalScale({ 0.75f, 0.75f, 1 });
    // A text that holds a name for the code behind the picker, not something to look at: it starts
    // empty and is kept inactive.
    auto& selected = label(panel, "Selected", "", { 10, 10 }, { 0, 0 }, style(10, palette::Ivory));
    selected.node().setActive(false);
    refs.selectedSpriteName = selected;

    const auto& entries = EmojiArt::list();
    // The order of the emoji list fixes both the place in the grid and the index in refs.buttons.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const int column = static_cast<int>(k) % EmojiColumns;
        const int row = static_cast<int>(k) / EmojiColumns;
        // Columns are centred on the sheet and rows go down from 120 below its top. Entry 5 is
        // column 1, row 1, so it stands at x -55, y 50. The sheet's height does not follow the
        // number of emojis: four rows fit, and a 17th entry would land at y -280, on the lower
        // edge.
        Vec2 at { (column - (EmojiColumns - 1) * 0.5f) * step, top - 120 - row * step };
        auto& face = picture(panel, "Emoji" + entries[k].name, EmojiArt::pathFor(entries[k].name), { EmojiButtonSize - 16, EmojiButtonSize - 16 }, at);
        // The button's picture carries the emoji's name: that is what a press sends.
        face.setSprite(engine::Resources::instance().sprite(EmojiArt::pathFor(entries[k].name)), entries[k].name);
        refs.buttons.push_back(face.node().addComponent<engine::Button>());
    }
    panel.setActive(false);
}

void chatPanel(Node& table, ChatPanelRefs& refs)
{
    // The root carries the whole sheet, so moving this one node's x slides everything. It starts
    // at ChatPanelOut and, unlike the ranking card and the emoji panel, is left active.
    Node& root = emptyNode(table, "ChatPanel", { ChatPanelOut, 0 }, engine::Canvas::referenceSize());
    refs.chatPanel = root;
    // Sets the sheet against the right edge of the canvas once the root is at x 0. On a canvas
    // 2340 wide that is 1170 - 670 = 500, and the sheet covers x -170 to 1170.
    const float sheetX = engine::Canvas::referenceSize().x * 0.5f - ChatSheetSize.x * 0.5f;
    auto& sheet = picture(root, "Sheet", ChatSheetPath, ChatSheetSize, { sheetX, 0 });
    Node& s = sheet.node();
    const float top = ChatSheetSize.y * 0.5f;
    label(s, "Title", phraseOr("Chat", "CHAT"), { 400, 60 }, { -ChatSheetSize.x * 0.5f + 250, top - 60 },
        style(40, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    refs.closeButton = closeButton(s, { ChatSheetSize.x * 0.5f - 70, top - 62 });

    Node& viewport = emptyNode(s, "Messages", { 0, 10 }, ChatViewportSize);
    // Clips bubbles that are scrolled past the viewport, which would otherwise be drawn over the
    // title and the input row.
    viewport.addComponent<engine::RectMask>();
    // The viewport takes the drags of the list: a plain, invisible surface under the bubbles.
    auto& surface = viewport.addComponent<engine::Image>();
    surface.setColor(Color::white().withAlpha(0));
    auto& scroll = viewport.addComponent<engine::ScrollList>();
    scroll.movementType = engine::MovementType::Clamped;
    refs.scroll = scroll;

    // Stands at the viewport's top edge, y 395, and has its pivot at its own top, so it grows
    // downwards as messages are added. The height of 0 is only a start: the fitter below sets it
    // from what the group needs.
    Node& list = emptyNode(viewport, "Container", { 0, ChatViewportSize.y * 0.5f }, { ChatListWidth, 0 });
    list.setPivot({ 0.5f, 1 });
    auto& group = list.addComponent<engine::VerticalLayoutGroup>();
    group.spacing = 16;
    // The left side gets 108, because a seat badge hangs outside its bubble and the viewport's
    // mask would cut it off without that room.
    group.padding = { ListPadding + SeatBadgeRoom, ListPadding, 12, 12 };
    group.childAlignment = engine::TextAnchor::UpperLeft;
    list.addComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    scroll.setContent(&list);
    refs.container = list;

    const float bottom = -top + 80;
    // 40 in from the sheet's left edge, so the box runs from x -630 to 370. The Send button is
    // centred at 510 on the same line, 160 in from the right edge.
    auto& box = picture(s, "Input", InputBoxPath, ChatInputSize, { -ChatSheetSize.x * 0.5f + 40 + ChatInputSize.x * 0.5f, bottom });
    auto& field = box.node().addComponent<engine::InputField>();
    auto& typed = label(box.node(), "Text", "", { ChatInputSize.x - 70, ChatInputSize.y - 20 }, {},
        style(36, palette::Ink, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    // What the user types is shown character for character, tags included, on one line that runs
    // on instead of wrapping.
    typed.setRichText(engine::RichTextTags::Ignore);
    typed.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
    auto& hint = label(box.node(), "Placeholder", phraseOr("TypeMessage", "Type a message"), { ChatInputSize.x - 70, ChatInputSize.y - 20 }, {},
        style(36, palette::Ink.withAlpha(0.45f), engine::FontStyle::Italic, engine::TextAnchor::MiddleLeft));
    field.setTextComponent(&typed);
    field.setPlaceholder(&hint.node());
    refs.message = field;
    refs.sendButton = pillButton(s, "Send", phraseOr("Send", "SEND"), { ChatSheetSize.x * 0.5f - 40 - 120, bottom }, ButtonLook::Gold);
    refs.sendButton->node().setLocalScale({ 0.7f, 0.85f, 1 });

    // itemTemplate and itemTemplateReceiver make the same kind of item; only the sender's template
    // has the other shape.
    refs.itemTemplate = chatReceiverItem;
    refs.itemTemplateReceiver = chatReceiverItem;
    refs.itemTemplateSender = chatSenderItem;
}

} // namespace

// Gives the path of a bubble picture of the wanted size, registering it on first use. The size is
// part of the path, so bubbles of equal size and look share one picture, for example
// TableSocial/OwnBubble/200x69. Clamping comes before the path is made, so that path and picture
// agree: a width of 5 becomes 8 in both. Each new size adds another registered picture.
std::string bubblePath(engine::Resources& resources, BubbleLook look, int width, int height)
{
    width = std::clamp(width, 8, 4096);
    height = std::clamp(height, 8, 4096);
    std::string path = std::string(look == BubbleLook::Own ? "TableSocial/OwnBubble/" : "TableSocial/OtherBubble/")
        + std::to_string(width) + "x" + std::to_string(height);
    // The function captures its values by copy, because it can be run after this call has
    // returned.
    if (!resources.exists(path))
        resources.registerPicture(path, [look, width, height] {
            return look == BubbleLook::Own ? roundedBox(width, height, 30, OwnBubbleFill, palette::GoldDark, 2)
                                           : roundedBox(width, height, 30, OtherBubbleFill, palette::Gold, 2);
        });
    return path;
}

// An own message is a full-width row with the bubble inside it. The list aligns its children to
// the left, so a bare bubble would end up there; the row lets it sit at the right. The caller owns
// the result. The background needs no registerArt, as bubblePath registers it.
std::unique_ptr<Node> chatSenderItem()
{
    auto& resources = engine::Resources::instance();
    auto row = std::make_unique<Node>("OwnMessage");
    row->setSize({ BubbleRowWidth, BubbleHeight });
    Node& bubble = row->createChild("Bubble");
    bubble.setPivot({ 1, 0.5f });
    bubble.setSize({ 200, BubbleHeight });
    // Pinned to the row's right edge and as tall as the row: the table sets its width alone.
    auto& pin = bubble.addComponent<engine::Anchor>();
    pin.anchorMin = { 1, 0 };
    pin.anchorMax = { 1, 1 };
    auto& back = bubble.addComponent<engine::Image>();
    back.setSprite(resources.sprite(bubblePath(resources, BubbleLook::Own, 200, static_cast<int>(BubbleHeight))));
    back.setRaycastTarget(false);
    auto& text = label(bubble, "Text", "", { 100, 50 }, {}, style(BubbleFontSize, palette::Ink, engine::FontStyle::Normal));
    text.setRichText(engine::RichTextTags::Ignore);
    text.setBestFit(18, BubbleFontSize);
    text.setLineSpacing(1.2f);
    auto& inside = text.node().addComponent<engine::Anchor>();
    // fill sets all four offsets, so it has to come before the two wider side margins. In a bubble
    // 200 wide the text gets 200 - 52 = 148.
    engine::Anchor::fill(inside, 8);
    inside.offsetMin.x = 26;
    inside.offsetMax.x = -26;
    return row;
}

// Here the item is the bubble itself, with picture and text on one node, since the list already
// aligns it to the left. The width of 600 is a start, to be changed to fit the message.
std::unique_ptr<Node> chatReceiverItem()
{
    auto& resources = engine::Resources::instance();
    auto bubble = std::make_unique<Node>("OtherMessage");
    bubble->setSize({ 600, BubbleHeight });
    // The background first: a node draws its graphics in the order they were added.
    auto& back = bubble->addComponent<engine::Image>();
    back.setSprite(resources.sprite(bubblePath(resources, BubbleLook::Other, 600, static_cast<int>(BubbleHeight))));
    back.setRaycastTarget(false);
    auto& text = bubble->addComponent<engine::Text>();
    text.setFontSize(BubbleFontSize);
    text.setBestFit(18, BubbleFontSize);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    // Dark on light: the name's tag colours it green, which must read on the bubble.
    text.setColor(palette::Ink);
    text.setLineSpacing(1.2f);
    // The sender's seat, just left of the bubble.
    auto& seat = label(*bubble, "Seat", " ", { SeatBadgeRoom - 8, 40 }, {}, style(22, palette::GoldLight, engine::FontStyle::Bold));
    // "Seat 7" on one line, never wrapped out of sight.
    seat.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
    auto& pin = seat.node().addComponent<engine::Anchor>();
    // Tied to the bubble's top left corner, so the badge keeps its place when the bubble changes
    // width or height. Half of SeatBadgeRoom, 48, puts its centre in the middle of the room left
    // for it.
    pin.anchorMin = pin.anchorMax = { 0, 1 };
    pin.offsetMin = { -SeatBadgeRoom * 0.5f, -26 };
    return bubble;
}

// A hidden template without a sprite: each copy must be given its emoji and then be activated.
// Keeping the aspect lets pictures that are not square fit the 120 box undistorted, and with
// raycasts off the emoji takes no presses from the table.
std::unique_ptr<Node> poppingEmoji()
{
    auto emoji = std::make_unique<Node>("Emoji");
    emoji->setSize({ 120, 120 });
    auto& image = emoji->addComponent<engine::Image>();
    image.setRaycastTarget(false);
    image.setPreserveAspect(engine::PreserveAspect::Yes);
    emoji->setActive(false);
    return emoji;
}

// The art must be registered before the parts that look it up. The refs come back by value and are
// complete on return.
TableSocialLayoutRefs buildTableSocial(Node& table)
{
    registerArt(engine::Resources::instance());
    TableSocialLayoutRefs refs;
    rankingCorner(table, refs.ranking);
    chatButtons(table, refs);
    emojiPicker(table, refs.emoji);
    refs.emojiTemplate = poppingEmoji;
    // Last, so the sheet slides in over everything else of the table.
    chatPanel(table, refs.chat);
    return refs;
}

// Builds the popup apart from the table, so it registers the art itself. The caller owns the
// returned tree, and the fields set in refs lead into that tree, so they are of use only as long
// as it is kept.
std::unique_ptr<Node> profileTablePopup(ProfilePopupRefs& refs)
{
    auto& resources = engine::Resources::instance();
    registerArt(resources);
    auto root = std::make_unique<Node>("ProfileTableDialog");
    root->setSize(ProfilePanelSize);
    root->addComponent<engine::Image>().setSprite(resources.sprite(ProfilePanelPath), std::string(ProfilePanelPath));
    // Measured from inside the shadow margin, so that ornament, title and close button keep their
    // distance from the plate and not from the picture's outer border.
    const float top = ProfilePanelSize.y * 0.5f - FrameworkArt::ShadowMargin;
    suitsOrnament(*root, { 0, top - 40 });
    label(*root, "Title", phraseOr("PlayerProfile", "PLAYER PROFILE"), { 600, 56 }, { 0, top - 96 },
        TextStyle { 40, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily });
    refs.closeButton = closeButton(*root, { ProfilePanelSize.x * 0.5f - FrameworkArt::ShadowMargin - 58, top - 58 });

    const Vec2 avatarAt { -330, -30 };
    auto& avatar = picture(*root, "Picture", AvatarArt::EmptySeat, { 230, 230 }, avatarAt);
    avatar.setRaycastTarget(false);
    refs.picImage = avatar;
    // The name hangs 160 below the avatar's centre and follows it if avatarAt changes. The avatar
    // reaches 115 down, which leaves 17 above the name's box.
    auto& name = label(*root, "Name", " ", { 380, 56 }, { avatarAt.x, avatarAt.y - 160 }, style(38, palette::Ivory));
    name.setBestFit(20, 38);
    refs.nameText = name;

    struct Row {
        std::string_view key;
        std::string_view caption;
        // A pointer to a member of ProfilePopupRefs: it lets one loop fill a different field for
        // each row.
        engine::Ref<engine::Text> ProfilePopupRefs::*field;
    };
    // The key serves both as the phrase key and as the node's name, with Caption added for the
    // left-hand label. A new row needs only an entry here and its field, besides the array's size.
    const std::array<Row, 6> rows { {
        { "Rank", "RANK", &ProfilePopupRefs::currentRankText },
        { "Level", "LEVEL", &ProfilePopupRefs::levelText },
        { "Accumulated", "ACCUMULATED", &ProfilePopupRefs::accumulatedText },
        { "WinRate", "WIN RATE", &ProfilePopupRefs::winRateText },
        { "TotalWins", "TOTAL WINS", &ProfilePopupRefs::totalWinsText },
        { "TotalLoss", "TOTAL LOSSES", &ProfilePopupRefs::totalLossText },
    } };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Rows go down in steps of 66 from y 120, so the sixth stands at 120 - 330 = -210.
        // Captions start at x -130 and values end at 480, with 10 free between the two columns.
        const float y = 120 - static_cast<float>(k) * 66;
        label(*root, std::string(rows[k].key) + "Caption", phraseOr(rows[k].key, rows[k].caption), { 300, 50 }, { 20, y },
            style(30, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
        auto& value = label(*root, std::string(rows[k].key), " ", { 300, 50 }, { 330, y },
            style(34, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight));
        value.setBestFit(18, 34);
        // Writes the value's text into the field this row names; for the first row that is
        // refs.currentRankText.
        refs.*rows[k].field = value;
    }
    return root;
}

} // namespace punto::layout
