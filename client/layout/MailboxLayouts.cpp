/*
 * Builds the mailbox dialog, with a scrolling list on the left and the opened mail on the right,
 * and the rows that go into that list. The dialog is laid out once and answers references to its
 * changing parts; its texts for a mail start empty, and the mail's panel and the empty notice
 * start hidden. Rows are built one at a time, without a parent, for the caller to put into the
 * list's container. A row's face is a pale picture tinted by its Image, so its state can be shown
 * by colour alone.
 */
#include "client/layout/MailboxLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 DialogSize { 2040, 940 };
// The two sides are fitted to each other by hand. The list's inset is 1050 by 680 around x = -435,
// so it spans -960 to 90; the mail is 820 by 680 around 530 and spans 120 to 940. That leaves 30
// between them and equal upper and lower edges.
constexpr Vec2 ListSize { 1030, 660 };
constexpr float ListX = -435;
constexpr float ListY = -70;
constexpr Vec2 RowSize { 1000, 140 };
constexpr float RowSpacing = 14;
constexpr Vec2 MailSize { 820, 680 };
constexpr float MailX = 530;
constexpr float MailY = -70;
constexpr int RowRadius = 22;
// The dark, opaque well of the list and of the open mail: the open mail hides what the right
// side shows while no mail is open.
constexpr engine::Color Well = engine::Color::rgba8(0x03, 0x1C, 0x11);
// The colour an unread row keeps: a lit felt green, so that the tint of a read row (a steel
// blue) stands apart while the ivory and gold texts read on both.
constexpr engine::Color UnreadRow = engine::Color::rgba8(0x1E, 0x6E, 0x48);

// A white rounded strip: the row's face, which takes its colour from the row's Image.
std::string rowFacePath()
{
    // RowSize is fixed, so the path needs no size in it, unlike the delete button's. The shade
    // runs from 1 at the top to 0.78 at the bottom and is equal in all three channels, so it
    // darkens a tint without shifting its hue.
    return drawnPicture("Mailbox/RowFace", [] {
        const int width = static_cast<int>(RowSize.x);
        const int height = static_cast<int>(RowSize.y);
        ArtCanvas art(width, height);
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, RowRadius)); },
            [&](Vec2 p) {
                // A soft light from the top, so the strip does not look flat whatever its colour.
                const float shade = 1.0f - 0.22f * (p.y / static_cast<float>(height));
                return engine::Color { shade, shade, shade, 1 };
            });
        return art.picture();
    });
}

// The gold edge over the row's face, which keeps its colour when the face is tinted.
std::string rowFramePath()
{
    return drawnPicture("Mailbox/RowFrame", [] {
        const int width = static_cast<int>(RowSize.x);
        const int height = static_cast<int>(RowSize.y);
        ArtCanvas art(width, height);
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, RowRadius), 3); },
            [](Vec2) { return palette::Gold; });
        return art.picture();
    });
}

// The row's delete button: a burgundy disc with a gold edge and a cross.
std::string deletePath(int size)
{
    return drawnPicture("Mailbox/Delete/" + std::to_string(size), [size] {
        ArtCanvas art(size, size);
        const Vec2 centre { size * 0.5f, size * 0.5f };
        const float radius = size * 0.5f - 1;
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, radius)); },
            [](Vec2) { return palette::Burgundy; });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, centre, radius), 3); },
            [](Vec2) { return palette::GoldLight; });
        // For a size of 84 the arm is 16.8, so the cross runs from 25.2 to 58.8 both ways, well
        // inside the disc's radius of 41.
        const float arm = size * 0.2f;
        const Vec2 a { centre.x - arm, centre.y - arm };
        const Vec2 b { centre.x + arm, centre.y + arm };
        const Vec2 c { centre.x - arm, centre.y + arm };
        const Vec2 d { centre.x + arm, centre.y - arm };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(std::min(ArtCanvas::segment(p, a, b, 3.5f), ArtCanvas::segment(p, c, d, 3.5f))); },
            [](Vec2) { return palette::Ivory; });
        return art.picture();
    });
}

void list(Node& root, MailboxLayoutRefs& refs)
{
    // The inset is a separate picture, 10 larger than the viewport on each side, so rows are
    // clipped before they reach its gold edge.
    picture(root, "ListInset", insetPicture(ListSize + Vec2 { 20, 20 }, Well, 26), ListSize + Vec2 { 20, 20 }, { ListX, ListY });
    Node& container = scrollingList(root, "List", { ListX, ListY }, ListSize, RowSize.x);
    stackFromTop(container, RowSpacing, 12);
    refs.container = &container;

    auto& empty = label(root, "Empty", phraseOr("MailboxEmpty", "Your mailbox is empty."), { ListSize.x - 80, 90 },
        { ListX, ListY }, textStyle(42, palette::Ivory, engine::FontStyle::Italic));
    empty.node().setActive(false);
    refs.emptyMsg = &empty.node();
}

void openMail(Node& root, MailboxLayoutRefs& refs)
{
    // What the right side shows while no mail is open.
    label(root, "Pick", phraseOr("MailboxPick", "Choose a mail to read it here."), { MailSize.x - 80, 90 }, { MailX, MailY },
        textStyle(38, palette::Gold, engine::FontStyle::Italic));

    // The panel takes the same place and size as the prompt's area and is created after it, so
    // opening a mail needs no separate step to hide the prompt.
    auto& panel = picture(root, "FullMessage", insetPicture(MailSize, Well, 26), MailSize, { MailX, MailY });
    Node& p = panel.node();
    const float left = -MailSize.x * 0.5f + 50;
    const float top = MailSize.y * 0.5f;
    const float width = MailSize.x - 100;
    // Here left is -360, top 340 and width 720. The type's box is 100 narrower than the other
    // lines and spans -360 to 260, which keeps it clear of the close button, centred at 358 on the
    // same height.
    refs.type = label(p, "Type", "", { width - 100, 44 }, { left + (width - 100) * 0.5f, top - 52 },
        textStyle(32, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    refs.title = label(p, "Title", "", { width, 70 }, { 0, top - 106 },
        textStyle(44, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft, TitleFamily));
    refs.date = label(p, "Date", "", { width, 40 }, { 0, top - 158 },
        textStyle(28, palette::Ivory.withAlpha(0.75f), engine::FontStyle::Italic, engine::TextAnchor::MiddleLeft));
    picture(p, "Divider", FrameworkArt::Divider, { width, 12 }, { 0, top - 192 });
    const float bodyTop = top - 214;
    // bodyTop is 126, so the height is 126 + 340 - 36 = 430: the viewport fills what is left under
    // the divider and ends 36 above the panel's lower edge.
    const float bodyHeight = bodyTop + MailSize.y * 0.5f - 36;
    // A long mail scrolls in its own viewport: the text grows with its lines.
    Node& view = emptyNode(p, "BodyView", { 0, bodyTop - bodyHeight * 0.5f }, { width, bodyHeight });
    view.addComponent<engine::RectMask>();
    auto& surface = view.addComponent<engine::Image>();
    surface.setColor(engine::Color::white().withAlpha(0));
    auto& scroll = view.addComponent<engine::ScrollList>();
    scroll.movementType = engine::MovementType::Clamped;
    refs.body = label(view, "Body", "", { width, bodyHeight }, { 0, bodyHeight * 0.5f },
        textStyle(31, palette::Ivory, engine::FontStyle::Normal, engine::TextAnchor::UpperLeft));
    refs.body->setLineSpacing(1.1f);
    // The label was placed at the viewport's upper edge, y = 215. With the pivot at the top of the
    // text, that is where its first line stays, and the height set by the fitter extends
    // downwards; a centred pivot would push half of a long mail above the viewport.
    refs.body->node().setPivot({ 0.5f, 1 });
    refs.body->node().addComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    scroll.setContent(&refs.body->node());
    auto& close = closeButton(p, { MailSize.x * 0.5f - 52, top - 52 });
    close.node().setLocalScale({ 0.75f, 0.75f, 1 });
    refs.fullMessageClose = close;
    // The panel is hidden only as a whole, so the parts inside it are ready to fill as soon as it
    // is switched on.
    p.setActive(false);
    refs.fullMessage = &p;
}

} // namespace

MailboxLayoutRefs buildMailbox(Node& root)
{
    panelRoot(root, DialogSize);
    MailboxLayoutRefs refs;
    crown(root, DialogSize, phraseOr("MailboxTitle", "MAILBOX"), CompactCrown);

    list(root, refs);
    openMail(root, refs);
    refs.closeButton = cornerCloseButton(root, DialogSize);
    return refs;
}

// Builds a row without a parent and passes its ownership to the caller. Its texts and the "Delete"
// button under "Actions" are found by their names, which therefore have to stay as they are.
std::unique_ptr<Node> mailboxRow()
{
    FrameworkArt::registerWith(engine::Resources::instance());
    auto row = std::make_unique<Node>("Row");
    row->setSize(RowSize);
    faceOf(*row, rowFacePath());
    // The Image is the one faceOf has just put on the row, so this has to come after that call.
    row->getComponent<engine::Image>()->setColor(UnreadRow);
    row->addComponent<engine::Button>();
    // The frame covers the whole row, so it is a decoration: presses go through it to the row's
    // button.
    decoration(*row, "Frame", rowFramePath(), RowSize);

    const float left = -RowSize.x * 0.5f + 30;
    label(*row, "Type", "", { 300, 40 }, { left + 150, 34 },
        textStyle(28, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    label(*row, "Title", "", { 820, 56 }, { left + 410, -22 },
        textStyle(38, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    label(*row, "Date", "", { 380, 40 }, { 180, 34 },
        textStyle(26, palette::Ivory.withAlpha(0.8f), engine::FontStyle::Italic, engine::TextAnchor::MiddleRight));

    // The holder spans 380 to 480, to the right of the date, which ends at 370, and of the title,
    // which ends at 350. The delete button has a Button of its own, apart from the row's.
    Node& actions = emptyNode(*row, "Actions", { RowSize.x * 0.5f - 70, 0 }, { 100, 100 });
    auto& remove = picture(actions, "Delete", deletePath(84), { 84, 84 });
    remove.node().addComponent<engine::Button>();
    return row;
}

} // namespace punto::layout
