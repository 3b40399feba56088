/*
 * Holds the players for the game's sounds and gates playback on the table's live sound flag.
 * Construction resolves one audio backend, fetches every clip through SoundClips::get, sets
 * volumes and looping, and then publishes the object through a file-level pointer that Instance()
 * returns. Effect requests go through playEffect, which reads the flag at each call; the lobby's
 * badge sound skips that test. TableSetting::soundChange calls back into the music method here, so
 * flipping the switch starts or stops the loop at once.
 */
#include "client/foundation/sound/SoundManager.h"

#include "client/foundation/sound/SoundClips.h"
#include "client/foundation/sound/TableSetting.h"
#include "engine/platform/AudioSystem.h"

namespace punto {

namespace {

// Not owned. The manager constructed last wins, and it is null once that one is destroyed.
SoundManager* current = nullptr;

constexpr float EffectVolume = 1.0f;
// The music sits under the effects.
constexpr float MusicVolume = 0.45f;

std::shared_ptr<engine::AudioBackend> orDefault(std::shared_ptr<engine::AudioBackend> backend)
{
    return backend ? std::move(backend) : engine::AudioSystem::backend();
}

} // namespace

// The ResolvedBackend wrapper gives the private constructor a different signature, so this one can
// delegate to it after replacing a null backend. Clips not yet cached are made or loaded on the
// calling thread, which also waits if prepareAll is busy with one.
SoundManager::SoundManager(std::shared_ptr<engine::AudioBackend> backend)
    : SoundManager(ResolvedBackend { orDefault(std::move(backend)) })
{
}

// Every player shares the one backend, resolved once.
SoundManager::SoundManager(ResolvedBackend resolved)
    : CardDistribute(SoundClips::get(SoundClip::CardDistribute), resolved.backend)
    , CardFlip(SoundClips::get(SoundClip::CardFlip), resolved.backend)
    , NumberShowing(SoundClips::get(SoundClip::NumberShowing), resolved.backend)
    , ShowCardWithAnim(SoundClips::get(SoundClip::ShowCardWithAnim), resolved.backend)
    , BettingChip(SoundClips::get(SoundClip::BettingChip), resolved.backend)
    , PairWinning(SoundClips::get(SoundClip::PairWinning), resolved.backend)
    , WinningCoin(SoundClips::get(SoundClip::WinningCoin), resolved.backend)
    , TimerStart(SoundClips::get(SoundClip::TimerStart), resolved.backend)
    , WinnerHighLight(SoundClips::get(SoundClip::WinnerHighLight), resolved.backend)
    , PlayerWin(SoundClips::get(SoundClip::PlayerWin), resolved.backend)
    , BankerWin(SoundClips::get(SoundClip::BankerWin), resolved.backend)
    , PlayerChips(SoundClips::get(SoundClip::PlayerChips), resolved.backend)
    , TieWin(SoundClips::get(SoundClip::TieWin), resolved.backend)
    , BackgroundMusic(SoundClips::get(SoundClip::BackgroundMusic), resolved.backend)
{
    // The music is left out because it has its own volume; a new effect player must be added to
    // this list to get its level here.
    for (engine::AudioPlayer* effect : { &CardDistribute, &CardFlip, &NumberShowing, &ShowCardWithAnim, &BettingChip,
             &PairWinning, &WinningCoin, &TimerStart, &WinnerHighLight, &PlayerWin, &BankerWin, &PlayerChips, &TieWin })
        effect->setVolume(EffectVolume);
    BackgroundMusic.setVolume(MusicVolume);
    BackgroundMusic.setLooping(engine::Looping::Loop);
    current = this;
}

SoundManager::~SoundManager()
{
    // The test keeps an older manager's end from clearing a newer one's registration.
    if (current == this)
        current = nullptr;
}

SoundManager* SoundManager::Instance()
{
    return current;
}

void SoundManager::onDestroy()
{
    // A destroyed manager counts as absent at once, not only when its memory goes.
    if (current == this)
        current = nullptr;
    // The music loops, so it would not end by itself.
    stopBackgroundSound();
}

void SoundManager::playEffect(engine::AudioPlayer& player)
{
    // Turning sound off blocks the next effect but does not cut one already playing.
    if (TableSetting::isSoundOn())
        player.play();
}

void SoundManager::CardDistributeSound() { playEffect(CardDistribute); }
void SoundManager::CardFlipSound() { playEffect(CardFlip); }
void SoundManager::NumberShowingSound() { playEffect(NumberShowing); }
void SoundManager::NumberShowingSoundLobby() { NumberShowing.play(); }
void SoundManager::ShowCardWithAnimSound() { playEffect(ShowCardWithAnim); }
void SoundManager::BettingChipSound() { playEffect(BettingChip); }
void SoundManager::PairWinningSound() { playEffect(PairWinning); }
void SoundManager::WinningCoinSound() { playEffect(WinningCoin); }
void SoundManager::TimerStartSound() { playEffect(TimerStart); }
void SoundManager::WinnerHighlightSound() { playEffect(WinnerHighLight); }
void SoundManager::PlayerWinSound() { playEffect(PlayerWin); }
void SoundManager::BankerWinSound() { playEffect(BankerWin); }
void SoundManager::PlayerChipsSound() { playEffect(PlayerChips); }
void SoundManager::TieWinSound() { playEffect(TieWin); }

void SoundManager::BackgroundMusicSound()
{
    // soundChange stores the new flag before calling this: soundChange(false) makes isSoundOn()
    // false, so the else branch stops the loop.
    if (TableSetting::isSoundOn())
        BackgroundMusic.play();
    else if (BackgroundMusic.isPlaying())
        BackgroundMusic.stop();
}

void SoundManager::stopBackgroundSound()
{
    if (BackgroundMusic.isPlaying())
        BackgroundMusic.stop();
}

} // namespace punto
