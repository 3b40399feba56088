#include "client/foundation/sound/SoundClips.h"

#include "engine/platform/PlatformPaths.h"
#include "engine/platform/SoundSynth.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <mutex>
#include <random>

namespace punto {

using engine::Envelope;
using engine::Samples;
using engine::SoundSynth;
using engine::Waveform;

namespace {

double note(int midi) { return SoundSynth::noteFrequency(midi); }

// A struck metal or glass tone: a fundamental with a few inharmonic partials, dying away.
Samples bell(SoundSynth& s, double frequency, double seconds, double halfLife, float amplitude)
{
    Samples out = s.tone(frequency, seconds, Waveform::Sine, amplitude);
    s.mixInto(out, s.tone(frequency * 2.76, seconds, Waveform::Sine, amplitude * 0.35f), 0);
    s.mixInto(out, s.tone(frequency * 5.4, seconds, Waveform::Sine, amplitude * 0.12f), 0);
    s.shape(out, { 0.002, 0.0, 1.0f, std::min(0.05, seconds / 4) });
    s.decay(out, halfLife);
    return out;
}

// One chip striking another: a bright click over a short ringing body.
Samples chipClack(SoundSynth& s, double pitch, float amplitude)
{
    Samples click = s.noise(0.012, amplitude);
    s.highPass(click, 2500);
    s.shape(click, { 0.0005, 0.0, 1.0f, 0.008 });
    Samples body = s.tone(pitch, 0.09, Waveform::Triangle, amplitude * 0.5f);
    s.mixInto(body, s.tone(pitch * 1.58, 0.09, Waveform::Sine, amplitude * 0.3f), 0);
    s.shape(body, { 0.001, 0.0, 1.0f, 0.02 });
    s.decay(body, 0.012);
    s.mixInto(body, click, 0);
    return body;
}

// A card sliding off the shoe: filtered noise that swells and fades.
Samples cardDistribute(SoundSynth& s)
{
    Samples swish = s.noise(0.22, 0.8f);
    s.highPass(swish, 1200);
    s.lowPass(swish, 7000);
    s.shape(swish, { 0.07, 0.05, 0.6f, 0.1 });
    Samples air = s.glide(900, 2600, 0.22, Waveform::Sine, 0.05f);
    s.shape(air, { 0.07, 0.0, 1.0f, 0.12 });
    s.mixInto(swish, air, 0);
    return swish;
}

// A card turned over and snapped onto the felt.
Samples cardFlip(SoundSynth& s)
{
    Samples flick = s.noise(0.05, 0.6f);
    s.highPass(flick, 1800);
    s.shape(flick, { 0.01, 0.0, 1.0f, 0.03 });
    Samples snap = s.noise(0.02, 1.0f);
    s.highPass(snap, 3000);
    s.shape(snap, { 0.0005, 0.0, 1.0f, 0.015 });
    Samples thump = s.tone(170, 0.07, Waveform::Sine, 0.6f);
    s.decay(thump, 0.015);
    Samples out;
    s.mixInto(out, flick, 0);
    s.mixInto(out, snap, 0.045);
    s.mixInto(out, thump, 0.045);
    return out;
}

Samples numberShowing(SoundSynth& s)
{
    Samples out = bell(s, note(88), 0.4, 0.07, 0.7f); // E6
    s.mixInto(out, bell(s, note(95), 0.3, 0.05, 0.3f), 0.04); // B6, a touch later
    return out;
}

// A revealed card gliding to the middle: a soft airy whoosh.
Samples showCardWithAnim(SoundSynth& s)
{
    Samples whoosh = s.noise(0.38, 0.7f);
    s.lowPass(whoosh, 1800);
    s.highPass(whoosh, 250);
    s.shape(whoosh, { 0.16, 0.05, 0.8f, 0.16 });
    Samples tone = s.glide(320, 640, 0.38, Waveform::Sine, 0.08f);
    s.shape(tone, { 0.12, 0.0, 1.0f, 0.2 });
    s.mixInto(whoosh, tone, 0);
    return whoosh;
}

Samples bettingChip(SoundSynth& s)
{
    Samples out;
    s.mixInto(out, chipClack(s, 2300, 0.9f), 0);
    s.mixInto(out, chipClack(s, 2600, 0.55f), 0.045);
    s.mixInto(out, chipClack(s, 2450, 0.3f), 0.08);
    return out;
}

// The pair areas lighting up: a quick rising sparkle.
Samples pairWinning(SoundSynth& s)
{
    Samples out;
    int notes[] = { 84, 88, 91, 96, 100 }; // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i)
        s.mixInto(out, bell(s, note(notes[i]), 0.45, 0.09, 0.45f), 0.06 * i);
    return out;
}

// Chips and coins pouring into a winning area.
Samples winningCoin(SoundSynth& s)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> when(0.0, 1.1), pitch(2200, 4800);
    std::uniform_real_distribution<float> level(0.15f, 0.4f);
    Samples out = s.silence(1.5);
    for (int i = 0; i < 34; ++i) {
        double at = when(random);
        // Denser at the start, thinning out like a real shower.
        at = at * at / 1.1;
        s.mixInto(out, bell(s, pitch(random), 0.25, 0.03, level(random)), at);
    }
    for (int i = 0; i < 8; ++i)
        s.mixInto(out, chipClack(s, 2000 + 120 * i, 0.35f), 0.05 + 0.11 * i);
    return out;
}

// The betting timer starting: a woodblock tick and tock.
Samples timerStart(SoundSynth& s)
{
    auto block = [&](double frequency) {
        Samples b = s.tone(frequency, 0.08, Waveform::Sine, 0.8f);
        s.mixInto(b, s.tone(frequency * 2.3, 0.08, Waveform::Sine, 0.25f), 0);
        Samples click = s.noise(0.006, 0.5f);
        s.highPass(click, 2000);
        s.mixInto(b, click, 0);
        s.shape(b, { 0.0008, 0.0, 1.0f, 0.02 });
        s.decay(b, 0.018);
        return b;
    };
    Samples out;
    s.mixInto(out, block(1250), 0);
    s.mixInto(out, block(900), 0.28);
    return out;
}

// A winning pair area glowing: a shimmering major chord.
Samples winnerHighlight(SoundSynth& s)
{
    Samples out = s.chord({ note(81), note(85), note(88), note(93) }, 0.9, Waveform::Triangle, 0.6f); // A5 C#6 E6 A6
    s.lowPass(out, 5000);
    // A slow tremolo makes it shimmer.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= static_cast<float>(0.8 + 0.2 * std::sin(2 * 3.14159265 * 7.0 * static_cast<double>(i) / s.sampleRate()));
    s.shape(out, { 0.05, 0.2, 0.7f, 0.35 });
    s.mixInto(out, bell(s, note(100), 0.5, 0.1, 0.25f), 0.02);
    return out;
}

// A short brass-like fanfare on the given key: three rising notes, then the octave held.
Samples fanfare(SoundSynth& s, int root, Waveform waveform, double brightness)
{
    Samples out;
    int steps[] = { 0, 4, 7 };
    for (int i = 0; i < 3; ++i) {
        Samples n = s.tone(note(root + steps[i]), 0.16, waveform, 0.45f);
        s.mixInto(n, s.tone(note(root + steps[i] - 12), 0.16, Waveform::Sine, 0.2f), 0);
        s.lowPass(n, brightness);
        s.shape(n, { 0.01, 0.04, 0.8f, 0.04 });
        s.mixInto(out, n, 0.13 * i);
    }
    Samples held = s.chord({ note(root + 12), note(root + 7), note(root + 4) }, 0.85, waveform, 0.55f);
    s.mixInto(held, s.tone(note(root), 0.85, Waveform::Sine, 0.25f), 0);
    s.lowPass(held, brightness);
    s.shape(held, { 0.015, 0.15, 0.7f, 0.35 });
    s.mixInto(out, held, 0.39);
    s.mixInto(out, bell(s, note(root + 24), 0.6, 0.12, 0.2f), 0.39);
    return out;
}

// The tie: two bell chords, the second higher, ringing out.
Samples tieWin(SoundSynth& s)
{
    Samples out;
    for (int n : { 79, 83 }) // G5 B5
        s.mixInto(out, bell(s, note(n), 1.0, 0.18, 0.35f), 0);
    for (int n : { 86, 91 }) // D6 G6
        s.mixInto(out, bell(s, note(n), 1.0, 0.2, 0.35f), 0.3);
    return out;
}

// The table's music: four bars of a relaxed lounge progression (Am, F, C, G) at 96 beats a
// minute, with pads, a bass line, a light hi-hat and an arpeggio. Tails that ring past the
// last bar are folded back onto the start, so the loop has no seam.
Samples backgroundMusic(SoundSynth& s)
{
    const double beat = 60.0 / 96.0;
    const double bar = 4 * beat;
    const double length = 4 * bar;
    struct Chord {
        int root;
        int third;
        int fifth;
    };
    const Chord chords[] = { { 57, 60, 64 }, { 53, 57, 60 }, { 48, 52, 55 }, { 55, 59, 62 } }; // Am F C G
    Samples out = s.silence(length + 1.0);

    for (int b = 0; b < 4; ++b) {
        const Chord& c = chords[b];
        double start = b * bar;
        // Pad: the chord an octave up, soft and filtered.
        Samples pad = s.chord({ note(c.root + 12), note(c.third + 12), note(c.fifth + 12) }, bar + 0.3, Waveform::Triangle, 0.22f);
        s.lowPass(pad, 1400);
        s.shape(pad, { 0.25, 0.3, 0.8f, 0.4 });
        s.mixInto(out, pad, start);
        // Bass on beats 1 and 3, the fifth on beat 3.
        for (int i = 0; i < 2; ++i) {
            Samples bass = s.tone(note((i == 0 ? c.root : c.fifth) - 12), beat * 1.8, Waveform::Sine, 0.35f);
            s.mixInto(bass, s.tone(note((i == 0 ? c.root : c.fifth)), beat * 1.8, Waveform::Triangle, 0.06f), 0);
            s.shape(bass, { 0.01, 0.2, 0.6f, 0.2 });
            s.mixInto(out, bass, start + i * 2 * beat);
        }
        // Arpeggio in eighths: root, third, fifth, octave, fifth, third, ...
        int pattern[] = { c.root + 24, c.third + 24, c.fifth + 24, c.root + 36, c.fifth + 24, c.third + 24, c.fifth + 24, c.third + 24 };
        for (int i = 0; i < 8; ++i) {
            Samples n = bell(s, note(pattern[i]), beat * 0.9, 0.12, i % 2 ? 0.07f : 0.1f);
            s.mixInto(out, n, start + i * beat / 2);
        }
        // Hi-hat on the off-beats.
        for (int i = 0; i < 4; ++i) {
            Samples hat = s.noise(0.05, 0.12f);
            s.highPass(hat, 7000);
            s.shape(hat, { 0.001, 0.0, 1.0f, 0.04 });
            s.mixInto(out, hat, start + i * beat + beat / 2);
        }
    }
    std::size_t loop = s.frames(length);
    for (std::size_t i = loop; i < out.size(); ++i)
        out[i - loop] += out[i];
    out.resize(loop);
    return out;
}

Samples make(SoundClip clip)
{
    // One seed per clip: the same sound every run.
    SoundSynth s(engine::AudioClip::DefaultSampleRate, 1000u + static_cast<unsigned>(clip));
    Samples samples;
    float loudness = 0.85f;
    switch (clip) {
    case SoundClip::CardDistribute:
        samples = cardDistribute(s);
        loudness = 0.6f;
        break;
    case SoundClip::CardFlip:
        samples = cardFlip(s);
        loudness = 0.7f;
        break;
    case SoundClip::NumberShowing:
        samples = numberShowing(s);
        loudness = 0.6f;
        break;
    case SoundClip::ShowCardWithAnim:
        samples = showCardWithAnim(s);
        loudness = 0.5f;
        break;
    case SoundClip::BettingChip:
        samples = bettingChip(s);
        loudness = 0.75f;
        break;
    case SoundClip::PairWinning:
        samples = pairWinning(s);
        loudness = 0.7f;
        break;
    case SoundClip::WinningCoin:
        samples = winningCoin(s);
        loudness = 0.75f;
        break;
    case SoundClip::TimerStart:
        samples = timerStart(s);
        loudness = 0.7f;
        break;
    case SoundClip::WinnerHighLight:
        samples = winnerHighlight(s);
        loudness = 0.7f;
        break;
    case SoundClip::PlayerWin:
        samples = fanfare(s, 72, Waveform::Square, 3200); // C major, clear
        break;
    case SoundClip::BankerWin:
        samples = fanfare(s, 74, Waveform::Saw, 2600); // D major, brassier
        break;
    case SoundClip::PlayerChips:
        for (int i = 0; i < 5; ++i)
            s.mixInto(samples, chipClack(s, 2100 + 110 * i, 0.8f - 0.1f * i), 0.065 * i);
        loudness = 0.7f;
        break;
    case SoundClip::TieWin:
        samples = tieWin(s);
        loudness = 0.75f;
        break;
    case SoundClip::BackgroundMusic:
        samples = backgroundMusic(s);
        loudness = 0.6f;
        break;
    }
    SoundSynth::normalize(samples, loudness);
    return samples;
}

} // namespace

std::string_view SoundClips::name(SoundClip clip)
{
    switch (clip) {
    case SoundClip::CardDistribute:
        return "CardDistribute";
    case SoundClip::CardFlip:
        return "CardFlip";
    case SoundClip::NumberShowing:
        return "NumberShowing";
    case SoundClip::ShowCardWithAnim:
        return "ShowCardWithAnim";
    case SoundClip::BettingChip:
        return "BettingChip";
    case SoundClip::PairWinning:
        return "PairWinning";
    case SoundClip::WinningCoin:
        return "WinningCoin";
    case SoundClip::TimerStart:
        return "TimerStart";
    case SoundClip::WinnerHighLight:
        return "WinnerHighLight";
    case SoundClip::PlayerWin:
        return "PlayerWin";
    case SoundClip::BankerWin:
        return "BankerWin";
    case SoundClip::PlayerChips:
        return "PlayerChips";
    case SoundClip::TieWin:
        return "TieWin";
    case SoundClip::BackgroundMusic:
        return "BackgroundMusic";
    }
    return "Unknown";
}

engine::AudioClipPtr SoundClips::synthesise(SoundClip clip)
{
    return std::make_shared<engine::AudioClip>(std::string(name(clip)), make(clip));
}

engine::AudioClipPtr SoundClips::get(SoundClip clip)
{
    static std::mutex mutex;
    static std::array<engine::AudioClipPtr, AllSoundClips.size()> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[static_cast<std::size_t>(clip)];
    if (slot)
        return slot;
    auto file = engine::assetsDirectory() / "sounds" / (std::string(name(clip)) + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::string error;
        slot = engine::AudioClip::loadWav(file, &error);
        if (!slot)
            spdlog::error("sound: {}; using the built-in sound", error);
    }
    if (!slot)
        slot = synthesise(clip);
    return slot;
}

void SoundClips::prepareAll()
{
    for (SoundClip clip : AllSoundClips)
        get(clip);
}

} // namespace punto
