// The emoji list the table accepts is the one the clients draw.
#include "server/table/EmojiList.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The process id keeps test runs at the same time apart. The unnamed stream closes at the end of
// its statement, so the text is on disk before the path is returned.
std::filesystem::path scratch(const std::string& name, const std::string& text)
{
    auto path = std::filesystem::temp_directory_path() / ("punto-emoji-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(EmojiList, readsTheGamesListOfNames)
{
    // Built from the source directory, so the test does not depend on where it is run.
    auto names = punto::table::loadEmojiNames(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets/emoji/emoji.json");
    ASSERT_TRUE(names) << names.error();
    EXPECT_GE(names.value().size(), 10u);
    EXPECT_EQ(names.value().count("Smile"), 1u);
}

TEST(EmojiList, aBrokenFileIsAnErrorThatSaysWhy)
{
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {Case{"{", "malformed"}, Case{"{\"emoji\": 3}", "no \"emoji\" list"},
                          Case{"{\"emoji\": [{\"codepoint\": \"1F600\"}]}", "without a name"},
                          Case{"[1, 2]", "no \"emoji\" list"}}) {
        auto file = scratch("broken.json", c.text);
        auto names = punto::table::loadEmojiNames(file);
        // Removed before the checks, because a failing ASSERT leaves the test at once and the file
        // would stay behind.
        std::filesystem::remove(file);
        ASSERT_FALSE(names) << c.text;
        EXPECT_NE(names.error().find(c.says), std::string::npos) << names.error();
    }
    // A file that cannot be opened is also returned as an error, not thrown.
    EXPECT_FALSE(punto::table::loadEmojiNames("/nonexistent/emoji.json"));
}
