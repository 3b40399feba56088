/*
 * Builds the node trees of the banking, deposit, withdrawal and history dialogs and the rows of
 * the history's two lists. Each builder lays the panel and its crown first, then places its parts
 * from the panel's centre with y pointing up, and returns references to the parts that are filled
 * or pressed later. Deposit and withdrawal share one routine and differ in title and last slot.
 * The history makes one list per tab, with the first one showing. Rows are built apart from the
 * lists, but take their cells from the same column table as the heads, which keeps the two in
 * line.
 */
#include "client/layout/MoneyLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

// Heights counted from a panel's top or foot step in by this much, so they start inside the margin
// kept for the shadow.
constexpr float Margin = FrameworkArt::ShadowMargin;

constexpr Vec2 MoneySize { 1700, 960 };
constexpr Vec2 RequestSize { 1900, 980 };
constexpr Vec2 HistorySize { 2200, 1040 };
constexpr Vec2 TabSize { 680, 104 };
constexpr Vec2 ListSize { 2040, 540 };
// 40 narrower than the list, which leaves 20 on either side of a row.
constexpr Vec2 RowSize { 2000, 96 };
constexpr float RowSpacing = 10;
// The dark well the lists scroll in.
constexpr engine::Color ListInset = engine::Color::rgba8(0x03, 0x1C, 0x11, 0xC8);

// The five columns of both lists, as centre and width along the row.
struct Column {
    // Measured from the row's middle, so it is negative on the left half.
    float x;
    float width;
};
// Neighbouring columns must not overlap, and all must stay within the row's half width of 1000.
// The first spans -990 to -410 and the second -400 to 0, a gap of 10; the last ends at 980. After
// a change to one column, check its neighbours the same way.
constexpr std::array<Column, 5> Columns { {
    { -700, 580 }, // SNO: a hand's number is its shoe's id and the hand
    { -200, 400 }, // ItemName: a hand's areas, one after the other
    { 150, 280 },  // Price
    { 440, 280 },  // TimeLeft
    { 790, 380 },  // Last
} };
// In the order of Columns. The same names go to the head labels and to the texts of a row, so
// whoever fills a row finds its cells by them.
constexpr std::array<std::string_view, 5> ColumnNames { "SNO", "ItemName", "Price", "TimeLeft", "Last" };

// A list row: a faint green strip with a thin gold line along its foot.
std::string rowPath(Vec2 size, bool warm)
{
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // The name carries the size and the tint, which is all the drawing depends on, as in
    // "Money/Row/2000x96/cool". The closure copies its values and so does not lean on this call's
    // locals.
    return drawnPicture("Money/Row/" + std::to_string(width) + "x" + std::to_string(height) + (warm ? "/warm" : "/cool"),
        [width, height, warm] {
            ArtCanvas art(width, height);
            const Vec2 centre { width * 0.5f, height * 0.5f };
            const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
            const engine::Color fill = warm ? engine::Color::rgba8(0x3A, 0x16, 0x14, 0xD0) : engine::Color::rgba8(0x0E, 0x45, 0x2C, 0xD8);
            art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, 16)); },
                [&](Vec2) { return fill; });
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, 16), 2); },
                [](Vec2) { return palette::GoldDark; });
            return art.picture();
        });
}

// A tab: rounded at the top, square at the foot where it meets its panel. The chosen tab is
// burgundy under a bright gold edge; the other a dark green under a dim one.
std::string tabPath(bool selected)
{
    const int width = static_cast<int>(TabSize.x);
    const int height = static_cast<int>(TabSize.y);
    return drawnPicture(std::string("Money/Tab/") + (selected ? "selected" : "unselected"), [width, height, selected] {
        ArtCanvas art(width, height);
        // The box reaches below the picture so that only its top corners are round.
        const Vec2 centre { width * 0.5f, height * 0.5f + 20 };
        // For a height of 104 the centre is at 72 and the half height is 70, so the box runs from
        // 2 to 142. Its lower corners begin to round at 112, already below the picture. A larger
        // radius needs a deeper reach.
        const Vec2 half { width * 0.5f - 2, height * 0.5f + 18 };
        const float radius = 30;
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
            [&](Vec2 p) {
                // Runs from 0 at the top of the picture to 1 at its foot, blending one colour into
                // the other channel by channel.
                const float t = p.y / static_cast<float>(height);
                const engine::Color top = selected ? palette::Burgundy : engine::Color::rgba8(0x12, 0x4A, 0x31);
                const engine::Color foot = selected ? palette::BurgundyDark : engine::Color::rgba8(0x06, 0x26, 0x18);
                return engine::Color { engine::lerp(top.r, foot.r, t), engine::lerp(top.g, foot.g, t),
                    engine::lerp(top.b, foot.b, t), 1 };
            });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), selected ? 4.0f : 2.0f); },
            [&](Vec2) { return selected ? palette::GoldLight : palette::GoldDark; });
        return art.picture();
    });
}

// A field that only shows a text: the caption to its left, no caret, no typing.
engine::InputField& shownField(Node& parent, std::string name, std::string caption, float y)
{
    // The caption ends at -310 and the field starts at -270, a gap of 40. This call must come
    // before the next one, which moves the name away.
    label(parent, name + "Caption", std::move(caption), { 420, 60 }, { -520, y },
        textStyle(36, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight));
    auto& input = inputBox(parent, std::move(name), { 230, y }, 1000, engine::ContentType::Standard);
    // With no transition, switching the field off below does not give it a different look.
    input.transition = engine::Transition::None;
    input.setInteractable(false);
    return input;
}

// Both requests share this form. Five fields are common to them; the sixth place, at the right of
// the lowest row, holds the password on a withdrawal and a note on a deposit. On a deposit
// withdrawlPassword therefore stays unset, and code that handles both forms must allow for that.
BankRequestLayoutRefs bankRequest(Node& root, std::string title, bool withdrawal)
{
    panelRoot(root, RequestSize);
    crown(root, RequestSize, std::move(title));

    BankRequestLayoutRefs refs;
    const float width = 760;
    // The columns are centred on -435 and 435. At a width of 760 they span -815 to -55 and 55 to
    // 815, which leaves 110 between them and stays inside the half width of 950.
    const float left = -RequestSize.x * 0.25f + 40;
    const float right = RequestSize.x * 0.25f - 40;
    const float rows[] = { 170, 0, -170 };
    refs.amount = captionedField(root, "Amount", phraseOr("MoneyAmountCaption", "Amount"), { left, rows[0] }, width,
        engine::ContentType::Standard);
    refs.accountHolderName = captionedField(root, "AccountHolderName", phraseOr("MoneyHolderCaption", "Account holder"),
        { right, rows[0] }, width);
    refs.bankName = captionedField(root, "BankName", phraseOr("MoneyBankCaption", "Bank name"), { left, rows[1] }, width);
    refs.account = captionedField(root, "Account", phraseOr("MoneyAccountCaption", "Account number"), { right, rows[1] }, width);
    refs.mobile = captionedField(root, "Mobile", phraseOr("MobileCaption", "Mobile number"), { left, rows[2] }, width);
    if (withdrawal) {
        refs.withdrawlPassword = captionedField(root, "WithdrawlPassword", phraseOr("WithdrawalPasswordCaption", "Withdrawal password"),
            { right, rows[2] }, width, engine::ContentType::Password);
    } else {
        label(root, "Note", phraseOr("DepositNote", "An operator reviews every request before any chips move."),
            { width, 120 }, { right, rows[2] + 20 }, textStyle(32, palette::Ivory, engine::FontStyle::Italic));
    }
    // Placed from the panel's foot, so it follows a change of RequestSize; the three field rows
    // have fixed heights and do not.
    refs.sendButton = pillButton(root, "Send", phraseOr("SendButton", "SEND"), { 0, -RequestSize.y * 0.5f + Margin + 95 },
        ButtonLook::Gold);
    refs.closeButton = cornerCloseButton(root, RequestSize);
    return refs;
}

// A panel of the history: its column heads over a scrolling list whose rows stack from the top.
Node& historyList(Node& root, std::string name, const std::array<std::string, 5>& heads, Node*& container)
{
    const float top = HistorySize.y * 0.5f - Margin;
    // The panel is 70 taller than the list to make room for the heads. Its centre is half its
    // height below the point 300 under the top, so its upper edge lies exactly there, beneath the
    // tabs.
    Node& panel = emptyNode(root, std::move(name), { 0, top - 300 - (ListSize.y + 70) * 0.5f }, { ListSize.x, ListSize.y + 70 });
    const float headY = (ListSize.y + 70) * 0.5f - 28;
    Node& headRow = emptyNode(panel, "Heads", { 0, headY }, { RowSize.x, 50 });
    // The head row is as wide as a list row and shares its middle, so the same column centres put
    // each head over its cells. The heads must come in the order of Columns.
    for (std::size_t i = 0; i < Columns.size(); ++i)
        label(headRow, std::string(ColumnNames[i]), heads[i], { Columns[i].width, 50 }, { Columns[i].x, 0 },
            textStyle(32, palette::Gold, engine::FontStyle::Bold));

    // Half the heads' extra 70. The list then runs from 235 down to -305, the panel's foot, and
    // the heads end at 252, just above it.
    const float listY = -35;
    picture(panel, "ListInset", insetPicture(ListSize + Vec2 { 20, 20 }, ListInset, 24), ListSize + Vec2 { 20, 20 }, { 0, listY });
    Node& rows = scrollingList(panel, "List", { 0, listY }, ListSize, RowSize.x);
    stackFromTop(rows, RowSpacing, 10);
    // Rows are added to this inner node, while the returned panel is what gets shown or hidden.
    container = &rows;
    return panel;
}

// Makes one tab 75 above the list panel's upper edge, measured to the tab's centre. The picture is
// returned because its sprite changes with the choice; the button on the same node goes out
// through the last parameter.
engine::Image& tab(Node& root, std::string name, std::string text, float x, bool selected, engine::Ref<engine::Button>& button)
{
    const float top = HistorySize.y * 0.5f - Margin;
    auto& face = picture(root, std::move(name), tabPath(selected), TabSize, { x, top - 225 });
    label(face.node(), "Label", std::move(text), { TabSize.x - 40, TabSize.y - 20 }, { 0, -4 },
        textStyle(36, palette::Ivory, engine::FontStyle::Bold));
    button = face.node().addComponent<engine::Button>();
    return face;
}

// Makes one row that has no parent yet; the caller owns it until it is added to a list. The five
// texts start empty. Both kinds of row have the same cells and differ only in type size.
std::unique_ptr<Node> historyRow(bool hand)
{
    // The art has to be registered before the sprite is asked for below, whatever dialogs have
    // been built so far.
    FrameworkArt::registerWith(engine::Resources::instance());
    auto row = std::make_unique<Node>("Row");
    row->setSize(RowSize);
    auto& face = row->addComponent<engine::Image>();
    const std::string path = rowPath(RowSize, false);
    face.setSprite(engine::Resources::instance().sprite(path), path);
    // The strip is only a background, so it does not take the pointer from what lies behind it.
    face.setRaycastTarget(false);
    const std::array<engine::FontStyle, 5> styles { engine::FontStyle::Bold, engine::FontStyle::Bold, engine::FontStyle::Normal,
        engine::FontStyle::Normal, engine::FontStyle::Normal };
    const std::array<engine::Color, 5> colours { palette::GoldLight, palette::Ivory, palette::GoldLight, palette::Ivory,
        palette::Ivory.withAlpha(0.85f) };
    // A hand's row gets the sizes 26, 28, 34, 34, 28 and a request's row 34, 34, 34, 34, 28. Each
    // text is 16 narrower than its column, so long neighbours do not touch.
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        // A hand's number, its areas and its outcome are long: smaller type, two lines at most.
        const int size = hand && i == 0 ? 26 : i == 4 || (hand && i == 1) ? 28 : 34;
        auto& text = label(*row, std::string(ColumnNames[i]), "", { Columns[i].width - 16, RowSize.y - 10 }, { Columns[i].x, 0 },
            textStyle(size, colours[i], styles[i]));
        // The texts are filled in later from data, and markup in them should not restyle the row.
        text.setRichText(engine::RichTextTags::Ignore);
    }
    return row;
}

} // namespace

// The three fields stand 120 apart, the message takes the space from -115 to -285, and the buttons
// are placed from the foot. The message and the fields' values are left for the caller to fill.
MoneyLayoutRefs buildMoney(Node& root)
{
    panelRoot(root, MoneySize);
    crown(root, MoneySize, phraseOr("MoneyTitle", "Banking information"));

    MoneyLayoutRefs refs;
    refs.accountHolderName = shownField(root, "AccountHolderName", phraseOr("MoneyHolderCaption", "Account holder"), 200);
    refs.bankName = shownField(root, "BankName", phraseOr("MoneyBankCaption", "Bank name"), 80);
    refs.accountNo = shownField(root, "AccountNo", phraseOr("MoneyAccountCaption", "Account number"), -40);
    refs.message = label(root, "Message", "", { MoneySize.x - 260, 170 }, { 0, -200 }, textStyle(30, palette::Ivory, engine::FontStyle::Italic));
    const float buttonsY = -MoneySize.y * 0.5f + Margin + 90;
    refs.depositButton = pillButton(root, "Deposit", phraseOr("DepositButton", "DEPOSIT"), { -220, buttonsY }, ButtonLook::Gold);
    refs.withdrawButton = pillButton(root, "Withdraw", phraseOr("WithdrawButton", "WITHDRAW"), { 220, buttonsY }, ButtonLook::Burgundy);
    refs.closeButton = cornerCloseButton(root, MoneySize);
    return refs;
}

BankRequestLayoutRefs buildDeposit(Node& root)
{
    return bankRequest(root, phraseOr("DepositTitle", "Deposit request"), false);
}

BankRequestLayoutRefs buildWithdrawal(Node& root)
{
    return bankRequest(root, phraseOr("WithdrawalTitle", "Withdrawal request"), true);
}

HistoryLayoutRefs buildHistory(Node& root)
{
    panelRoot(root, HistorySize);
    crown(root, HistorySize, phraseOr("HistoryTitle", "History"));

    HistoryLayoutRefs refs;
    // Both faces are handed out so that a change of tab can swap the pictures without drawing them
    // again. The flags passed to the two tabs below must agree with the panel that is left
    // visible.
    refs.selectedTab = engine::Resources::instance().sprite(tabPath(true));
    refs.unselectedTab = engine::Resources::instance().sprite(tabPath(false));
    refs.historyTab = &tab(root, "HistoryTab", phraseOr("HistoryHandsTab", "Played hands"), -TabSize.x * 0.5f - 10, true,
        refs.historyButton);
    refs.transactionTab = &tab(root, "TransactionTab", phraseOr("HistoryRequestsTab", "Deposits & withdrawals"),
        TabSize.x * 0.5f + 10, false, refs.transactionButton);

    // Set by historyList through its reference parameter, so it is valid only after that call.
    Node* hands = nullptr;
    Node& handPanel = historyList(root, "HistoryPanel",
        { phraseOr("HistoryHandHead", "Hand"), phraseOr("HistoryBetOnHead", "Bet on"), phraseOr("HistoryBetHead", "Bet"),
            phraseOr("HistoryWinningHead", "Winnings"), phraseOr("HistoryResultHead", "Result") },
        hands);
    refs.historyPanel = &handPanel;
    refs.containerHistory = hands;

    Node* requests = nullptr;
    Node& requestPanel = historyList(root, "TransactionPanel",
        { phraseOr("TableListNumber", "No."), phraseOr("HistoryRequestHead", "Request"), phraseOr("HistoryAmountHead", "Amount"),
            phraseOr("HistoryStatusHead", "Status"), phraseOr("HistoryDateHead", "Date") },
        requests);
    // Both panels occupy the same place, so only one may be active at a time. Showing the other
    // means switching both panels and both tab pictures.
    requestPanel.setActive(false);
    refs.transactionPanel = &requestPanel;
    refs.containerTransaction = requests;

    refs.closeButton = cornerCloseButton(root, HistorySize);
    return refs;
}

// The variant with smaller type for the long hand number and areas.
std::unique_ptr<Node> historyHandRow()
{
    return historyRow(true);
}

std::unique_ptr<Node> historyTransactionRow()
{
    return historyRow(false);
}

} // namespace punto::layout
