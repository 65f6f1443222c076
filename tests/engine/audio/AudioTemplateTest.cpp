// Audio sources written in templates: fields by name, clips by their name in the sound set, and
// problems that name the broken field.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Methods.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FieldProblems.h"

namespace qf::testing {
namespace {

// Loads AudioSource components from JSON text and compares the built fields and the audio system's
// play log with what the text says. The fixture installs the audio system on the test's engine
// before it registers the audio types, and the tests read that system's log to learn whether a
// clip was started. A template is loaded first and then instantiated; the copy is what is expected
// to play.
class AudioTemplateTest : public EngineTest {
protected:
    AudioTemplateTest() : audio(AudioSystem::Install(*engine)) { RegisterAudioTypes(); }
    AudioSystem& audio;
};

TEST_F(AudioTemplateTest, ACopyOfTheTemplateCarriesTheSourceAndPlaysItsClipOnEnable) {
    TemplateResult gate = Resources::LoadFromText(R"({"name": "Gate", "components": [
        {"type": "AudioSource", "clip": "Kick", "volume": 0.4, "loop": true, "playOnAwake": true,
         "mute": true}]})",
                                                  "gate.json");
    ASSERT_TRUE(gate) << gate.Error();
    // Checked before Instantiate, so the single log entry expected further down must come from the
    // copy.
    EXPECT_TRUE(audio.PlayLog().empty()) << "a template never plays";

    GameObject* copy = engine->Instantiate(*gate.Get());
    auto* source = copy->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "Kick");
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    ASSERT_EQ(audio.PlayLog().size(), 1u);
    EXPECT_EQ(audio.PlayLog()[0].clip, "Kick");
    EXPECT_EQ(audio.PlayLog()[0].source, "Gate");

    // Stop is looked up by its name, so this also requires the type to declare it as a method.
    EXPECT_TRUE(Methods::Call(*source, "Stop"));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTemplateTest, ANullClipAndMissingFieldsKeepTheSourceSilentAndItsDefaults) {
    TemplateResult quiet =
        Resources::LoadFromText(R"({"components": [{"type": "AudioSource", "clip": null}]})", "quiet.json");
    ASSERT_TRUE(quiet) << quiet.Error();
    auto* source = engine->Instantiate(*quiet.Get())->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 1);
    // The source would play on awake by default, so the empty log below is due to the null clip.
    EXPECT_TRUE(source->playOnAwake);
    EXPECT_TRUE(audio.PlayLog().empty());
}

TEST_F(AudioTemplateTest, ABrokenFieldIsAProblemNamingItAndNoTemplateIsBuilt) {
    // The four cases are an unknown clip name, a number where a name belongs, text where a number
    // belongs, and a field the type does not have.
    ExpectFieldProblems(
        {
            {R"({"type": "AudioSource", "clip": "Arowhit"})", "/components/0/clip", "'Arowhit'"},
            {R"({"type": "AudioSource", "clip": 3})", "/components/0/clip", "name of a sound clip"},
            {R"({"type": "AudioSource", "volume": "loud"})", "/components/0/volume", "number"},
            {R"({"type": "AudioSource", "pitch": 2})", "/components/0/pitch", "'pitch'"},
        },
        "source.json");
}

}  // namespace
}  // namespace qf::testing
