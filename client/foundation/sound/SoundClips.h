#pragma once

#include "engine/platform/AudioClip.h"

#include <array>
#include <string_view>

namespace punto {

// The game's fourteen sounds, one per audio player of the sound manager.
enum class SoundClip {
    CardDistribute,
    CardFlip,
    NumberShowing,
    ShowCardWithAnim,
    BettingChip,
    PairWinning,
    WinningCoin,
    TimerStart,
    WinnerHighLight,
    PlayerWin,
    BankerWin,
    PlayerChips,
    TieWin,
    BackgroundMusic,
};

inline constexpr std::array AllSoundClips { SoundClip::CardDistribute, SoundClip::CardFlip, SoundClip::NumberShowing,
    SoundClip::ShowCardWithAnim, SoundClip::BettingChip, SoundClip::PairWinning, SoundClip::WinningCoin,
    SoundClip::TimerStart, SoundClip::WinnerHighLight, SoundClip::PlayerWin, SoundClip::BankerWin,
    SoundClip::PlayerChips, SoundClip::TieWin, SoundClip::BackgroundMusic };

// The sounds are made by the synthesiser when first asked for, so the game needs no audio
// files. A WAV file named after the clip in assets/sounds ("CardFlip.wav") replaces the made
// sound, so recorded sounds can be dropped in without a code change.
class SoundClips {
public:
    static std::string_view name(SoundClip clip);

    // The clip, made (or loaded) once per run and shared.
    static engine::AudioClipPtr get(SoundClip clip);

    // Makes (or loads) every clip now. Making them takes tens of milliseconds, so a start runs
    // this on a thread of its own while the window opens; the sound manager then finds them made.
    static void prepareAll();

    // The synthesised sound alone, without looking for a file (tests, the asset writer).
    static engine::AudioClipPtr synthesise(SoundClip clip);
};

} // namespace punto
