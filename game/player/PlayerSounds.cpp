// One-shot sounds on the shared effects source, and the music and effects switches.
#include "game/player/PlayerSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/screens/HudManager.h"
#include "game/shared/Constant.h"

namespace quiverfall {

// Plays single clips by name through one effects source and applies the player's music and effects
// choices. The choices live in Constant::Music and Constant::SFX, outside the component, so Start
// just applies them to the listed sources and the HUD icons. The toggles flip a flag and then
// apply it the same way. PlaySound does not look at the flags itself; the switches act on the
// audio sources.
void PlayerSounds::Reflect(qf::TypeBuilder<PlayerSounds>& t) {
    t.Field("effectsSource", &PlayerSounds::effectsSource)
        .Field("footStepSource", &PlayerSounds::footStepSource)
        .Field("footSteps", &PlayerSounds::footSteps)
        .Field("HitSound", &PlayerSounds::HitSound)
        .Field("DeathSound", &PlayerSounds::DeathSound)
        .Field("attackSound", &PlayerSounds::attackSound)
        .Field("powerUpStop", &PlayerSounds::powerUpStop)
        .Field("coinsCollected", &PlayerSounds::coinsCollected)
        .Field("foundAngle", &PlayerSounds::foundAngle)
        .Field("victory", &PlayerSounds::victory)
        .Field("uiClickSound", &PlayerSounds::uiClickSound)
        .Field("pannelOpenSwish", &PlayerSounds::pannelOpenSwish)
        .Field("allMusicAudioSource", &PlayerSounds::allMusicAudioSource)
        .Field("allEffects", &PlayerSounds::allEffects)
        .Method("PlayClickSound", &PlayerSounds::PlayClickSound)
        .Method("MusicToggle", &PlayerSounds::MusicToggle)
        .Method("EffectsToggle", &PlayerSounds::EffectsToggle);
}

namespace {

// Enables or disables the audio component and leaves the object active, so whatever else sits on
// it carries on. The lookup covers the listed object itself; empty entries and objects without a
// source are skipped.
void Switch(const std::vector<qf::Handle<qf::GameObject>>& objects, bool on) {
    for (const auto& object : objects)
        if (object)
            if (auto* source = object->GetComponent<qf::AudioSource>()) source->SetEnabled(on);
}

// The gates come from the level's own data instead of the allEffects list, and are read anew at
// each call. With no level loaded there is nothing to switch.
void SwitchGates(bool on) {
    LevelManager* level = GameManager::Level();
    if (!level) return;
    for (const auto& gate : level->levelsData.Gate)
        if (gate)
            if (auto* source = gate->GetComponent<qf::AudioSource>()) source->SetEnabled(on);
}

HudManager* Hud() {
    return GameManager::Hud();
}

void ShowIcon(qf::Image* icon, const std::string& sprite) {
    if (icon) icon->sprite = sprite;
}

void ShowMusic(bool on) {
    if (HudManager* hud = Hud()) ShowIcon(hud->music.Get(), on ? hud->musicPlay : hud->musicMute);
}

void ShowEffects(bool on) {
    if (HudManager* hud = Hud()) ShowIcon(hud->effects.Get(), on ? hud->effectsPlay : hud->effectsMute);
}

}  // namespace

void PlayerSounds::PlaySound(const qf::ClipRef& clip) {
    PlaySound(clip, 1);
}

void PlayerSounds::PlaySound(const qf::ClipRef& clip, float volumeScale) {
    // Sound is optional: an empty clip, a missing source or a name that FindClip does not resolve
    // results in silence, so callers need no checks of their own.
    if (clip.Empty() || !effectsSource) return;
    if (qf::AudioClipRef sound = qf::AudioSystem::Get().FindClip(clip.name))
        effectsSource->PlayOneShot(sound, volumeScale);
}

void PlayerSounds::Start() {
    Switch(allMusicAudioSource, Constant::Music);
    ShowMusic(Constant::Music);
    Switch(allEffects, Constant::SFX);
    ShowEffects(Constant::SFX);
}

void PlayerSounds::MusicToggle() {
    // The flip comes first because both calls below read the flag. From on, it becomes false, the
    // music sources are disabled and the icon changes to musicMute.
    Constant::Music = !Constant::Music;
    Switch(allMusicAudioSource, Constant::Music);
    ShowMusic(Constant::Music);
}

void PlayerSounds::EffectsToggle() {
    Constant::SFX = !Constant::SFX;
    Switch(allEffects, Constant::SFX);
    ShowEffects(Constant::SFX);
    // The level's gates follow the effects switch, not the music one, and need their own call
    // because Switch covers just the listed objects.
    SwitchGates(Constant::SFX);
}

}  // namespace quiverfall
