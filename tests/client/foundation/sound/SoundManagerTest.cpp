/*
 * Runs the sound manager and the table's settings holder together and reads the outcome from the
 * silent backend, which records each clip started. The flags come from the stored keys when a
 * table appears, are changed and stored by the table's switches, and are consulted when an effect
 * is asked for. The last table's values outlive it in static state, so the order of entering,
 * leaving and writing the store decides which value wins. Time moves only when a test advances the
 * scene or the backend.
 */
#include "client/foundation/sound/SoundManager.h"

#include "client/foundation/sound/TableSetting.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SilentAudioBackend.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace punto {
namespace {

// A scene with the sound manager on the silent backend, and the stored settings in a fresh
// folder; tables are made and removed as the screens would.
class SoundTest : public ::testing::Test {
protected:
    // Settings are pointed at the new folder before anything reads a key. The last table's flags
    // are static and would leak from one test into the next, so they are forgotten here.
    void SetUp() override
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("punto-sound-test-" + std::to_string(rd()) + std::to_string(rd()));
        settings = &engine::Settings::configure(folder);
        TableSetting::forgetLastValues();
        sound = &scene.root().createChild("SoundManager").addComponent<SoundManager>(audio);
    }

    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The table screen with its settings holder, after its first frame.
    TableSetting& enterTable()
    {
        table = &scene.root().createChild("TableView");
        auto& setting = table->addComponent<TableSetting>();
        // One frame lets the new component start, so callers get a holder that has already read
        // the store.
        scene.advance(1.0 / 60);
        return setting;
    }

    void leaveTable()
    {
        table->destroy();
        // The frame after destroy lets the removal finish before a test looks at the instance; the
        // pointer is then cleared because its node is gone.
        scene.advance(1.0 / 60);
        table = nullptr;
    }

    // Covers the effects that obey the table's flag. The lobby's badge sound is left out because
    // it plays the NumberShowing clip as well and would make its count 2.
    void playEveryEffect()
    {
        sound->CardDistributeSound();
        sound->CardFlipSound();
        sound->NumberShowingSound();
        sound->ShowCardWithAnimSound();
        sound->BettingChipSound();
        sound->PairWinningSound();
        sound->WinningCoinSound();
        sound->TimerStartSound();
        sound->WinnerHighlightSound();
        sound->PlayerWinSound();
        sound->BankerWinSound();
        sound->PlayerChipsSound();
        sound->TieWinSound();
    }

    std::filesystem::path folder;
    engine::Settings* settings = nullptr;
    // Members are destroyed in reverse order, so the scene and the manager in it go before this
    // handle to the backend, and all of them after TearDown.
    std::shared_ptr<engine::SilentAudioBackend> audio = std::make_shared<engine::SilentAudioBackend>();
    engine::Scene scene;
    SoundManager* sound = nullptr;
    engine::Node* table = nullptr;
};

TEST_F(SoundTest, InstanceLivesWithTheManager)
{
    EXPECT_EQ(SoundManager::Instance(), sound);
    sound->node().destroy();
    scene.advance(1.0 / 60);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundTest, EveryEffectPlaysItsOwnClipWhenSoundIsOn)
{
    enterTable();
    playEveryEffect();
    const char* clips[] = { "CardDistribute", "CardFlip", "NumberShowing", "ShowCardWithAnim", "BettingChip",
        "PairWinning", "WinningCoin", "TimerStart", "WinnerHighLight", "PlayerWin", "BankerWin", "PlayerChips", "TieWin" };
    for (const char* clip : clips)
        EXPECT_EQ(audio->startCount(clip), 1u) << clip;
    // One start for each of the 13 names and 13 in total means no effect started a second clip on
    // the side.
    EXPECT_EQ(audio->starts().size(), 13u);
}

TEST_F(SoundTest, StoredSoundOffMeansNoMusicAndNoEffectsAtTheTable)
{
    settings->setString("SOUND_KEY", "N");
    enterTable();
    sound->BackgroundMusicSound(); // the table starts its music if sound is on
    playEveryEffect();
    EXPECT_TRUE(audio->starts().empty());
}

TEST_F(SoundTest, StoredSwitchCountsAsOnOnlyWhenItIsY)
{
    struct Case {
        const char* stored; // null: absent
        bool on;
    };
    const Case cases[] = { { nullptr, true }, { "Y", true }, { "N", false }, { "y", false }, { "yes", false },
        { "", false }, { "1", false } };
    for (const auto& c : cases) {
        if (c.stored)
            settings->setString("SOUND_KEY", c.stored);
        else
            settings->deleteKey("SOUND_KEY");
        // Starts are counted per case, so the history of the previous case has to go first.
        audio->clearHistory();
        auto& setting = enterTable();
        EXPECT_EQ(setting.isSound, c.on) << (c.stored ? c.stored : "(absent)");
        sound->CardFlipSound();
        EXPECT_EQ(audio->startCount("CardFlip"), c.on ? 1u : 0u) << (c.stored ? c.stored : "(absent)");
        // The table must be gone before the next round, so that the next holder reads the newly
        // stored value.
        leaveTable();
    }
}

TEST_F(SoundTest, SwitchingSoundOffStopsTheMusicAtOnceAndOnRestartsIt)
{
    auto& setting = enterTable();
    sound->BackgroundMusicSound();
    EXPECT_TRUE(sound->BackgroundMusic.isPlaying());
    audio->advance(3);

    setting.soundChange(false);
    EXPECT_FALSE(sound->BackgroundMusic.isPlaying());
    EXPECT_EQ(settings->getString("SOUND_KEY"), "N");
    sound->BettingChipSound();
    EXPECT_EQ(audio->startCount("BettingChip"), 0u);

    setting.soundChange(true);
    EXPECT_TRUE(sound->BackgroundMusic.isPlaying());
    EXPECT_EQ(settings->getString("SOUND_KEY"), "Y");
    // One start came from the call at the top, the other from switching sound back on; the switch
    // itself restarts the music.
    EXPECT_EQ(audio->startCount("BackgroundMusic"), 2u);
    // The music loops for as long as the table plays.
    audio->advance(600);
    EXPECT_TRUE(sound->BackgroundMusic.isPlaying());
    sound->stopBackgroundSound();
    EXPECT_FALSE(sound->BackgroundMusic.isPlaying());
}

TEST_F(SoundTest, MusicCallStopsTheMusicWhenSoundWasTurnedOffMeanwhile)
{
    auto& setting = enterTable();
    sound->BackgroundMusicSound();
    // Writing the field alone stops nothing; the next music call sees the flag and stops the
    // source, so the start count stays at 1.
    setting.isSound = false; // e.g. set without the switch
    sound->BackgroundMusicSound();
    EXPECT_FALSE(sound->BackgroundMusic.isPlaying());
    EXPECT_EQ(audio->startCount("BackgroundMusic"), 1u);
}

TEST_F(SoundTest, VibrationOffIsStoredAndNoLaterVibrationHappens)
{
    engine::Device device;
    auto& setting = enterTable();
    TableSetting::vibrateIfOn(&device);
    EXPECT_EQ(device.vibrationCount(), 1);

    setting.vibrateChange(false);
    EXPECT_EQ(settings->getString("VIBRATE_KEY"), "N");
    TableSetting::vibrateIfOn(&device);
    TableSetting::vibrateIfOn(&device);
    // The single vibration is the one from before the switch; the two later requests add nothing.
    EXPECT_EQ(device.vibrationCount(), 1);
}

TEST_F(SoundTest, TheTableSwitchesShowTheStoredStatesOnTheFirstFrame)
{
    settings->setString("VIBRATE_KEY", "N");
    table = &scene.root().createChild("TableView");
    auto& setting = table->addComponent<TableSetting>();
    std::vector<std::pair<std::string, bool>> shown;
    setting.soundToggle = [&](bool on) { shown.emplace_back("sound", on); };
    setting.vibrateToggle = [&](bool on) { shown.emplace_back("vibrate", on); };
    // Nothing is reported until the first frame, which leaves time to attach the toggles after the
    // component is added.
    EXPECT_TRUE(shown.empty());
    scene.advance(1.0 / 60);
    // The order is part of the check, sound before vibration. Sound shows as on because its key is
    // absent.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>> { { "sound", true }, { "vibrate", false } }));
    // Showing the states stored nothing and started no music.
    EXPECT_TRUE(audio->starts().empty());
    EXPECT_EQ(settings->getString("VIBRATE_KEY"), "N");
}

TEST_F(SoundTest, FlagsAreReadableBeforeTheTablesFirstFrame)
{
    settings->setString("SOUND_KEY", "N");
    table = &scene.root().createChild("TableView");
    // No frame is run on purpose: the flag has to be right as soon as the component exists.
    table->addComponent<TableSetting>();
    // Another part of the table asks during the same frame, before the setting's onStart.
    EXPECT_FALSE(TableSetting::isSoundOn());
    sound->CardFlipSound();
    EXPECT_EQ(audio->startCount("CardFlip"), 0u);
}

TEST_F(SoundTest, AfterTheTableIsGoneItsLastValuesStayUntilTheNextTable)
{
    auto& setting = enterTable();
    setting.soundChange(false);
    leaveTable();
    EXPECT_EQ(TableSetting::Instance(), nullptr);

    // The lobby's settings dialog turns sound back on in the store only.
    settings->setString("SOUND_KEY", "Y");
    sound->WinningCoinSound();
    // The store now says Y, but the departed table's last value, off, still decides until another
    // table reads the store.
    EXPECT_EQ(audio->startCount("WinningCoin"), 0u);
    EXPECT_FALSE(TableSetting::isSoundOn());

    enterTable();
    EXPECT_TRUE(TableSetting::isSoundOn());
    sound->WinningCoinSound();
    EXPECT_EQ(audio->startCount("WinningCoin"), 1u);
}

TEST_F(SoundTest, WithoutAnyTableTheStoredSwitchesCount)
{
    // With no table and the last values forgotten in SetUp, there is nothing to remember, so a
    // change in the store counts from the very next call.
    ASSERT_EQ(TableSetting::Instance(), nullptr);
    settings->setString("SOUND_KEY", "N");
    sound->PlayerWinSound();
    EXPECT_EQ(audio->startCount("PlayerWin"), 0u);
    settings->setString("SOUND_KEY", "Y");
    sound->PlayerWinSound();
    EXPECT_EQ(audio->startCount("PlayerWin"), 1u);

    engine::Device device;
    settings->setString("VIBRATE_KEY", "N");
    TableSetting::vibrateIfOn(&device);
    EXPECT_EQ(device.vibrationCount(), 0);
}

TEST_F(SoundTest, LobbyBadgeSoundIgnoresTheTableFlag)
{
    auto& setting = enterTable();
    setting.soundChange(false);
    sound->NumberShowingSound();
    sound->NumberShowingSoundLobby();
    // The one start belongs to the lobby call; had the table's call played too, there would be 2.
    EXPECT_EQ(audio->startCount("NumberShowing"), 1u);
}

TEST_F(SoundTest, AnEffectStartsFromItsBeginningWhenRepeated)
{
    enterTable();
    sound->WinningCoinSound();
    double length = sound->WinningCoin.clip()->lengthSeconds();
    // With a clip of length L, the second start comes at 0.9 L. At 1.8 L the first run would be
    // over, but the second is 0.9 L in and still playing; at 2.0 L it is 1.1 L in and has ended.
    audio->advance(length * 0.9);
    sound->WinningCoinSound();
    audio->advance(length * 0.9);
    EXPECT_TRUE(sound->WinningCoin.isPlaying());
    audio->advance(length * 0.2);
    EXPECT_FALSE(sound->WinningCoin.isPlaying());
}

TEST_F(SoundTest, ANewTableReplacesTheOldOneAsTheInstance)
{
    auto& first = enterTable();
    // The next enterTable overwrites the fixture's pointer, so the first node is kept here to be
    // destroyed later.
    engine::Node* firstTable = table;
    auto& second = enterTable();
    EXPECT_EQ(TableSetting::Instance(), &second);
    second.soundChange(false);
    firstTable->destroy(); // the old screen finishes after the new one opened
    scene.advance(1.0 / 60);
    // The late end of the first table must neither clear the instance nor put back its own flag,
    // which was on.
    EXPECT_EQ(TableSetting::Instance(), &second);
    EXPECT_FALSE(TableSetting::isSoundOn());
    (void)first;
}

} // namespace
} // namespace punto
