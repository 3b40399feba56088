/*
 * Checks a store of text values kept as JSON in settings.json. The cases change keys or place
 * files in a temporary folder, and many open a second Settings on it to see what really reached
 * the disk. setString and deleteKey save by themselves, so no call to save is needed after them.
 * When a save fails the value stays in memory and lastSaveFailed reports it until a later save
 * succeeds. The last cases cover how the folder is chosen and the store shared by the process.
 */
#include "engine/platform/Settings.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Reads in binary so that bytes come back unchanged. An empty file gives an empty text.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a Settings opens it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    // The order of a directory iterator is unspecified, so comparing lists needs the sort.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Settings, AbsentKeyGivesTheDefault)
{
    test::TempFolder dir;
    Settings settings(dir.path());
    EXPECT_FALSE(settings.hasKey("SOUND_KEY"));
    EXPECT_EQ(settings.getString("SOUND_KEY", "Y"), "Y");
    EXPECT_EQ(settings.getString("SOUND_KEY"), "");
    // Reading never creates the file.
    EXPECT_FALSE(std::filesystem::exists(settings.filePath()));
}

TEST(Settings, WriteIsReadAtOnceAndSurvivesARestart)
{
    test::TempFolder dir;
    {
        Settings settings(dir.path());
        settings.setString("USERI_ID", "u-42");
        settings.setString("ROOM_NAME", "");
        settings.setString("NickName", "바카라 왕");
        EXPECT_EQ(settings.getString("USERI_ID"), "u-42");
        EXPECT_TRUE(settings.hasKey("ROOM_NAME"));
    }
    // The first store is gone by now, so these values can come only from the file.
    Settings reopened(dir.path());
    EXPECT_EQ(reopened.getString("USERI_ID"), "u-42");
    // An empty text is a stored value, distinct from an absent one.
    EXPECT_TRUE(reopened.hasKey("ROOM_NAME"));
    EXPECT_EQ(reopened.getString("ROOM_NAME", "fallback"), "");
    EXPECT_EQ(reopened.getString("NickName"), "바카라 왕");
}

TEST(Settings, DeletedKeyStaysDeletedAfterARestart)
{
    test::TempFolder dir;
    {
        Settings settings(dir.path());
        settings.setString("a", "1");
        settings.setString("b", "2");
        // The deletion must reach the file too, or the key would return when the folder is opened
        // again.
        settings.deleteKey("a");
        EXPECT_FALSE(settings.hasKey("a"));
    }
    Settings reopened(dir.path());
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_EQ(reopened.getString("b"), "2");
}

TEST(Settings, SaveLeavesOnlyTheSettingsFile)
{
    test::TempFolder dir;
    Settings settings(dir.path());
    for (int i = 0; i < 5; ++i)
        settings.setString("k" + std::to_string(i), std::to_string(i));
    // Five writes mean five saves, and none may leave a temporary file behind.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path> { settings.filePath() });
    auto parsed = nlohmann::json::parse(readFile(settings.filePath()));
    EXPECT_EQ(parsed.at("k4"), "4");
}

TEST(Settings, LeftoverOfAnInterruptedSaveIsRemovedAndTheOldValueKept)
{
    test::TempFolder dir;
    writeFile(dir / "settings.json", R"({"SOUND_KEY":"N"})");
    // What a crash between writing the new file and renaming it leaves behind.
    writeFile(dir / "settings.json.tmp-Ab12Cd", R"({"SOUND_KEY":"Y", "trunc)");

    Settings settings(dir.path());
    // The stored "N" differs from both the default and the unfinished file's "Y", so it proves
    // that the old file was read.
    EXPECT_EQ(settings.getString("SOUND_KEY", "Y"), "N");
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp-Ab12Cd"));
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. The content is a C string and ends at its first zero byte.
struct CorruptCase {
    const char* name;
    const char* content;
};

class CorruptSettings : public ::testing::TestWithParam<CorruptCase> { };

TEST_P(CorruptSettings, FileIsKeptAsideAndDefaultsUsed)
{
    test::TempFolder dir;
    writeFile(dir / "settings.json", GetParam().content);

    Settings settings(dir.path());
    EXPECT_FALSE(settings.hasKey("SOUND_KEY"));
    EXPECT_EQ(settings.getString("SOUND_KEY", "Y"), "Y");

    auto files = filesIn(dir.path());
    // Exactly one file means the bad one was renamed and not copied. The check is fatal because
    // files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("settings.json.corrupt-")) << files[0];
    EXPECT_EQ(readFile(files[0]), GetParam().content);

    // The store works normally afterwards and writes a good file.
    settings.setString("SOUND_KEY", "N");
    EXPECT_EQ(Settings(dir.path()).getString("SOUND_KEY"), "N");
    // The new settings.json stands beside the file set aside, which a later save does not delete.
    EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

// "Array" and "Text" are valid JSON but no object, so they count as corrupt too, as does an empty
// file, unlike an absent one. The split in "\x7f" "ELF" ends the hex escape, which would otherwise
// take in the E as a digit.
INSTANTIATE_TEST_SUITE_P(Settings, CorruptSettings,
    ::testing::Values(CorruptCase { "Truncated", R"({"SOUND_KEY":"N","USERI)" },
        CorruptCase { "Empty", "" },
        CorruptCase { "Binary", "\x7f" "ELF\x01\x02\x00\x00" },
        CorruptCase { "Array", R"(["SOUND_KEY","N"])" },
        CorruptCase { "Text", R"("SOUND_KEY")" }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Settings, EntriesThatAreNotTextsAreSkippedAndTheRestKept)
{
    test::TempFolder dir;
    // An entry of another type is treated as absent and not turned into text; it does not make the
    // file corrupt.
    writeFile(dir / "settings.json", R"({"SOUND_KEY":"N","VIBRATE_KEY":false,"count":3,"nested":{"a":"b"}})");
    Settings settings(dir.path());
    EXPECT_EQ(settings.getString("SOUND_KEY"), "N");
    EXPECT_FALSE(settings.hasKey("VIBRATE_KEY"));
    EXPECT_FALSE(settings.hasKey("count"));
    EXPECT_FALSE(settings.hasKey("nested"));
}

TEST(Settings, FailedWriteKeepsTheValueInMemory)
{
    test::TempFolder dir;
    // A regular file where the data folder should be: no folder can be made there, whoever
    // runs the test (root ignores permission bits, so a read-only folder would not do).
    writeFile(dir / "blocker", "x");
    // Opening the store in an impossible place must not fail; the trouble shows only when
    // something is saved.
    Settings settings(dir / "blocker" / "punto");

    settings.setString("USERI_ID", "u-7");
    EXPECT_TRUE(settings.lastSaveFailed());
    EXPECT_EQ(settings.getString("USERI_ID"), "u-7");
    EXPECT_FALSE(settings.save());
}

TEST(Settings, FailedRenameLeavesNoTemporaryFile)
{
    test::TempFolder dir;
    // A folder in the settings file's place: the new file can be written but not renamed.
    std::filesystem::create_directory(dir / "settings.json");
    Settings settings(dir.path());
    settings.setString("ROOM_NAME", "room-1");
    EXPECT_TRUE(settings.lastSaveFailed());
    EXPECT_EQ(settings.getString("ROOM_NAME"), "room-1");
    // The folder still has its name, so it was not set aside as a corrupt file, and the temporary
    // file written next to it is gone.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path> { dir / "settings.json" });

    // Once the obstacle is gone the next save succeeds and clears the failure.
    std::filesystem::remove(dir / "settings.json");
    // Nothing is set again here: save writes the value that stayed in memory after the failure.
    EXPECT_TRUE(settings.save());
    EXPECT_FALSE(settings.lastSaveFailed());
    EXPECT_EQ(Settings(dir.path()).getString("ROOM_NAME"), "room-1");
}

TEST(Settings, DataFolderComesFromTheEnvironment)
{
    test::TempFolder dir;
    const char* old = std::getenv("PUNTO_DATA_DIR");
    // Copied before setenv, which may invalidate the text that getenv pointed to. Afterwards old
    // is tested only for null, to tell a variable that was unset from one that was empty.
    std::string saved = old ? old : "";
    ::setenv("PUNTO_DATA_DIR", dir.path().c_str(), 1);
    Settings settings;
    EXPECT_EQ(settings.filePath(), dir / "settings.json");
    if (old)
        ::setenv("PUNTO_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("PUNTO_DATA_DIR");
}

TEST(Settings, ConfigureChoosesTheProcessWideStore)
{
    test::TempFolder dir;
    // Returns the same object that instance gives from then on, so code that calls instance writes
    // to this folder.
    Settings& settings = Settings::configure(dir.path());
    EXPECT_EQ(&settings, &Settings::instance());
    Settings::instance().setString("autoStatical", "N");
    EXPECT_EQ(Settings(dir.path()).getString("autoStatical"), "N");
}

} // namespace
} // namespace engine
