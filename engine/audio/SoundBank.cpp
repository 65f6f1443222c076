// The sound set, each clip a few lines of synthesis. Effects are short and normalised to the
// same peak; the two music loops end silent where they begin, so they loop without a click.
#include "engine/audio/SoundBank.h"

#include <functional>

#include "engine/audio/internal/SoundFile.h"
#include "engine/audio/internal/Synth.h"

namespace qf {
namespace {

using namespace audio::synth;
// Builds the game's whole set of clips in memory and hands them out by name. Each drawing function
// layers tones and noise into a buffer; the table in the constructor pairs it with a name, a
// length and a peak, and Make turns the three into a finished clip. If a folder was set, the
// constructor first tries clips kept there and synthesizes only when they do not match the table,
// then writes the result back. The bank is built once, on the first call of Game, so KeepIn has to
// run before that to have an effect.
constexpr int kRate = SoundBank::kSampleRate;

// Normalizing comes after all layers are drawn, so the amplitudes inside one drawing function only
// set the balance between its layers; how loud the clip ends up is decided by `peak`. The buffer
// gives up its samples at the end and is not used again.
AudioClipRef Make(std::string_view name, float seconds, float peak, const std::function<void(Buffer&)>& draw) {
    Buffer b(seconds, kRate);
    draw(b);
    b.Normalize(peak);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = kRate;
    clip->samples = b.Take();
    return clip;
}

// A falling triangle tone gives the twang, and noise that loses its brightness gives the air
// behind it. The noise runs the full 0.2 s of the clip and outlasts the tone by 0.04 s.
void ArrowRelease(Buffer& b) {
    b.Add(Tone{.length = 0.16f,
               .fromHz = 260,
               .toHz = 190,
               .wave = Wave::Triangle,
               .amplitude = 0.6f,
               .attack = 0.001f,
               .release = 0.03f,
               .decay = 0.05f});
    b.Add(Noise{.length = 0.2f,
                .amplitude = 0.5f,
                .attack = 0.01f,
                .release = 0.1f,
                .fromBrightness = 0.5f,
                .toBrightness = 0.05f,
                .seed = 11});
}

// The thud is a tone dropping from 190 to 60 Hz; the noise covers only its first 0.05 s, which
// sharpens the impact without leaving a hiss.
void ArrowHit(Buffer& b) {
    b.Add(Tone{.length = 0.14f, .fromHz = 190, .toHz = 60, .amplitude = 0.8f, .attack = 0.001f, .decay = 0.05f});
    b.Add(Noise{.length = 0.05f,
                .amplitude = 0.5f,
                .release = 0.03f,
                .fromBrightness = 0.6f,
                .toBrightness = 0.2f,
                .seed = 12});
}

// Both layers start together, and the longer one ends at 0.12 s, just inside the 0.13 s the table
// allots. Lengthening a layer means raising that figure too.
void EnemyHit(Buffer& b) {
    b.Add(Tone{.length = 0.12f,
               .fromHz = 320,
               .toHz = 140,
               .wave = Wave::Square,
               .amplitude = 0.35f,
               .attack = 0.001f,
               .decay = 0.05f});
    b.Add(Noise{
        .length = 0.08f, .amplitude = 0.5f, .decay = 0.03f, .fromBrightness = 0.4f, .toBrightness = 0.1f, .seed = 13});
}

// The tone slides from 380 down to 70 Hz over the whole clip while an 18 Hz vibrato roughens it;
// the noise is finished at 0.35 s, leaving the tail to the tone alone.
void EnemyDeath(Buffer& b) {
    b.Add(Tone{.length = 0.6f,
               .fromHz = 380,
               .toHz = 70,
               .wave = Wave::Saw,
               .amplitude = 0.4f,
               .attack = 0.005f,
               .release = 0.2f,
               .decay = 0.25f,
               .vibratoHz = 18,
               .vibratoDepth = 0.05f});
    b.Add(Noise{
        .length = 0.35f, .amplitude = 0.4f, .decay = 0.12f, .fromBrightness = 0.3f, .toBrightness = 0.03f, .seed = 14});
}

// Built as a rise, the reverse of the death sound: pitch climbs from 180 to 620 Hz and the noise
// brightens from 0.05 to 0.4 instead of dulling.
void EnemySpawn(Buffer& b) {
    b.Add(Tone{.length = 0.35f,
               .fromHz = 180,
               .toHz = 620,
               .wave = Wave::Triangle,
               .amplitude = 0.5f,
               .attack = 0.05f,
               .release = 0.1f});
    b.Add(Noise{.length = 0.3f,
                .amplitude = 0.2f,
                .attack = 0.1f,
                .release = 0.15f,
                .fromBrightness = 0.05f,
                .toBrightness = 0.4f,
                .seed = 15});
}

// A low saw that hardly changes pitch, so the 9 Hz vibrato supplies the growl.
void EnemyIdle(Buffer& b) {
    b.Add(Tone{.length = 0.45f,
               .fromHz = 95,
               .toHz = 80,
               .wave = Wave::Saw,
               .amplitude = 0.4f,
               .attack = 0.05f,
               .release = 0.15f,
               .vibratoHz = 9,
               .vibratoDepth = 0.08f});
}

void Coin(Buffer& b) {
    b.Add(Tone{.length = 0.07f,
               .fromHz = Note(14),
               .toHz = Note(14),
               .wave = Wave::Square,
               .amplitude = 0.3f,
               .attack = 0.001f,
               .release = 0.01f});
    // Starts exactly where the first note ends, and 0.07 + 0.25 gives the 0.32 s of the table
    // entry.
    b.Add(Tone{.start = 0.07f,
               .length = 0.25f,
               .fromHz = Note(19),
               .toHz = Note(19),
               .wave = Wave::Square,
               .amplitude = 0.3f,
               .attack = 0.001f,
               .release = 0.08f,
               .decay = 0.12f});
}

void CoinCollect(Buffer& b) {
    // Each note starts 0.06 s after the one before but lasts 0.2 s, so they overlap into a chord.
    // The last one starts at 0.18 s and ends at 0.38 s, inside the 0.4 s clip.
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        b.Add(Tone{.start = 0.06f * i,
                   .length = 0.2f,
                   .fromHz = Note(notes[i]),
                   .toHz = Note(notes[i]),
                   .wave = Wave::Square,
                   .amplitude = 0.25f,
                   .attack = 0.002f,
                   .release = 0.06f,
                   .decay = 0.08f});
}

// A short bright tick, quiet enough to come ten at a time.
void CoinPickup(Buffer& b) {
    b.Add(Tone{.length = 0.09f,
               .fromHz = Note(22),
               .toHz = Note(24),
               .wave = Wave::Triangle,
               .amplitude = 0.4f,
               .attack = 0.001f,
               .release = 0.03f,
               .decay = 0.04f});
}

void Victory(Buffer& b) {
    const int notes[] = {-9, -5, -2, 3};
    for (int i = 0; i < 4; ++i) {
        // The first three notes last exactly one step of 0.16 s and so follow each other without a
        // gap; the fourth is held. It starts at 0.48 s and ends at 1.28 s, within the clip's 1.3
        // s.
        float length = i == 3 ? 0.8f : 0.16f;
        b.Add(Tone{.start = 0.16f * i,
                   .length = length,
                   .fromHz = Note(notes[i]),
                   .toHz = Note(notes[i]),
                   .wave = Wave::Square,
                   .amplitude = 0.25f,
                   .attack = 0.005f,
                   .release = 0.1f});
        // Doubles the melody twelve notes lower, in a softer wave but at a higher amplitude, to
        // give it body.
        b.Add(Tone{.start = 0.16f * i,
                   .length = length,
                   .fromHz = Note(notes[i] - 12),
                   .toHz = Note(notes[i] - 12),
                   .wave = Wave::Triangle,
                   .amplitude = 0.35f,
                   .attack = 0.005f,
                   .release = 0.1f});
    }
}

void Defeat(Buffer& b) {
    // Each note is lower than the one before, which makes this the falling counterpart of the
    // victory tune. The held last note starts at 0.84 s and ends at 1.74 s, within the 1.8 s clip.
    const int notes[] = {-2, -6, -9, -10};
    for (int i = 0; i < 4; ++i) {
        float length = i == 3 ? 0.9f : 0.28f;
        // Only the last note bends: its end frequency is 0.94 of its start, a sag of 6 percent,
        // while the others keep a factor of 1.
        b.Add(Tone{.start = 0.28f * i,
                   .length = length,
                   .fromHz = Note(notes[i] - 12),
                   .toHz = Note(notes[i] - 12) * (i == 3 ? 0.94f : 1.0f),
                   .wave = Wave::Triangle,
                   .amplitude = 0.5f,
                   .attack = 0.01f,
                   .release = 0.2f,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.01f});
    }
}

void Kick(Buffer& b) {
    b.Add(Tone{.length = 0.25f, .fromHz = 130, .toHz = 40, .amplitude = 0.9f, .attack = 0.001f, .decay = 0.08f});
    // Splintering wood after the thump.
    b.Add(Noise{.start = 0.01f,
                .length = 0.3f,
                .amplitude = 0.6f,
                .decay = 0.07f,
                .fromBrightness = 0.7f,
                .toBrightness = 0.15f,
                .seed = 16});
    // A second, weaker burst at 0.12 s with its own seed, so it is not a copy of the first. It
    // ends at 0.32 s, inside the 0.35 s clip.
    b.Add(Noise{.start = 0.12f,
                .length = 0.2f,
                .amplitude = 0.3f,
                .decay = 0.05f,
                .fromBrightness = 0.5f,
                .toBrightness = 0.1f,
                .seed = 17});
}

void ButtonClick(Buffer& b) {
    // With only 0.04 s in all, the attack has to be as short as half a millisecond, and half of
    // the length is already release.
    b.Add(Tone{.length = 0.04f, .fromHz = 1500, .toHz = 1100, .amplitude = 0.6f, .attack = 0.0005f, .release = 0.02f});
}

void PanelSwish(Buffer& b) {
    // Noise alone, without a pitch: a slow attack and brightness rising from 0.03 to 0.5 make it
    // sweep open.
    b.Add(Noise{.length = 0.28f,
                .amplitude = 0.6f,
                .attack = 0.08f,
                .release = 0.15f,
                .fromBrightness = 0.03f,
                .toBrightness = 0.5f,
                .seed = 18});
}

void Beam(Buffer& b) {
    b.Add(Tone{.length = 0.9f,
               .fromHz = 220,
               .toHz = 260,
               .wave = Wave::Saw,
               .amplitude = 0.3f,
               .attack = 0.05f,
               .release = 0.2f,
               .vibratoHz = 30,
               .vibratoDepth = 0.03f});
    // Runs at about one and a half times the first tone's pitch (331 against 220 Hz, 390 against
    // 260 Hz). Its vibrato has a different rate, 23 rather than 30 Hz, so the two do not waver in
    // step.
    b.Add(Tone{.length = 0.9f,
               .fromHz = 331,
               .toHz = 390,
               .wave = Wave::Square,
               .amplitude = 0.12f,
               .attack = 0.05f,
               .release = 0.2f,
               .vibratoHz = 23,
               .vibratoDepth = 0.02f});
}

void Charge(Buffer& b) {
    // The pitch climbs sixfold, from 200 to 1200 Hz, and the short release keeps the level up
    // until just before the end.
    b.Add(Tone{.length = 0.6f,
               .fromHz = 200,
               .toHz = 1200,
               .wave = Wave::Triangle,
               .amplitude = 0.5f,
               .attack = 0.1f,
               .release = 0.05f,
               .vibratoHz = 12,
               .vibratoDepth = 0.03f});
}

// A low horn under a drum roll that swells and stops on one hit.
void BossEntrance(Buffer& b) {
    b.Add(Tone{.length = 1.3f,
               .fromHz = Note(-29),
               .toHz = Note(-29),
               .wave = Wave::Saw,
               .amplitude = 0.35f,
               .attack = 0.25f,
               .release = 0.35f,
               .vibratoHz = 5,
               .vibratoDepth = 0.02f});
    b.Add(Tone{.length = 1.3f,
               .fromHz = Note(-22),
               .toHz = Note(-22),
               .wave = Wave::Triangle,
               .amplitude = 0.3f,
               .attack = 0.3f,
               .release = 0.35f});
    // Eight strokes 0.07 s apart, growing in amplitude from 0.15 to 0.43. The last starts at 0.49
    // s and ends at 0.57 s, just ahead of the hit at 0.6 s. Separate seeds, 40 to 47, keep the
    // strokes from being identical.
    for (int i = 0; i < 8; ++i)
        b.Add(Noise{.start = 0.07f * i,
                    .length = 0.08f,
                    .amplitude = 0.15f + 0.04f * i,
                    .decay = 0.03f,
                    .fromBrightness = 0.2f,
                    .toBrightness = 0.05f,
                    .seed = static_cast<uint32_t>(40 + i)});
    b.Add(Tone{
        .start = 0.6f, .length = 0.4f, .fromHz = 90, .toHz = 35, .amplitude = 0.8f, .attack = 0.001f, .decay = 0.12f});
}

void Throw(Buffer& b) {
    // The noise brightens as it goes, for the rush of air; the short low tone below adds weight at
    // the moment of release.
    b.Add(Noise{.length = 0.28f,
                .amplitude = 0.6f,
                .attack = 0.03f,
                .release = 0.18f,
                .fromBrightness = 0.08f,
                .toBrightness = 0.35f,
                .seed = 19});
    b.Add(Tone{.length = 0.1f, .fromHz = 150, .toHz = 90, .amplitude = 0.3f, .attack = 0.002f, .decay = 0.04f});
}

void Heal(Buffer& b) {
    // A climbing run whose notes ring for 0.35 s at steps of 0.08 s, so several sound at once. The
    // last ends at 0.32 + 0.35 = 0.67 s, inside the 0.7 s clip.
    const int notes[] = {-9, -5, -2, 3, 7};
    for (int i = 0; i < 5; ++i)
        b.Add(Tone{.start = 0.08f * i,
                   .length = 0.35f,
                   .fromHz = Note(notes[i]),
                   .toHz = Note(notes[i]),
                   .amplitude = 0.3f,
                   .attack = 0.02f,
                   .release = 0.15f,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.01f});
}

void PowerUp(Buffer& b) {
    // One rising sweep; the vibrato of 16 Hz makes it shimmer on the way up.
    b.Add(Tone{.length = 0.45f,
               .fromHz = 300,
               .toHz = 1100,
               .wave = Wave::Square,
               .amplitude = 0.25f,
               .attack = 0.005f,
               .release = 0.1f,
               .vibratoHz = 16,
               .vibratoDepth = 0.04f});
}

void SlotSpin(Buffer& b) {
    // Ticks of the reels, evenly spaced so the clip loops.
    for (int i = 0; i < 10; ++i)
        b.Add(Tone{.start = 0.1f * i,
                   .length = 0.03f,
                   .fromHz = 1800,
                   .toHz = 1400,
                   .wave = Wave::Square,
                   .amplitude = 0.3f,
                   .attack = 0.0005f,
                   .release = 0.015f});
}

void FoundAngel(Buffer& b) {
    // Notes enter 0.12 s apart and each lasts a full second, so all three ring together. The last
    // ends at 1.24 s of the clip's 1.3 s.
    const int notes[] = {3, 10, 15};
    for (int i = 0; i < 3; ++i) {
        b.Add(Tone{.start = 0.12f * i,
                   .length = 1.0f,
                   .fromHz = Note(notes[i]),
                   .toHz = Note(notes[i]),
                   .amplitude = 0.3f,
                   .attack = 0.005f,
                   .release = 0.2f,
                   .decay = 0.35f});
        // A faint overtone at 2.76 times the note. Not being a whole multiple, it sounds like
        // struck metal, and its shorter decay lets it fade before the note itself.
        b.Add(Tone{.start = 0.12f * i,
                   .length = 1.0f,
                   .fromHz = Note(notes[i]) * 2.76f,
                   .toHz = Note(notes[i]) * 2.76f,
                   .amplitude = 0.08f,
                   .attack = 0.005f,
                   .release = 0.2f,
                   .decay = 0.2f});
    }
}

void PlayerHurt(Buffer& b) {
    // Falls in pitch over the clip's full 0.22 s, while the noise below marks only the first 0.1 s
    // as the blow.
    b.Add(Tone{.length = 0.22f,
               .fromHz = 240,
               .toHz = 110,
               .wave = Wave::Square,
               .amplitude = 0.3f,
               .attack = 0.002f,
               .release = 0.06f,
               .decay = 0.1f});
    b.Add(Noise{
        .length = 0.1f, .amplitude = 0.4f, .decay = 0.04f, .fromBrightness = 0.5f, .toBrightness = 0.1f, .seed = 20});
}

void PlayerDeath(Buffer& b) {
    // A one-second slide from 300 to 50 Hz, with the long release covering the last 0.3 s so that
    // the clip does not end abruptly.
    b.Add(Tone{.length = 1.0f,
               .fromHz = 300,
               .toHz = 50,
               .wave = Wave::Saw,
               .amplitude = 0.35f,
               .attack = 0.01f,
               .release = 0.3f,
               .decay = 0.45f,
               .vibratoHz = 7,
               .vibratoDepth = 0.03f});
}

void Footstep(Buffer& b) {
    // Brightness stays low, from 0.15 down to 0.04, so the noise reads as a dull tap rather than a
    // hiss.
    b.Add(Noise{.length = 0.09f,
                .amplitude = 0.8f,
                .attack = 0.002f,
                .decay = 0.025f,
                .fromBrightness = 0.15f,
                .toBrightness = 0.04f,
                .seed = 21});
}

// Four bars of 2 s at 120 beats a minute; every note ends inside the loop.
void MenuMusic(Buffer& b) {
    // One row per bar, given as note numbers. The first entry of a row also drives the bass, so
    // reordering a row changes the bass line as well as the arpeggio.
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}};
    for (int bar = 0; bar < 4; ++bar) {
        float t0 = 2.0f * bar;
        for (int n : chords[bar])
            b.Add(Tone{.start = t0,
                       .length = 1.95f,
                       .fromHz = Note(n),
                       .toHz = Note(n),
                       .wave = Wave::Triangle,
                       .amplitude = 0.12f,
                       .attack = 0.25f,
                       .release = 0.5f});
        b.Add(Tone{.start = t0,
                   .length = 1.95f,
                   .fromHz = Note(chords[bar][0] - 12),
                   .toHz = Note(chords[bar][0] - 12),
                   .amplitude = 0.25f,
                   .attack = 0.05f,
                   .release = 0.4f});
        // Eight steps of 0.25 s fill the 2 s bar and cycle through the chord twelve notes higher:
        // the first bar plays 0, 3, 7, 0, 3, 7, 0, 3. The very last note starts at 7.75 s and ends
        // at 7.99 s, before the loop point at 8 s.
        for (int step = 0; step < 8; ++step) {
            int n = chords[bar][step % 3] + 12;
            b.Add(Tone{.start = t0 + 0.25f * step,
                       .length = 0.24f,
                       .fromHz = Note(n),
                       .toHz = Note(n),
                       .amplitude = 0.1f,
                       .attack = 0.005f,
                       .release = 0.05f,
                       .decay = 0.12f});
        }
    }
}

void GameplayMusic(Buffer& b) {
    const int chords[4][3] = {{-7, -4, 0}, {-11, -7, -4}, {-4, 0, 3}, {-9, -5, -2}};
    for (int bar = 0; bar < 4; ++bar) {
        float t0 = 2.0f * bar;
        // Four beats of 0.5 s, each a falling thump with a short noise tick halfway to the next.
        for (int beat = 0; beat < 4; ++beat) {
            float tb = t0 + 0.5f * beat;
            b.Add(Tone{.start = tb,
                       .length = 0.18f,
                       .fromHz = 150,
                       .toHz = 45,
                       .amplitude = 0.5f,
                       .attack = 0.001f,
                       .release = 0.03f,
                       .decay = 0.06f});
            // The seed counts up over the beats, from 30 to 45, so each tick has its own noise.
            b.Add(Noise{.start = tb + 0.25f,
                        .length = 0.05f,
                        .amplitude = 0.12f,
                        .release = 0.03f,
                        .decay = 0.015f,
                        .seed = static_cast<uint32_t>(30 + bar * 4 + beat)});
        }
        // The bass repeats the chord's first note, 24 lower, twice per beat. Notes of 0.22 s in
        // steps of 0.25 s leave a small gap that keeps the repeats distinct.
        for (int step = 0; step < 8; ++step)
            b.Add(Tone{.start = t0 + 0.25f * step,
                       .length = 0.22f,
                       .fromHz = Note(chords[bar][0] - 24),
                       .toHz = Note(chords[bar][0] - 24),
                       .wave = Wave::Square,
                       .amplitude = 0.1f,
                       .attack = 0.003f,
                       .release = 0.04f,
                       .decay = 0.15f});
        for (int step = 0; step < 16; ++step) {
            // Alternates the chord with the same chord twelve notes higher, a pattern of six
            // steps. In the first bar that gives -7, -4, 0, 5, 8, 12 and starts over; sixteen
            // steps cut the third round short after four.
            int n = chords[bar][step % 3] + 12 * (step % 6 < 3 ? 0 : 1);
            b.Add(Tone{.start = t0 + 0.125f * step,
                       .length = 0.12f,
                       .fromHz = Note(n),
                       .toHz = Note(n),
                       .wave = Wave::Triangle,
                       .amplitude = 0.1f,
                       .attack = 0.003f,
                       .release = 0.03f,
                       .decay = 0.06f});
        }
    }
}

}  // namespace

SoundBank::SoundBank() {
    struct Entry {
        std::string_view name;
        float seconds;
        float peak;
        void (*draw)(Buffer&);
    };
    // The length must cover the latest end of any layer the function draws. Order matters as well:
    // kept clips are compared with this table position by position, so moving, adding or renaming
    // an entry causes them to be synthesized anew.
    const Entry entries[] = {
        {sounds::ArrowRelease, 0.2f, 0.8f, ArrowRelease},
        {sounds::ArrowHit, 0.15f, 0.8f, ArrowHit},
        {sounds::EnemyHit, 0.13f, 0.8f, EnemyHit},
        {sounds::EnemyDeath, 0.6f, 0.8f, EnemyDeath},
        {sounds::EnemySpawn, 0.35f, 0.7f, EnemySpawn},
        {sounds::EnemyIdle, 0.45f, 0.6f, EnemyIdle},
        {sounds::Coin, 0.32f, 0.6f, Coin},
        {sounds::CoinCollect, 0.4f, 0.6f, CoinCollect},
        {sounds::CoinPickup, 0.09f, 0.5f, CoinPickup},
        {sounds::Victory, 1.3f, 0.8f, Victory},
        {sounds::Defeat, 1.8f, 0.8f, Defeat},
        {sounds::Kick, 0.35f, 0.9f, Kick},
        {sounds::ButtonClick, 0.04f, 0.6f, ButtonClick},
        {sounds::PanelSwish, 0.28f, 0.6f, PanelSwish},
        {sounds::Beam, 0.9f, 0.6f, Beam},
        {sounds::Charge, 0.6f, 0.6f, Charge},
        {sounds::BossEntrance, 1.3f, 0.7f, BossEntrance},
        {sounds::Throw, 0.28f, 0.7f, Throw},
        {sounds::Heal, 0.7f, 0.7f, Heal},
        {sounds::PowerUp, 0.45f, 0.6f, PowerUp},
        {sounds::SlotSpin, 1.0f, 0.5f, SlotSpin},
        {sounds::FoundAngel, 1.3f, 0.7f, FoundAngel},
        {sounds::PlayerHurt, 0.22f, 0.8f, PlayerHurt},
        {sounds::PlayerDeath, 1.0f, 0.8f, PlayerDeath},
        {sounds::Footstep, 0.09f, 0.5f, Footstep},
        {sounds::MenuMusic, 8.0f, 0.5f, MenuMusic},
        {sounds::GameplayMusic, 8.0f, 0.5f, GameplayMusic},
    };
    // Without a folder the path stays empty, and both the reading and the writing below are
    // skipped.
    const std::filesystem::path kept = Folder().empty() ? std::filesystem::path() : Folder() / audio::CacheFileName();
    if (!kept.empty() && audio::ReadClips(kept, clips)) {
        // Kept clips are accepted only if their count and their names, in order, equal the
        // table's. A wrong count also keeps the loop from running, so `entries` is not indexed
        // past its end.
        bool whole = clips.size() == std::size(entries);
        for (size_t i = 0; whole && i < clips.size(); ++i) whole = clips[i]->name == entries[i].name;
        if (whole) return;
        // Rejected clips have to go before the new ones are added; otherwise Find, which returns
        // the first match, would still hand out the old ones.
        clips.clear();
    }
    for (const Entry& e : entries) clips.push_back(Make(e.name, e.seconds, e.peak, e.draw));
    if (!kept.empty()) audio::WriteClips(kept, clips);
}

std::filesystem::path& SoundBank::Folder() {
    // A function-local static, so the folder exists whenever it is first asked for, even while
    // another static object is being set up.
    static std::filesystem::path folder;
    return folder;
}

void SoundBank::KeepIn(const std::filesystem::path& folder) {
    Folder() = folder;
}

const SoundBank& SoundBank::Game() {
    // Constructed on the first call and shared from then on; a folder set later no longer changes
    // what this bank holds.
    static const SoundBank bank;
    return bank;
}

// Compares names exactly, case included, going through the clips in table order. An unknown name
// gives null, which callers have to check.
AudioClipRef SoundBank::Find(std::string_view name) const {
    for (const AudioClipRef& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

}  // namespace qf
