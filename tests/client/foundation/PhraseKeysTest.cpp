#include "client/foundation/Languages.h"
#include "client/foundation/PhraseKeys.h"

#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

#include <set>

namespace punto {
namespace {

TEST(PhraseKeys, KeysAreListedOnce)
{
    std::set<std::string_view> keys(PhraseKeys::all.begin(), PhraseKeys::all.end());
    EXPECT_EQ(keys.size(), PhraseKeys::all.size());
    EXPECT_EQ(PhraseKeys::all.size(), 43u);
    EXPECT_TRUE(keys.count("WaitForNewRound?"));
    EXPECT_TRUE(keys.count("0000"));
}

// The shipped phrase tables must give every key the client looks up a text in both languages.
TEST(PhraseKeys, ShippedPhraseTablesHaveEveryKeyInBothLanguages)
{
    engine::Localization localization;
    ASSERT_GE(localization.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization"), 2u);
    for (std::string_view language : { Languages::English, Languages::Korean }) {
        ASSERT_TRUE(localization.setLanguage(language)) << language;
        for (std::string_view key : PhraseKeys::all) {
            EXPECT_TRUE(localization.hasText(key)) << language << ": " << key;
            EXPECT_FALSE(localization.text(key).empty()) << language << ": " << key;
        }
    }
}

TEST(PhraseKeys, LanguageNamesMatchTheLocalization)
{
    EXPECT_EQ(Languages::English, engine::Localization::English);
    EXPECT_EQ(Languages::Korean, engine::Localization::Korean);
}

} // namespace
} // namespace punto
