// The synthesized sound set: every sound the game uses exists, is audible and within range,
// and the music loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"

namespace qf {
namespace {

TEST(SoundBankTest, EverySoundOfTheGameIsThereAndAudible) {
    const std::string_view names[] = {
        sounds::ArrowRelease, sounds::ArrowHit,    sounds::EnemyHit,    sounds::EnemyDeath, sounds::EnemySpawn,
        sounds::EnemyIdle,    sounds::Coin,        sounds::CoinCollect, sounds::Victory,    sounds::Defeat,
        sounds::Kick,         sounds::ButtonClick, sounds::PanelSwish,  sounds::Beam,       sounds::Charge,
        sounds::Throw,        sounds::Heal,        sounds::PowerUp,     sounds::SlotSpin,   sounds::FoundAngel,
        sounds::PlayerHurt,   sounds::PlayerDeath, sounds::Footstep,    sounds::MenuMusic,  sounds::GameplayMusic,
        sounds::BossEntrance, sounds::CoinPickup,
    };
    EXPECT_EQ(SoundBank::Game().All().size(), std::size(names));
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        AudioClipRef clip = SoundBank::Game().Find(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, SoundBank::kSampleRate);
        EXPECT_GT(clip->Length(), 0.02f);
        float peak = 0;
        bool finite = true;
        for (float s : clip->samples) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_FALSE(SoundBank::Game().Find("NoSuchSound"));
}

// The mix: what sounds during a fight, the bow shooting all along, is never louder than the bow's
// own release, so the volleys are always heard.
TEST(SoundBankTest, NoSoundOfTheFightIsLouderThanTheBow) {
    auto peak = [](std::string_view name) {
        float p = 0;
        for (float s : SoundBank::Game().Find(name)->samples) p = std::max(p, std::abs(s));
        return p;
    };
    const float bow = peak(sounds::ArrowRelease);
    for (std::string_view name : {sounds::ArrowHit, sounds::EnemyHit, sounds::EnemyDeath, sounds::Throw, sounds::Beam,
                                  sounds::Charge, sounds::BossEntrance, sounds::CoinPickup, sounds::Coin,
                                  sounds::PlayerHurt, sounds::Footstep, sounds::EnemyIdle})
        EXPECT_LE(peak(name), bow + 1e-4f) << name;
}

TEST(SoundBankTest, MusicLoopsStartAndEndInSilence) {
    for (std::string_view name : {sounds::MenuMusic, sounds::GameplayMusic}) {
        AudioClipRef clip = SoundBank::Game().Find(name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->Length(), 8.0f, 1e-3f);
        EXPECT_LT(std::abs(clip->samples.front()), 0.01f) << name;
        // When the clip loops, its last sample is followed by its first. With both below 0.01 in
        // size, the jump between them stays under 0.02.
        EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << name;
    }
}

}  // namespace
}  // namespace qf
