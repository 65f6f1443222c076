// The game's whole sound set, synthesized by our own code the first time it is asked for (no
// sample files): oscillators, noise and envelopes, shared by every engine in the process.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qf {

// Clip names, as content refers to them.
namespace sounds {
inline constexpr std::string_view ArrowRelease = "ArrowRelease";
inline constexpr std::string_view ArrowHit = "ArrowHit";
inline constexpr std::string_view EnemyHit = "EnemyHit";
inline constexpr std::string_view EnemyDeath = "EnemyDeath";
inline constexpr std::string_view EnemySpawn = "EnemySpawn";
inline constexpr std::string_view EnemyIdle = "EnemyIdle";
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view CoinCollect = "CoinCollect";
inline constexpr std::string_view CoinPickup = "CoinPickup";  // one coin reaching the hero
inline constexpr std::string_view Victory = "Victory";
inline constexpr std::string_view Defeat = "Defeat";
inline constexpr std::string_view Kick = "Kick";  // the kick that breaks a door
inline constexpr std::string_view ButtonClick = "ButtonClick";
inline constexpr std::string_view PanelSwish = "PanelSwish";
inline constexpr std::string_view Beam = "Beam";
inline constexpr std::string_view Charge = "Charge";
inline constexpr std::string_view BossEntrance = "BossEntrance";  // a boss steps into the fight
inline constexpr std::string_view Throw = "Throw";
inline constexpr std::string_view Heal = "Heal";
inline constexpr std::string_view PowerUp = "PowerUp";
inline constexpr std::string_view SlotSpin = "SlotSpin";
inline constexpr std::string_view FoundAngel = "FoundAngel";
inline constexpr std::string_view PlayerHurt = "PlayerHurt";
inline constexpr std::string_view PlayerDeath = "PlayerDeath";
inline constexpr std::string_view Footstep = "Footstep";
inline constexpr std::string_view MenuMusic = "MenuMusic";          // a seamless loop
inline constexpr std::string_view GameplayMusic = "GameplayMusic";  // a seamless loop
}  // namespace sounds

class SoundBank {
public:
    // The process-wide bank, synthesized on first use (thread-safe, a tenth of a second), or read
    // from the folder named by KeepIn when it holds the set this code makes.
    static const SoundBank& Game();
    // Keeps the synthesized set in `folder` (made when missing) for the next runs of the same
    // code; call before the first Game(). A folder that cannot be read or written only costs the
    // synthesis.
    static void KeepIn(const std::filesystem::path& folder);

    // The clip of that name, or null.
    AudioClipRef Find(std::string_view name) const;
    const std::vector<AudioClipRef>& All() const { return clips; }

    static constexpr int kSampleRate = 44100;

private:
    SoundBank();
    static std::filesystem::path& Folder();
    std::vector<AudioClipRef> clips;
};

}  // namespace qf
