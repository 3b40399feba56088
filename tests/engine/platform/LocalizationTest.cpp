/*
 * Checks phrase lookup, language switching and the stored language choice of Localization, against
 * the shipped tables and against small ones written to temporary folders. The usual path is load
 * on a folder of JSON tables, setLanguage to pick one, then text to read phrases from it. The
 * LanguageChoice tests also attach a data folder with rememberChoiceIn, and several read it back
 * through a separate LanguageStore, so they see what reached the disk. Except for the process-wide
 * instance, Localization objects are local to their test, so no choice carries over between tests.
 */
#include "engine/platform/Localization.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

const std::filesystem::path ShippedTables = std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization";

// The phrase keys the game looks up.
const char* const GameKeys[] = { "PleaseWait", "RequestIsProcessing", "Disconnect", "NotResponded",
    "VersionUpdate", "Ok", "ExitConfirm", "WaitForNewRound?", "LeaveTable?", "NoMoreBets", "LevelIncrease",
    "ColloctBonus", "RookiLeague", "Professional", "Master", "GrandMaster", "DeleteConfirm", "LogoutConfirm",
    "Version", "Remove", "Receive", "Received", "UserNameVarify", "PasswordVarify", "NickNameVarify",
    "MobileVarify", "RePasswordVarify", "AmountEmpty", "AcHolderEmpty", "BankNameEmpty", "AccountNoEmpty",
    "AccountNoLength", "EnterMobileNo", "K", "0000", "Lac", "Crore" };

// One matching byte is enough: "확인" starts with 0xED and matches at once. UTF-8 continuation bytes
// stay within 0x80..0xBF, so they cannot match by accident.
bool hasHangul(const std::string& text)
{
    // Hangul syllables U+AC00..U+D7A3 start with the UTF-8 lead bytes 0xEA..0xED.
    for (unsigned char c : text)
        if (c >= 0xEA && c <= 0xED)
            return true;
    return false;
}

bool isAscii(const std::string& text)
{
    // Read as unsigned char because a signed char holds bytes from 0x80 up as negative numbers,
    // and the comparison would then let Korean text pass as ASCII. Empty text passes too, so
    // callers check for that separately.
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

TEST(Localization, ShippedTablesHaveEveryGamePhraseInBothLanguages)
{
    Localization l;
    // load returns how many tables it accepted, so a further shipped language changes this count
    // and the list below.
    ASSERT_EQ(l.load(ShippedTables), 2u);
    EXPECT_EQ(l.languages(), (std::vector<std::string> { "English", "Korean" }));
    for (const char* key : GameKeys) {
        ASSERT_TRUE(l.setLanguage("English"));
        // This must come before reading the text: text answers a missing phrase with its key, and
        // a key such as "Disconnect" would pass the non-empty and ASCII checks.
        ASSERT_TRUE(l.hasText(key)) << key;
        std::string english = l.text(key);
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_TRUE(isAscii(english)) << key << ": " << english;

        ASSERT_TRUE(l.setLanguage("Korean"));
        ASSERT_TRUE(l.hasText(key)) << key;
        EXPECT_TRUE(hasHangul(l.text(key))) << key << ": " << l.text(key);
    }
}

TEST(Localization, ChipUnitsReadAsAmounts)
{
    Localization l;
    l.load(ShippedTables);
    l.setLanguage("English");
    EXPECT_EQ("25" + l.text("K"), "25K");
    EXPECT_EQ("15 " + l.text("Lac"), "15 Lac");
    EXPECT_EQ("2" + l.text("Crore"), "2Crore");
    l.setLanguage("Korean");
    // The key stands for the four zeros it replaces: 5 followed by 0000 is 50000, which Korean
    // writes as 5만.
    EXPECT_EQ("5" + l.text("0000"), "5만");
    EXPECT_EQ("3000" + l.text("0000"), "3000만");
}

TEST(Localization, SwitchingLanguageRaisesTheEventOnlyOnAChange)
{
    Localization l;
    l.load(ShippedTables);
    int changes = 0;
    std::vector<std::string> seen;
    l.languageChanged.subscribe([&] {
        ++changes;
        seen.push_back(l.text("Ok"));
    });

    EXPECT_EQ(l.language(), "English");
    EXPECT_TRUE(l.setLanguage("Korean"));
    // Choosing the current language again succeeds but raises no event, while an unknown name
    // returns false and leaves the language as it was.
    EXPECT_TRUE(l.setLanguage("Korean"));
    EXPECT_FALSE(l.setLanguage("Klingon"));
    EXPECT_EQ(l.language(), "Korean");
    EXPECT_TRUE(l.setLanguage("English"));

    // Of the four calls only the first switch to Korean and the return to English count.
    EXPECT_EQ(changes, 2);
    // Subscribers already read the new language's texts.
    EXPECT_EQ(seen, (std::vector<std::string> { "확인", "OK" }));
}

TEST(Localization, MissingPhraseShowsItsKey)
{
    Localization l;
    l.load(ShippedTables);
    EXPECT_FALSE(l.hasText("NoSuchPhrase"));
    EXPECT_EQ(l.text("NoSuchPhrase"), "NoSuchPhrase");
    EXPECT_EQ(l.text("NoSuchPhrase"), "NoSuchPhrase");
}

TEST(Localization, BadTablesAreSkippedWithoutLosingTheGoodOnes)
{
    test::TempFolder dir;
    // A value that is not a string costs only its own phrase: "Count" is dropped and "Ok" stays.
    // The cut-off Korean table and the French one, an array instead of an object, are refused
    // whole, which leaves one table.
    std::ofstream(dir / "English.json") << R"({"Ok":"OK","Count":3})";
    std::ofstream(dir / "Korean.json") << R"({"Ok":"확인",)";
    std::ofstream(dir / "French.json") << R"(["Ok"])";
    std::ofstream(dir / "notes.txt") << "not a table";

    Localization l;
    EXPECT_EQ(l.load(dir.path()), 1u);
    EXPECT_EQ(l.languages(), std::vector<std::string> { "English" });
    EXPECT_EQ(l.text("Ok"), "OK");
    EXPECT_FALSE(l.hasText("Count"));
    EXPECT_FALSE(l.setLanguage("Korean"));
}

TEST(Localization, LoadKeepsTheCurrentLanguageOrFallsBackToEnglish)
{
    test::TempFolder dir;
    std::ofstream(dir / "English.json") << R"({"Ok":"OK"})";
    Localization l;
    l.load(ShippedTables);
    l.setLanguage("Korean");
    l.load(ShippedTables);
    EXPECT_EQ(l.language(), "Korean");

    // Subscribed only now, so the earlier switch to Korean is not counted.
    int changes = 0;
    l.languageChanged.subscribe([&] { ++changes; });
    // This folder has no Korean table, and load replaces the old set, so the current language
    // falls back to English and subscribers hear of it once.
    l.load(dir.path());
    EXPECT_EQ(l.language(), "English");
    EXPECT_EQ(changes, 1);
}

TEST(Localization, ProcessWideInstanceReadsTheAssetsFolder)
{
    // No load call is needed here: the instance must come with its tables. It outlives this test,
    // so the test only reads from it.
    Localization& l = Localization::instance();
    EXPECT_EQ(&l, &Localization::instance());
    EXPECT_TRUE(l.hasLanguage("English"));
    EXPECT_TRUE(l.hasLanguage("Korean"));
}

// The chosen language across runs: each "run" is a fresh Localization over the same data folder.
TEST(LanguageChoice, IsBackAfterARestartWhicheverComesFirstTheStoreOrTheTables)
{
    test::TempFolder data;
    {
        Localization first;
        first.load(ShippedTables);
        first.rememberChoiceIn(data.path());
        EXPECT_EQ(first.language(), "English");
        ASSERT_TRUE(first.setLanguage("Korean"));
    }
    for (bool storeFirst : { true, false }) {
        SCOPED_TRACE(storeFirst ? "store, then tables" : "tables, then store");
        Localization next;
        int changes = 0;
        next.languageChanged.subscribe([&] { ++changes; });
        if (storeFirst) {
            next.rememberChoiceIn(data.path());
            EXPECT_EQ(next.language(), "English"); // nothing loaded yet to switch to
            next.load(ShippedTables);
        } else {
            next.load(ShippedTables);
            next.rememberChoiceIn(data.path());
        }
        EXPECT_EQ(next.language(), "Korean");
        // The switch happens once, in whichever call comes second, since it takes both the stored
        // name and a table for it.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(next.storedChoice(), std::optional<std::string>("Korean"));
    }
}

TEST(LanguageChoice, LivesInItsOwnFileNotInTheAppSettings)
{
    test::TempFolder data;
    Localization l;
    l.load(ShippedTables);
    l.rememberChoiceIn(data.path());
    l.setLanguage("Korean");
    EXPECT_TRUE(std::filesystem::exists(data / std::string(LanguageStore::FileName)));
    EXPECT_FALSE(std::filesystem::exists(data / "settings.json"));
    // A second store on the same folder reads the file itself, not the state held by l.
    EXPECT_EQ(LanguageStore(data.path()).read(), std::optional<std::string>("Korean"));

    // Switching back is stored too, and a refused name stores nothing.
    l.setLanguage("English");
    EXPECT_FALSE(l.setLanguage("Klingon"));
    EXPECT_EQ(LanguageStore(data.path()).read(), std::optional<std::string>("English"));
}

TEST(LanguageChoice, WithoutAStoreNothingIsWritten)
{
    test::TempFolder data;
    Localization l;
    l.load(ShippedTables);
    l.setLanguage("Korean");
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST(LanguageChoice, AnUnreadableOrUnknownStoredChoiceStartsInEnglishAndIsRepairedByTheNextChoice)
{
    // These fail at different stages: some are not valid JSON, some have the wrong shape or lack
    // the expected key, and "Klingon" is well formed but names no loaded table.
    const char* const stored[] = { "", "Korean", R"({"language":3})", R"(["Korean"])", R"({"language":"Klingon"})",
        R"({"lang":"Korean"})" };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        test::TempFolder data;
        // The file must be in place before rememberChoiceIn, which applies the stored choice at
        // once when tables are loaded.
        std::ofstream(data / std::string(LanguageStore::FileName)) << text;
        Localization l;
        l.load(ShippedTables);
        l.rememberChoiceIn(data.path());
        EXPECT_EQ(l.language(), "English");
        ASSERT_TRUE(l.setLanguage("Korean"));
        EXPECT_EQ(LanguageStore(data.path()).read(), std::optional<std::string>("Korean"));
    }
}

TEST(LanguageChoice, AStoreThatCannotBeWrittenKeepsTheChoiceForThisRun)
{
    test::TempFolder data;
    // A plain file where the data folder should be: the store cannot create its file.
    std::ofstream(data / "blocked") << "x";
    Localization l;
    l.load(ShippedTables);
    l.rememberChoiceIn(data / "blocked");
    // The result tells that the language was switched to, not that the choice was saved.
    EXPECT_TRUE(l.setLanguage("Korean"));
    EXPECT_EQ(l.language(), "Korean");
    EXPECT_EQ(LanguageStore(data / "blocked").read(), std::nullopt);
}

} // namespace
} // namespace engine
