// Sources on the silent device: play restarts, one-shots overlap, looping sources follow their
// object, disabled sources stay quiet, and the play log tells what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Plays clips through AudioSource components on an AudioSystem installed on the fixture's engine,
// with no sound hardware needed. Tests start sources, step the engine at 60 frames a second, then
// read the result from three places: the voices in use, the play log and the mixed samples. The
// log gathers records from all sources over a test, so the exact counts and indexes depend on the
// order of calls.
class AudioTest : public EngineTest {
protected:
    AudioTest() : audio(AudioSystem::Install(*engine)) {}

    // A source whose clip does not start by itself.
    AudioSource* Source(const std::string& name, std::string_view clip, bool loop = false) {
        return Make(name)->AddComponentWith<AudioSource>([&](AudioSource& s) {
            s.clip = audio.FindClip(clip);
            s.loop = loop;
            s.playOnAwake = false;
        });
    }
    // Mixes a block and returns its largest absolute sample, so 0 means true silence. The frames
    // here are sample frames, not engine frames; the buffer holds two floats for each, one per
    // stereo channel.
    float Peak(int frames = 512) {
        std::vector<float> buffer(2 * frames);
        audio.MixInto(buffer.data(), frames);
        float peak = 0;
        for (float s : buffer) peak = std::max(peak, std::abs(s));
        return peak;
    }
    // Counts over the whole log, whatever the source.
    size_t Count(PlayRecord::Kind kind) const {
        const auto& log = audio.PlayLog();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](auto& r) { return r.kind == kind; }));
    }

    AudioSystem& audio;
};

TEST_F(AudioTest, TwoOneShotsOnOneSourceOverlap) {
    AudioSource* effects = Source("Effects", sounds::ButtonClick);
    effects->PlayOneShot(audio.FindClip(sounds::Victory));
    // Six frames at 60 a second put the second record at frame 6 and 0.1 s.
    Frames(6);
    effects->PlayOneShot(audio.FindClip(sounds::Coin));
    EXPECT_EQ(audio.PlayingVoices(effects->Id()), 2);
    ASSERT_EQ(audio.PlayLog().size(), 2u);
    EXPECT_EQ(audio.PlayLog()[0].clip, "Victory");
    EXPECT_EQ(audio.PlayLog()[1].clip, "Coin");
    EXPECT_EQ(audio.PlayLog()[1].source, "Effects");
    EXPECT_EQ(audio.PlayLog()[1].frame, 6u);
    EXPECT_NEAR(audio.PlayLog()[1].time, 0.1, 1e-4);
}

// Every voice of the mixer busy: a new sound takes the oldest non-looping sound's voice, then
// the oldest loop's, and the play log says what went.
TEST_F(AudioTest, ANewSoundOnAFullMixerTakesTheOldestNonLoopingVoice) {
    // The first `loops` of the 64 sources loop. With 10, sources 0 to 9 are passed over though
    // they are older, and Source 10 goes. With 64 there is no non-looping voice left, so the
    // oldest loop, Source 0, goes. The last case repeats the first with Play instead of
    // PlayOneShot.
    struct Case {
        const char* name;
        int loops;  // how many of the first sources loop
        const char* dropped;
        bool droppedLooped;
        bool newIsOneShot;
    } cases[] = {{"LoopsFirstThenSounds", 10, "Source 10", false, true},
                 {"OnlyLoops", 64, "Source 0", true, true},
                 {"NoLoops", 0, "Source 0", false, true},
                 {"ANewMainClip", 10, "Source 10", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioSource*> sources;
        for (int i = 0; i < 64; ++i) {
            sources.push_back(Source("Source " + std::to_string(i), sounds::MenuMusic, i < c.loops));
            sources.back()->Play();
            // A frame between starts gives each voice its own age, so "oldest" has one answer. The
            // non-looping clips must outlast these 64 frames, a little over a second, or the mixer
            // would not be full.
            Frames(1);
        }
        ASSERT_EQ(audio.PlayingVoices(), 64);
        // Without the 64 earlier plays, the log holds just the drop and then the new sound, and
        // MenuMusic's play count must stay 0.
        audio.ClearPlayLog();
        AudioSource* coin = Source("Coins", sounds::Coin);
        if (c.newIsOneShot)
            coin->PlayOneShot(audio.FindClip(sounds::Coin));
        else
            coin->Play();
        EXPECT_EQ(audio.PlayingVoices(coin->Id()), 1) << "the new sound is heard";
        EXPECT_EQ(audio.PlayingVoices(), 64);
        ASSERT_EQ(audio.PlayLog().size(), 2u);
        const PlayRecord& dropped = audio.PlayLog()[0];
        EXPECT_EQ(dropped.kind, PlayRecord::Kind::Dropped);
        EXPECT_EQ(dropped.source, c.dropped);
        EXPECT_EQ(dropped.clip, "MenuMusic");
        EXPECT_EQ(dropped.loop, c.droppedLooped);
        EXPECT_EQ(audio.PlayLog()[1].kind, c.newIsOneShot ? PlayRecord::Kind::OneShot : PlayRecord::Kind::Play);
        EXPECT_EQ(audio.PlayCount("MenuMusic"), 0u) << "a dropped sound is not a play";
        for (AudioSource* s : sources) {
            bool isDropped = s->gameObject->name == c.dropped;
            EXPECT_EQ(audio.PlayingVoices(s->Id()), isDropped ? 0 : 1) << s->gameObject->name;
        }
        // The cases share one AudioSystem, so these voices must be released before the next case
        // fills the mixer again.
        for (AudioSource* s : sources) engine->DestroyImmediate(s->gameObject);
        engine->DestroyImmediate(coin->gameObject);
    }
}

TEST_F(AudioTest, APlayOnAPlayingSourceRestartsIt) {
    AudioSource* music = Source("Music", sounds::MenuMusic);
    music->Play();
    Frames(30);
    EXPECT_NEAR(music->PlaybackTime(), 0.5f, 0.01f);
    music->Play();
    EXPECT_FLOAT_EQ(music->PlaybackTime(), 0);
    // The restart replaces the voice, yet both starts count as plays.
    EXPECT_EQ(audio.PlayingVoices(music->Id()), 1);
    EXPECT_EQ(audio.PlayCount("MenuMusic"), 2u);
}

TEST_F(AudioTest, PlayKeepsOneShotsOfTheSameSourceGoing) {
    AudioSource* source = Source("Hero", sounds::Footstep);
    source->PlayOneShot(audio.FindClip(sounds::Victory));
    source->Play();
    source->Play();
    // One voice for Victory and one for Footstep. Three would mean the second Play did not restart
    // the clip, one that Play cut the one-shot.
    EXPECT_EQ(audio.PlayingVoices(source->Id()), 2);
}

TEST_F(AudioTest, ALoopingSourceThatPlaysOnEnableStartsAndStopsWithItsObject) {
    GameObject* object = Make("GateHum");
    // Switched off before the source is added, so only the later activation can start the clip.
    object->SetActive(false);
    auto* hum = object->AddComponentWith<AudioSource>([&](AudioSource& s) {
        s.clip = audio.FindClip(sounds::GameplayMusic);
        s.loop = true;
        s.playOnAwake = true;
    });
    EXPECT_FALSE(hum->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(hum->IsPlaying());
    Frames(600);  // 10 s: past the 8 s loop
    EXPECT_TRUE(hum->IsPlaying());
    // 600 frames are 10 s; less one 8 s pass, the loop stands at 2 s.
    EXPECT_NEAR(hum->PlaybackTime(), 2.0f, 0.02f);
    object->SetActive(false);
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_EQ(Count(PlayRecord::Kind::Stop), 1u);
    object->SetActive(true);
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_FLOAT_EQ(hum->PlaybackTime(), 0);
    EXPECT_EQ(audio.PlayCount("GameplayMusic"), 2u);
    EXPECT_TRUE(audio.PlayLog()[0].loop);
}

TEST_F(AudioTest, ADisabledSourcePlaysNothing) {
    AudioSource* disabled = Source("Effects", sounds::Coin);
    disabled->SetEnabled(false);
    AudioSource* inactive = Source("Menu", sounds::Coin);
    inactive->gameObject->SetActive(false);
    // Covers both ways of being off: the component disabled, and its object inactive.
    for (AudioSource* s : {disabled, inactive}) {
        s->Play();
        s->PlayOneShot(audio.FindClip(sounds::Victory));
        EXPECT_FALSE(s->IsPlaying());
    }
    EXPECT_EQ(audio.PlayingVoices(), 0);
    EXPECT_TRUE(audio.PlayLog().empty());
    EXPECT_EQ(Peak(), 0);
}

TEST_F(AudioTest, SwitchingASourceOffSilencesWhatItPlays) {
    AudioSource* music = Source("Music", sounds::MenuMusic, true);
    music->Play();
    music->PlayOneShot(audio.FindClip(sounds::Coin));
    music->SetEnabled(false);
    EXPECT_EQ(audio.PlayingVoices(), 0);
    music->SetEnabled(true);  // playOnAwake is off: stays quiet
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioTest, StopEndsTheClipAndTheOneShots) {
    AudioSource* source = Source("Boss", sounds::Beam);
    source->Play();
    source->PlayOneShot(audio.FindClip(sounds::Charge));
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.PlayLog().back().kind, PlayRecord::Kind::Stop);
}

TEST_F(AudioTest, AClipEndsAfterItsLengthUnlessItLoops) {
    AudioSource* once = Source("Once", sounds::Kick);
    AudioSource* looping = Source("Looping", sounds::Kick, true);
    once->Play();
    looping->Play();
    // The checks fall 0.05 s before and 0.05 s after the clip's end, wide enough to absorb
    // rounding to whole frames of about 0.017 s.
    float length = audio.FindClip(sounds::Kick)->Length();
    Seconds(length - 0.05f);
    EXPECT_TRUE(once->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(AudioTest, SoundGoesOnWhileTheGameIsPaused) {
    AudioSource* music = Source("Music", sounds::MenuMusic, true);
    music->Play();
    Time::SetTimeScale(0);
    Frames(30);
    // Playback still moves 30 frames, 0.5 s, at time scale 0.
    EXPECT_NEAR(music->PlaybackTime(), 0.5f, 0.01f);
    // The time scale is set through a static call, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, VolumeMuteAndMasterScaleWhatIsHeard) {
    AudioSource* source = Source("Effects", sounds::GameplayMusic, true);
    source->Play();
    float full = Peak();
    // A silent baseline would let the zero checks below pass without proving anything.
    ASSERT_GT(full, 0.05f);
    source->volume = 0.5f;
    // Each change gets a frame before it is measured, so the test does not demand that it reach
    // the mixer at once.
    Frames(1);
    // The limit is 0.75 rather than 0.5 because playback has moved on, and this stretch of music
    // may peak differently from the first.
    EXPECT_LT(Peak(), full * 0.75f);
    source->mute = true;
    Frames(1);
    EXPECT_EQ(Peak(), 0);
    // Unmuted first, so the next silence can only come from the master volume.
    source->mute = false;
    audio.SetMasterVolume(0);
    Frames(1);
    EXPECT_EQ(Peak(), 0);
}

TEST_F(AudioTest, ACopiedSourceIsAnIndependentSource) {
    AudioSource* original = Source("Coin", sounds::Coin);
    GameObject* copy = engine->Instantiate(*original->gameObject);
    auto* copied = copy->GetComponent<AudioSource>();
    // Voices are looked up by source id, so a shared id would make one source's sound count as the
    // other's.
    EXPECT_NE(copied->Id(), original->Id());
    copied->Play();
    EXPECT_TRUE(copied->IsPlaying());
    EXPECT_FALSE(original->IsPlaying());
}

TEST_F(AudioTest, WithoutASoundDeviceTheGamePlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A second system apart from the fixture's, built while the variable names a driver SDL does
    // not have, so opening the device fails.
    AudioSystem wanted(AudioOutput::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    // The failure ends in silent output and a log line, not in an error for the caller.
    EXPECT_EQ(wanted.Output(), AudioOutput::Silent);
    EXPECT_TRUE(PlatformLog::Contains("audio: no sound device"));
}

}  // namespace
}  // namespace qf::testing
