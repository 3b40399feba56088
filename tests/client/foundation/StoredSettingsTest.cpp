/*
 * Tests the settings kept between runs: the keys and defaults, the rule that turns a stored text
 * into a switch, and reading and writing through engine::Settings. The rule is first tested on
 * plain optionals; the fixture then exercises it against a settings folder on disk, made afresh
 * for each test. Switches are written as "Y" or "N".
 */
#include "client/foundation/StoredSettings.h"

#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace punto {
namespace {

TEST(StoredSettings, KeysAndDefaults)
{
    // The keys are compared as literal text because they address stored values; under another
    // spelling, a value already on disk would read as absent and fall back to its default.
    EXPECT_EQ(StoredSettings::UserId.key, "USERI_ID");
    EXPECT_EQ(StoredSettings::RoomName.key, "ROOM_NAME");
    EXPECT_EQ(StoredSettings::Sound.key, "SOUND_KEY");
    EXPECT_EQ(StoredSettings::Vibrate.key, "VIBRATE_KEY");
    EXPECT_EQ(StoredSettings::AutoStatical.key, "autoStatical");
    EXPECT_EQ(StoredSettings::UserId.defaultValue, "");
    EXPECT_EQ(StoredSettings::RoomName.defaultValue, "");
    for (const auto* setting : { &StoredSettings::Sound, &StoredSettings::Vibrate, &StoredSettings::AutoStatical })
        EXPECT_EQ(setting->defaultValue, "Y") << setting->key;
}

// The switch rule on stored values as they come back from the store.
TEST(StoredSettings, OnlyYIsOnAndAbsentMeansTheDefault)
{
    // Only the exact text "Y" is on. An absent value takes Sound's default "Y" and so gives true,
    // while an empty text is a stored value and gives false.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        { std::nullopt, true }, { "Y", true }, { "N", false }, { "", false }, { "y", false }, { "yes", false },
        { " Y", false },
    };
    for (const auto& [stored, on] : cases)
        EXPECT_EQ(StoredSettings::isSwitchOn(stored, StoredSettings::Sound), on) << stored.value_or("<absent>");
}

class StoredSettingsOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("punto_stored_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left, since the tests rely on keys being absent at
        // the start.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(StoredSettingsOnDisk, SoundSwitchAbsentNAndOtherText)
{
    engine::Settings settings(folder_);
    EXPECT_TRUE(StoredSettings::readSwitch(settings, StoredSettings::Sound));

    settings.setString("SOUND_KEY", "N");
    EXPECT_FALSE(StoredSettings::readSwitch(settings, StoredSettings::Sound));

    settings.setString("SOUND_KEY", "on");
    EXPECT_FALSE(StoredSettings::readSwitch(settings, StoredSettings::Sound));

    settings.setString("SOUND_KEY", "Y");
    EXPECT_TRUE(StoredSettings::readSwitch(settings, StoredSettings::Sound));
    // The other switches are separate keys.
    EXPECT_TRUE(StoredSettings::readSwitch(settings, StoredSettings::Vibrate));
}

TEST_F(StoredSettingsOnDisk, WrittenValuesSurviveARestart)
{
    {
        engine::Settings settings(folder_);
        StoredSettings::writeSwitch(settings, StoredSettings::Vibrate, false);
        StoredSettings::write(settings, StoredSettings::UserId, "42");
        EXPECT_EQ(StoredSettings::read(settings, StoredSettings::UserId), "42");
    }
    // The first Settings object is gone at the end of its block, so a new one on the same folder
    // has to find what was written.
    engine::Settings reopened(folder_);
    EXPECT_EQ(reopened.getString("VIBRATE_KEY"), "N");
    EXPECT_FALSE(StoredSettings::readSwitch(reopened, StoredSettings::Vibrate));
    EXPECT_EQ(StoredSettings::read(reopened, StoredSettings::UserId), "42");
    EXPECT_EQ(StoredSettings::read(reopened, StoredSettings::RoomName), "");
    EXPECT_TRUE(StoredSettings::readSwitch(reopened, StoredSettings::AutoStatical));
}

} // namespace
} // namespace punto
