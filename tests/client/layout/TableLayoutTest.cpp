/*
 * Checks the node tree that layout::buildTable creates: child order and names, what is hidden at
 * rest, which points each betting area claims, and how the finished table looks. TableFixture
 * builds a new table for each test, and the tests reach its parts through refs or by child paths
 * resolved in follow. The structural tests read the tree without drawing it. The last test renders
 * the table empty, then filled in by dress, then with results, and counts pixels of certain
 * colours in chosen rectangles.
 */
#include "client/layout/TableLayout.h"

#include "client/layout/CardArt.h"
#include "client/layout/ChipArt.h"
#include "client/layout/TableArt.h"
#include "engine/platform/Resources.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace engine;
using namespace punto;
using layout::TableLayoutRefs;

namespace {

std::filesystem::path outputPath(const char* name)
{
    auto dir = std::filesystem::path(PUNTO_BINARY_DIR) / "test-output" / "table-layout";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The members depend on each other in declaration order: table is a node of scene, and refs is
// filled by building into table. Reordering them would use a member before it is initialised.
struct TableFixture : ::testing::Test {
    Scene scene;
    Node& table = scene.root().createChild("TableView");
    TableLayoutRefs refs = layout::buildTable(table);
};

enum class Shown { Yes, No };
// Node asks for nothing beyond the node's existence; the others name a component it must carry.
enum class Has { Node, Image, Text, Button };

bool hasPart(const Node& node, Has has)
{
    switch (has) {
    case Has::Node: return true;
    case Has::Image: return node.getComponent<Image>() != nullptr;
    case Has::Text: return node.getComponent<Text>() != nullptr;
    case Has::Button: return node.getComponent<Button>() != nullptr;
    }
    return false;
}

// A child path inside a node: names, or "#n" for the n-th child, separated by '/'.
Node* follow(Node& from, std::string_view path)
{
    // For "#3/#0/InnerGlow" the steps are child 3, its child 0, then a child found by name. An
    // empty path gives back the starting node, and a name that isn't found ends the walk with
    // null.
    Node* at = &from;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // Without a further slash the rest becomes empty, which ends the loop after this step.
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
        if (step.starts_with('#'))
            at = at->child(static_cast<std::size_t>(std::stoi(std::string(step.substr(1)))));
        else
            at = at->findChild(step);
    }
    return at;
}

struct PartCase {
    const char* path; // from a bet area, a card panel or a seat panel
    Has has;
    Shown shown;
};

// Checks each path for existence, component and its own active flag. A missing node ends this
// helper at once, so the remaining cases of that call are not checked.
void expectParts(Node& root, std::initializer_list<PartCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(root.name() + "/" + c.path);
        Node* node = follow(root, c.path);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(hasPart(*node, c.has));
        // activeSelf ignores the parents, so a child can count as shown inside a hidden box, as
        // "#3/#0" does under "#3" in the bet areas.
        EXPECT_EQ(node->activeSelf(), c.shown == Shown::Yes);
    }
}

} // namespace

TEST_F(TableFixture, EveryAreaHasTheChildrenTheBettingAndResultsCodeReachByIndexAndName)
{
    for (std::size_t k = 0; k < layout::AreaNames.size(); ++k) {
        ASSERT_TRUE(refs.betOnObjects[k]);
        Node& area = *refs.betOnObjects[k];
        // Index k has to mean the same area in betOnObjects and in AreaNames, since callers pair
        // the two by position.
        EXPECT_EQ(area.name(), layout::AreaNames[k]);
        EXPECT_NE(area.getComponent<Image>(), nullptr);
        expectParts(area,
            {
                { "#1", Has::Image, Shown::No },
                { "#2", Has::Image, Shown::No },
                { "#3", Has::Image, Shown::No },
                { "#3/#0", Has::Text, Shown::Yes },
                { "#4", Has::Text, Shown::Yes },
                { "#5", Has::Text, Shown::Yes },
                { "InnerGlow", Has::Image, Shown::Yes },
            });
        // Transparent at rest: the pulse brings it in from nothing.
        EXPECT_EQ(area.findChild("InnerGlow")->getComponent<Image>()->color().a, 0);
        for (int seat = 0; seat < layout::SeatCount; ++seat) {
            SCOPED_TRACE(seat);
            // Each area has one holder per seat, found by name and not by index, so its place
            // among the children is free.
            Node* holder = area.findChild("MyCoin" + std::to_string(seat));
            ASSERT_NE(holder, nullptr);
            // The holder's children are reached by index, 0 for Big and 1 for Small, so an extra
            // child in front would shift them.
            ASSERT_EQ(holder->childCount(), 2u) << "nothing but the two stack images at rest";
            EXPECT_EQ(holder->child(0)->name(), "Big");
            EXPECT_EQ(holder->child(1)->name(), "Small");
            EXPECT_NE(holder->child(0)->getComponent<Image>(), nullptr);
            EXPECT_FALSE(holder->child(0)->activeSelf());
        }
    }
}

TEST_F(TableFixture, APressInTheMiddleOfEachAreaFindsThatAreaAlone)
{
    // The same index is used for TableArt::areas and refs.betOnObjects, so this also fails if the
    // two lists are in different orders.
    for (std::size_t k = 0; k < TableArt::AreaCount; ++k) {
        const AreaShape& shape = TableArt::areas()[k];
        Vec2 middle = shape.canvasPoint(shape.middleRadius(), shape.middleDegrees());
        // Half a degree inside the end of the arc, where a collider cut too short or a neighbour
        // reaching too far would show up.
        Vec2 nearEnd = shape.canvasPoint(shape.middleRadius(), shape.toDegrees - 0.5f);
        for (Vec2 point : { middle, nearEnd }) {
            for (std::size_t other = 0; other < TableArt::AreaCount; ++other) {
                auto* shapeOf = refs.betOnObjects[other]->getComponent<Collider2D>();
                ASSERT_NE(shapeOf, nullptr);
                // Each point is tried against every area: its own must contain it and all the
                // others must not.
                EXPECT_EQ(shapeOf->overlapPoint(point), other == k)
                    << shape.name << " at " << point.x << "," << point.y << " against " << layout::AreaNames[other];
            }
        }
    }
    // The felt between the two hands belongs to neither.
    for (auto& area : refs.betOnObjects)
        EXPECT_FALSE(area->getComponent<Collider2D>()->overlapPoint({ 0, -250 }));
}

TEST_F(TableFixture, CardPanelsHaveTheSlotLayoutTheDealingCodeWalks)
{
    // Both are dereferenced just below, so a missing container has to stop the test here.
    ASSERT_TRUE(refs.playerCardsContainer && refs.bankerCardsContainer);
    Node& player = *refs.playerCardsContainer;
    Node& banker = *refs.bankerCardsContainer;
    EXPECT_FALSE(player.activeSelf()) << "hidden until cards are dealt";
    EXPECT_EQ(player.parent(), refs.playerCardsParent.get());
    EXPECT_EQ(banker.parent(), refs.bankerCardsParent.get());
    // The tie animation is looked up at index 7 of the player's panel, so inserting a child before
    // it breaks that lookup.
    EXPECT_EQ(player.child(7)->name(), "TieAnim");

    for (Node* panel : { &player, &banker }) {
        // cardPanelRefs finds the parts from the panel node alone, and the same call has to work
        // for the player's and the banker's panels.
        auto parts = layout::cardPanelRefs(*panel);
        EXPECT_TRUE(parts.BackCardGlow && parts.WinImage && parts.PairAnim && parts.PairAnimDes && parts.NaturalHighLight);
        for (auto& slot : parts.Cards) {
            ASSERT_TRUE(slot);
            EXPECT_NE(slot->getComponent<Image>(), nullptr);
        }
        // The third card slot differs from the rest of the panel's checks in that both hands must
        // have the same parts in it.
        expectParts(*parts.Cards[2],
            {
                { "#0", Has::Image, Shown::No }, { "#1", Has::Image, Shown::Yes }, { "#2", Has::Image, Shown::Yes },
                { "#3", Has::Image, Shown::Yes }, { "#4", Has::Node, Shown::Yes }, { "#5", Has::Node, Shown::Yes },
            });
        EXPECT_FALSE(parts.PairAnim->activeSelf());
        EXPECT_FALSE(parts.PairAnim->child(1)->activeSelf());
        EXPECT_EQ(parts.WinImage->localScale().x, 0) << "grows from nothing";
    }
    // Only the player's panel has the squeeze group, so its paths at "#3" run one level deeper
    // than the banker's below.
    expectParts(player,
        {
            { "#3/#0", Has::Node, Shown::No }, // the squeeze group
            { "#3/#0/#0", Has::Image, Shown::Yes },
            { "#3/#0/#1", Has::Image, Shown::Yes },
            { "#3/#0/#1/#0", Has::Image, Shown::Yes },
            { "#3/#0/#2", Has::Image, Shown::No },
            { "#3/#0/#3", Has::Node, Shown::Yes },
            { "#3/#0/#4", Has::Node, Shown::Yes },
            { "#7/#0", Has::Image, Shown::Yes },
            { "#7/#1", Has::Image, Shown::No },
        });
    expectParts(banker,
        {
            { "#3/#0", Has::Image, Shown::Yes },
            { "#3/#1", Has::Image, Shown::Yes },
            { "#3/#2", Has::Node, Shown::Yes },
            { "#3/#3", Has::Node, Shown::Yes },
        });

    // A fresh copy of a template has the same layout, and a card flies from the shoe.
    auto copy = refs.playerCardsTemplate();
    EXPECT_EQ(copy->childCount(), player.childCount());
    auto card = refs.cardTemplate();
    EXPECT_EQ(card->getComponent<Image>()->spriteName(), CardArt::Back);
}

TEST_F(TableFixture, TheRoundsControlsAndTheResultTextsAreWired)
{
    ASSERT_TRUE(refs.TimerPanel && refs.TimerImage && refs.timerText);
    EXPECT_FALSE(refs.TimerPanel->activeSelf());
    EXPECT_EQ(refs.TimerImage->node().parent(), refs.TimerPanel.get());
    // The flash is reached by index, and it is both inactive and scaled to zero: showing it takes
    // a change to each of the two.
    Node* flash = refs.TimerPanel->child(2);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(flash->localScale().x, 0);
    for (Text* total : { refs.pCardCount.get(), refs.bCardCount.get() }) {
        ASSERT_NE(total, nullptr);
        ASSERT_GE(total->node().childCount(), 1u);
        // Each total carries its burst as its first child, hence the check on the child count
        // before it is read.
        EXPECT_FALSE(total->node().child(0)->activeSelf()) << "the burst";
    }
    EXPECT_TRUE(refs.roundText && refs.minMaxText && refs.deck && refs.winningChipText && refs.lossChipText);
    // activeInHierarchy also takes the parents into account, so the text may be hidden by itself
    // or by a node above it.
    EXPECT_FALSE(refs.winningChipText->node().activeInHierarchy());
    for (Button* button : { refs.clearButton.get(), refs.reBetPlayerButton.get(), refs.reBetBankerButton.get(), refs.betPassrButton.get() })
        ASSERT_NE(button, nullptr);
    EXPECT_TRUE(refs.playerCardCenterPos && refs.bankerCardCenterPos && refs.playerCard3CenterPos && refs.bankerCard3CenterPos);

    ASSERT_TRUE(refs.betCoinGroup);
    // The size is asserted first because the loop below and the call to back() rely on it.
    ASSERT_EQ(refs.betCoinButtons.size(), static_cast<std::size_t>(layout::ChipButtonCount));
    for (std::size_t k = 0; k < refs.betCoinButtons.size(); ++k) {
        const auto& chip = refs.betCoinButtons[k];
        EXPECT_EQ(refs.betCoinGroup->child(k), chip.node.get()) << "the group's children are the chip buttons, in order";
        ASSERT_TRUE(chip.toggle && chip.label && chip.chip);
        ASSERT_NE(chip.toggle->mark(), nullptr);
        // No chip is chosen when the table is built; the mark appears once the toggle is switched
        // on.
        EXPECT_FALSE(chip.toggle->mark()->activeSelf());
    }
    EXPECT_EQ(refs.betCoinButtons.back().label->text(), "MAX");
    EXPECT_TRUE(refs.chipDeckSmall && refs.chipDeckBig);
    auto chip = refs.chipTemplate();
    // A flying chip's label is its first child, so that child has to exist before its Text is
    // read.
    ASSERT_GE(chip->childCount(), 1u);
    EXPECT_NE(chip->child(0)->getComponent<Text>(), nullptr);
}

TEST_F(TableFixture, SeatPanelsHoldTheirFieldsWithTheMarksUnderOneParent)
{
    for (const auto& seat : refs.playerSit) {
        ASSERT_TRUE(seat.panel && seat.button && seat.profileImage && seat.playerName && seat.chips);
        ASSERT_TRUE(seat.wagerAmount && seat.winAmount && seat.wagerBox && seat.winBox && seat.WinParticalAnim);
        // Amount and box are hidden and shown together because the text hangs under the box.
        EXPECT_EQ(seat.wagerAmount->node().parent(), seat.wagerBox.get());
        EXPECT_EQ(seat.winAmount->node().parent(), seat.winBox.get());
        EXPECT_FALSE(seat.wagerBox->activeSelf());
        EXPECT_FALSE(seat.winBox->activeSelf());
        EXPECT_FALSE(seat.WinParticalAnim->activeSelf());
        // Finds the common parent through the first mark. Showing or hiding this one node has to
        // govern all of a seat's marks, as dress does.
        Node* marks = seat.BetTypeImage[0]->node().parent();
        EXPECT_FALSE(marks->activeSelf());
        for (const auto& mark : seat.BetTypeImage)
            EXPECT_EQ(mark->node().parent(), marks);
    }
}

TEST_F(TableFixture, NoTwoPartsOfTheTableOverlapAndAllStayOnTheCanvas)
{
    struct Part {
        std::string name;
        Rect rect;
    };
    std::vector<Part> parts;
    // Turns a node into a rectangle around its world position: a node at (100, 50) of size 40 by
    // 20 covers x 80 to 120 and y 40 to 60. This takes the position as the node's middle and
    // leaves scale out.
    auto add = [&](Node& node, Vec2 grow = {}) {
        Vec3 p = node.worldPosition();
        Vec2 s = node.size() + grow;
        parts.push_back({ node.name(), { p.x - s.x / 2, p.y - s.y / 2, s.x, s.y } });
    };
    for (const auto& seat : refs.playerSit) {
        add(*seat.panel);
        // Wager boxes are hidden at rest but measured all the same, since they need their space
        // once a bet is placed.
        add(*seat.wagerBox);
    }
    add(*refs.playerCardsParent);
    add(*refs.bankerCardsParent);
    add(*refs.TimerPanel);
    add(refs.deck->node());
    add(*refs.betCoinGroup);
    for (Button* button : { refs.clearButton.get(), refs.reBetPlayerButton.get(), refs.reBetBankerButton.get(), refs.betPassrButton.get() })
        add(button->node());
    add(*table.findChild("Info"));

    // The canvas is centred on the origin, so x runs from -1170 to 1170 and y from -540 to 540.
    const Rect canvas { -1170, -540, 2340, 1080 };
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const Rect& r = parts[a].rect;
        EXPECT_TRUE(r.x >= canvas.x && r.y >= canvas.y && r.xMax() <= canvas.xMax() && r.yMax() <= canvas.yMax()) << parts[a].name;
        // Starting at a + 1 compares each pair once and never a part with itself.
        for (std::size_t b = a + 1; b < parts.size(); ++b) {
            const Rect& o = parts[b].rect;
            // Two rectangles are apart if one ends before the other starts on either axis. With
            // <=, parts that merely touch, one ending at 100 and the next starting there, are
            // allowed.
            bool apart = r.xMax() <= o.x || o.xMax() <= r.x || r.yMax() <= o.y || o.yMax() <= r.y;
            EXPECT_TRUE(apart) << parts[a].name << " overlaps " << parts[b].name;
        }
        // No corner or edge middle of a part lies on a bet area.
        for (float fx : { 0.0f, 0.5f, 1.0f })
            for (float fy : { 0.0f, 0.5f, 1.0f }) {
                // The factors give a grid of nine points, which includes the part's centre.
                Vec2 point { r.x + r.width * fx, r.y + r.height * fy };
                for (auto& area : refs.betOnObjects)
                    EXPECT_FALSE(area->getComponent<Collider2D>()->overlapPoint(point)) << parts[a].name << " on " << area->name();
            }
    }
}

namespace {

// Every ivory pixel also counts as light, since its channels add up to at least 201 + 191 + 161 =
// 553, above the 480 that isLight asks for.
bool isIvory(Picture::Pixel p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }
// The margin of 15 over red keeps near-greys out: (20, 60, 40) is felt, (50, 60, 40) is not.
bool isFelt(Picture::Pixel p) { return p[1] > p[0] + 15 && p[1] > p[2]; }
bool isDark(Picture::Pixel p) { return p[0] + p[1] + p[2] < 150; }
bool isLight(Picture::Pixel p) { return p[0] + p[1] + p[2] > 480; }

// Samples every second unit in both directions, so a count stands for about four times as many
// square units. A 100 by 40 area gives 50 * 20 = 1000 samples. An empty area gives 0.
template<typename Test>
int countIn(const OffscreenTarget& target, Rect area, Test test)
{
    int n = 0;
    for (float y = area.y; y < area.yMax(); y += 2)
        for (float x = area.x; x < area.xMax(); x += 2)
            n += test(target.pixelAt({ x, y })) ? 1 : 0;
    return n;
}

// World units and the target's sampling coordinates are the same here, so the rectangle can go
// straight to countIn.
Rect around(Node& node)
{
    Vec3 p = node.worldPosition();
    Vec2 s = node.size();
    return { p.x - s.x / 2, p.y - s.y / 2, s.x, s.y };
}

// What the table's code would have shown by the middle of a round: bets on three areas with
// stacks, two cards face up in each hand, three seated players, a chip chosen, the timer running.
void dress(TableLayoutRefs& refs)
{
    auto& resources = Resources::instance();
    refs.roundText->setText("27");
    refs.minMaxText->setText("1K / 100K");
    refs.TimerPanel->setActive(true);
    refs.timerText->setText("12");
    for (std::size_t area : { 1u, 2u, 3u }) {
        // Child 3 is the amount box, hidden at rest, with its text as child 0.
        Node* box = refs.betOnObjects[area]->child(3);
        box->setActive(true);
        box->child(0)->getComponent<Text>()->setText(area == 2 ? "500" : "500/2,500");
    }
    // Shows a seat's stack on an area. Big is switched on with the sprite it already has, while
    // Small is given its sprite first and then shown, when both are wanted.
    auto stack = [&](std::size_t area, int seat, bool both) {
        Node* holder = refs.betOnObjects[area]->findChild("MyCoin" + std::to_string(seat));
        holder->child(0)->setActive(true);
        if (both) {
            holder->child(1)->getComponent<Image>()->setSprite(resources.sprite(ChipArt::StackSmall), std::string(ChipArt::StackSmall));
            holder->child(1)->setActive(true);
        }
    };
    stack(1, 0, true);
    stack(1, 3, false);
    stack(3, 5, true);
    stack(2, 0, false);
    stack(0, 6, true);

    // Puts a face on a slot, passing the path along with the sprite as the image's sprite name.
    auto face = [&](Node& slot, std::string_view code) {
        slot.setActive(true);
        slot.getComponent<Image>()->setSprite(resources.sprite(CardArt::pathFor(code)), CardArt::pathFor(code));
    };
    for (auto [panel, first, second] : { std::tuple { refs.playerCardsContainer.get(), "KH", "7S" },
             std::tuple { refs.bankerCardsContainer.get(), "4D", "AC" } }) {
        // The cards would stay invisible with only their slots active, because the player's
        // container starts hidden.
        panel->setActive(true);
        auto parts = layout::cardPanelRefs(*panel);
        face(*parts.Cards[0], first);
        face(*parts.Cards[1], second);
    }
    // The Banker's second card as its reveal leaves it: the piece and the cover gone.
    Node* bankerSecond = layout::cardPanelRefs(*refs.bankerCardsContainer).Cards[1].get();
    bankerSecond->child(0)->setActive(false);
    bankerSecond->child(1)->setActive(false);
    refs.pCardCount->setText("7");
    refs.bCardCount->setText("5");

    const char* names[] = { "You", "Lucky Mei", "Highroller88" };
    const char* chips[] = { "1500000", "84200", "12000" };
    for (std::size_t k = 0; k < 3; ++k) {
        // Takes seats 0, 2 and 4, leaving gaps between them, so that seated and vacant places
        // appear in the same picture.
        auto& seat = refs.playerSit[k * 2];
        seat.playerName->setText(names[k]);
        seat.chips->setText(chips[k]);
        seat.wagerBox->setActive(true);
        seat.wagerAmount->setText(k == 0 ? "3,000" : "500");
        Node* marks = seat.BetTypeImage[0]->node().parent();
        marks->setActive(true);
        // Only marks 1 and 2 are coloured; the others keep the look they were built with.
        seat.BetTypeImage[1]->setColor(Color::rgba8(109, 164, 255));
        seat.BetTypeImage[2]->setColor({ 0, 1, 0, 1 });
    }
    // Seat 4 is the last of the three dressed above, so the win box joins a seat that already has
    // a name and a wager.
    auto& winner = refs.playerSit[4];
    winner.winBox->setActive(true);
    winner.winBox->setLocalScale({ 1.5f, 1.5f, 1.5f });
    winner.winAmount->setText("+1000");
    winner.WinParticalAnim->setActive(true);

    refs.betCoinButtons[1].toggle->setIsOn(true);
    refs.betCoinButtons[1].label->setColor(Color::white());
}

} // namespace

TEST_F(TableFixture, TheTableDrawsEmptyDressedAndWithResults)
{
    OffscreenTarget target { 2340, 1080 };
    ASSERT_TRUE(target.ok()) << target.error();
    // One frame is advanced before each render, after all changes to the nodes have been made.
    scene.advance(1.0 / 60.0);
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputPath("table-empty.png")));

    // Felt between the hands; each area's title in black on its light cloth.
    EXPECT_TRUE(isFelt(target.pixelAt({ 0, -250 })));
    for (auto& area : refs.betOnObjects) {
        SCOPED_TRACE(area->name());
        // Child 4 is the area's title. Dark and light pixels are both required in it, so neither a
        // missing text nor a missing cloth can pass.
        Rect title = around(*area->child(4));
        EXPECT_GT(countIn(target, title, isDark), 40) << "the letters";
        EXPECT_GT(countIn(target, title, isLight), 40) << "the cloth behind them";
    }
    const Rect playerPanel = around(*refs.playerCardsParent);
    // A baseline from the empty table: whatever already looks ivory here must not count as card
    // faces later.
    const int ivoryWhenHidden = countIn(target, playerPanel, isIvory);

    dress(refs);
    scene.advance(1.0 / 60.0);
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputPath("table-dressed.png")));

    // 2000 more samples stand for about 8000 square units of new ivory.
    EXPECT_GT(countIn(target, playerPanel, isIvory), ivoryWhenHidden + 2000) << "two card faces";
    EXPECT_GT(countIn(target, around(*refs.betOnObjects[1]->child(3)), isIvory), 30) << "the amount";
    EXPECT_GT(countIn(target, around(refs.playerSit[0].playerName->node()), isIvory), 20) << "the user's name";
    EXPECT_GT(countIn(target, around(refs.timerText->node()), isIvory), 40) << "seconds left";

    // The results on top: the Player wins with a natural, the Banker made a pair.
    auto player = layout::cardPanelRefs(*refs.playerCardsContainer);
    player.WinImage->setActive(true);
    // The ribbon is built at scale zero, so making it active alone would draw nothing.
    player.WinImage->setLocalScale({ 1, 1, 1 });
    player.NaturalHighLight->setActive(true);
    auto banker = layout::cardPanelRefs(*refs.bankerCardsContainer);
    banker.PairAnim->setActive(true);
    // The pair animation and its second child are both inactive at rest, and both have to be
    // switched on.
    banker.PairAnim->child(1)->setActive(true);
    banker.PairAnim->child(1)->setLocalScale({ 1, 1, 1 });
    Node& winningArea = *refs.betOnObjects[1];
    winningArea.child(1)->setActive(true);
    winningArea.child(2)->setActive(true);
    const Rect edge = around(*winningArea.child(4)); // the title, under the steady highlight
    // Has to be counted before the next render, while the target still holds the dressed table.
    const int lightBefore = countIn(target, edge, isLight);
    scene.advance(1.0 / 60.0);
    target.render(scene.root());
    EXPECT_TRUE(target.savePng(outputPath("table-results.png")));
    EXPECT_GT(countIn(target, around(*player.WinImage), isIvory), 10) << "the win ribbon in light gold";
    // Asks only for a difference, as a highlight over the title may raise or lower the number of
    // light pixels.
    EXPECT_NE(countIn(target, edge, isLight), lightBefore) << "the highlight over the winning area";
}
