/*
 * Checks the emoji list with its pictures, the picker that sends an emoji, and the emoji that pops
 * over a seat. EmojiArt::list() supplies the names that the picker's buttons and emojiAnim() go
 * by. A press raises an EMOJI_SEND request, which the scene records; showing is tested apart from
 * it, by calling emojiAnim() with a server position and a name. Popped nodes hang beside the seat
 * panel under the same parent, where the tests find them by node name while they advance time with
 * run().
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/layout/EmojiArt.h"
#include "client/table/EmojiView.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace punto::testing {
namespace {

// The popping emoji under a panel's parent, in order.
std::vector<engine::Node*> poppingOver(const PlayerView& panel)
{
    std::vector<engine::Node*> found;
    // A node marked for destruction can still be among the children, so it is left out; otherwise
    // an emoji that has ended would be counted.
    for (auto& child : panel.node().parent()->children())
        if (child->name() == layout::poppingEmoji()->name() && !child->isDestroying())
            found.push_back(child.get());
    return found;
}

TEST(EmojiArtTest, EveryEmojiOfTheSharedListIsAColourPicture)
{
    std::string error;
    auto entries = EmojiArt::readList(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets/emoji/emoji.json", &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.size(), EmojiArt::list().size());
    auto& resources = engine::Resources::instance();
    EmojiArt::registerWith(resources);
    for (const auto& entry : entries) {
        auto picture = resources.picture(EmojiArt::pathFor(entry.name));
        ASSERT_NE(picture, nullptr) << entry.name;
        EXPECT_EQ(picture->width(), picture->height()) << entry.name;
        EXPECT_GE(picture->width(), 100) << entry.name;
        // A colour glyph, not the single-colour disc that stands in for a missing one.
        std::set<std::array<std::uint8_t, 3>> colours;
        // Every fourth pixel in both directions is enough to count colours. Pixels that are not
        // fully opaque are skipped, because blended edges would add shades to a one-colour disc.
        for (int y = 0; y < picture->height(); y += 4)
            for (int x = 0; x < picture->width(); x += 4)
                if (auto p = picture->pixel(x, y); p[3] == 255)
                    colours.insert({ p[0], p[1], p[2] });
        EXPECT_GT(colours.size(), 8u) << entry.name;
    }
}

TEST(EmojiArtTest, ABrokenListIsRefusedWhole)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("punto-emoji-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // One bad entry must empty the whole result: the second file has a valid Smile before the
    // entry without a name. 110000 is hexadecimal and one past the last code point, 10FFFF.
    const std::vector<std::pair<std::string, std::string>> files {
        { "no list", R"({"about": "x"})" },
        { "no name", R"({"emoji": [{"name": "Smile", "codepoint": "1F600"}, {"codepoint": "1F601"}]})" },
        { "bad code point", R"({"emoji": [{"name": "Smile", "codepoint": "smile"}]})" },
        { "beyond Unicode", R"({"emoji": [{"name": "Smile", "codepoint": "110000"}]})" },
        { "not JSON", R"({"emoji": [)" },
    };
    for (const auto& [what, body] : files) {
        auto file = dir / "emoji.json";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before readList() opens the file.
        std::ofstream(file) << body;
        std::string error;
        EXPECT_TRUE(EmojiArt::readList(file, &error).empty()) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::filesystem::remove_all(dir);
}

TEST(EmojiViewTest, APressSendsTheEmojiFromTheOwnSeatAndKeepsThePickerOpen)
{
    SocialTableScene t;
    t.table->seats().mySitPosAtServer = 4;
    t.social->openEmojiPanel();
    t.frame();
    std::vector<engine::Button*> buttons;
    // Buttons whose picture is no emoji are passed over. The rest are taken to be in list order,
    // which the presses of 2 and then 0 confirm.
    for (auto* button : t.social->emojiPanel->getComponentsInChildren<engine::Button>())
        if (auto* face = button->node().getComponent<engine::Image>(); face && EmojiArt::has(face->spriteName()))
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), EmojiArt::list().size());
    buttons[2]->onClick();
    buttons[0]->onClick();

    auto sent = t.requestsWith(GameEvent::EMOJI_SEND);
    ASSERT_EQ(sent.size(), 2u);
    const auto& entries = EmojiArt::list();
    EXPECT_EQ(sent[0].body["FromUserPos"], 4);
    EXPECT_EQ(sent[0].body["Emoji"], entries[2].name);
    EXPECT_TRUE(sent[0].body["ToUserId"].is_null());
    EXPECT_EQ(sent[1].body["Emoji"], entries[0].name);
    EXPECT_TRUE(t.social->emojiPanel->activeSelf());
    EXPECT_EQ(t.social->emojiView->selectedSpriteName->text(), entries[0].name);

    // Shown again, the picker has forgotten its last pick.
    t.social->closeEmojiPanel();
    t.social->openEmojiPanel();
    EXPECT_EQ(t.social->emojiView->selectedSpriteName->text(), "");
}

TEST(EmojiViewTest, PopsOverTheSendersSeatAndPulsesForFourSeconds)
{
    SocialTableScene t;
    // The scene's seatPanelOf gives null for a position without a player, so the seat has to be
    // filled before emojiAnim() can find a panel.
    t.seat(3, "kim-7", "Kim", 7);
    PlayerView& panel = *t.panels[3];
    t.social->emojiAnim(3, std::string("Fire"));
    auto popping = poppingOver(panel);
    ASSERT_EQ(popping.size(), 1u);
    engine::Node& emoji = *popping[0];
    EXPECT_TRUE(emoji.activeSelf());
    EXPECT_EQ(emoji.worldPosition().x, panel.node().worldPosition().x);
    EXPECT_EQ(emoji.worldPosition().y, panel.node().worldPosition().y);
    EXPECT_EQ(emoji.getComponent<engine::Image>()->spriteName(), "Fire");

    // 1 -> 1.5 -> 1 -> 1.5 -> 1, a second each.
    const std::vector<std::pair<double, float>> steps { { 1.0, 1.5f }, { 1.0, 1.0f }, { 1.0, 1.5f }, { 0.99, 1.0f } };
    // The last step stops at 3.99 s, while the emoji still exists; the 0.05 s after the loop takes
    // it past its end at 4 s.
    for (auto [seconds, scale] : steps) {
        t.run(seconds);
        EXPECT_NEAR(emoji.localScale().x, scale, 0.02f) << "at the end of a pulse";
        EXPECT_EQ(emoji.localScale().x, emoji.localScale().y);
    }
    EXPECT_EQ(poppingOver(panel).size(), 1u);
    t.run(0.05);
    t.frame();
    EXPECT_TRUE(poppingOver(panel).empty()) << "gone after 4 s";
}

TEST(EmojiViewTest, TwoQuickEmojiFromOneSeatOverlap)
{
    SocialTableScene t;
    t.seat(1, "kim-7", "Kim", 7);
    t.social->emojiAnim(1, std::string("Smile"));
    t.run(0.3);
    t.social->emojiAnim(1, std::string("Laugh"));
    auto popping = poppingOver(*t.panels[1]);
    ASSERT_EQ(popping.size(), 2u);
    EXPECT_EQ(popping[0]->worldPosition().x, popping[1]->worldPosition().x);
    EXPECT_GT(popping[0]->localScale().x, popping[1]->localScale().x) << "the first is already growing";
    // The first emoji is then at 0.3 + 3.8 = 4.1 s and the second at 3.8 s, on either side of the
    // 4 s limit.
    t.run(3.8);
    t.frame();
    EXPECT_EQ(poppingOver(*t.panels[1]).size(), 1u) << "the first has ended, the second has not";
}

TEST(EmojiViewTest, NoPanelOrAnUnknownNameShowsNothing)
{
    SocialTableScene t;
    t.seat(2, "kim-7", "Kim", 7);
    // Position 5 has a panel but no player, and 9 and -1 lie outside the seven panels. Position 2
    // is taken, so there the name alone must stop the emoji.
    const std::vector<std::pair<std::int32_t, NullableText>> cases {
        { 5, std::string("Smile") }, // an empty seat
        { 9, std::string("Smile") }, // no such seat
        { -1, std::string("Smile") },
        { 2, std::string("Unicorn") }, // not in the list
        { 2, std::string("../Cards/back") },
        { 2, std::string("") },
        { 2, std::nullopt },
    };
    for (const auto& [pos, name] : cases) {
        t.social->emojiAnim(pos, name);
        for (auto* panel : t.panels)
            EXPECT_TRUE(poppingOver(*panel).empty()) << pos << " " << name.value_or("(none)");
    }
}

} // namespace
} // namespace punto::testing
