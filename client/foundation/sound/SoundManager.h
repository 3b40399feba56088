#pragma once

#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Component.h"

#include <memory>

namespace punto {

// Owns the game's audio players, one per sound, and plays them on request. The effects and the
// table's music play only while the live sound flag (TableSetting::isSoundOn) is on; every
// call site may test the flag first, but the test in here is the one that counts.
// Lives for the whole run.
class SoundManager : public engine::Component {
public:
    // Plays through `backend`; null means engine::AudioSystem::backend().
    explicit SoundManager(std::shared_ptr<engine::AudioBackend> backend = nullptr);
    ~SoundManager() override;

    // The sound manager of the run, or null before it is made and after it is destroyed.
    static SoundManager* Instance();

    void CardDistributeSound();
    void CardFlipSound();
    void NumberShowingSound();
    // The lobby's unread-mail badge: plays without looking at the table's flag, because no
    // table setting need exist in the lobby; its caller tests the stored switch instead.
    void NumberShowingSoundLobby();
    void ShowCardWithAnimSound();
    void BettingChipSound();
    void PairWinningSound();
    void WinningCoinSound();
    void TimerStartSound();
    void WinnerHighlightSound();
    void PlayerWinSound();
    void BankerWinSound();
    void PlayerChipsSound();
    void TieWinSound();
    // Starts the table's music from its beginning when sound is on; otherwise stops it.
    void BackgroundMusicSound();
    void stopBackgroundSound();

    void onDestroy() override;

    engine::AudioPlayer CardDistribute;
    engine::AudioPlayer CardFlip;
    engine::AudioPlayer NumberShowing;
    engine::AudioPlayer ShowCardWithAnim;
    engine::AudioPlayer BettingChip;
    engine::AudioPlayer PairWinning;
    engine::AudioPlayer WinningCoin;
    engine::AudioPlayer TimerStart;
    engine::AudioPlayer WinnerHighLight;
    engine::AudioPlayer PlayerWin;
    engine::AudioPlayer BankerWin;
    engine::AudioPlayer PlayerChips;
    engine::AudioPlayer TieWin;
    engine::AudioPlayer BackgroundMusic;

private:
    struct ResolvedBackend {
        std::shared_ptr<engine::AudioBackend> backend;
    };
    explicit SoundManager(ResolvedBackend resolved);
    void playEffect(engine::AudioPlayer& player);
};

} // namespace punto
