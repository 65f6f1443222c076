// Granting the chosen ability and closing the ability panel.
#include "game/player/AbilitiesState.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/ads/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/PlayerAbilities.h"

namespace quiverfall {

// Turns a tap on a choice into three steps: PlayerAbility stores and applies the ability,
// offCanvas closes the panel, and PlayPowerupParticle shows an effect. Start binds them to the
// button on the same object. They reach the hero through PlayerAbilities::Instance and test it, as
// it may be absent. CloseAbilityPanel is a free function, so it serves other panels as well.
void AbilitiesState::Reflect(qf::TypeBuilder<AbilitiesState>& t) {
    t.Field("playerAbilities", &AbilitiesState::playerAbilities)
        .Field("parIndex", &AbilitiesState::parIndex)
        .Method("PlayerAbility", &AbilitiesState::PlayerAbility)
        .Method("offCanvas", &AbilitiesState::offCanvas)
        .Method("PlayPowerupParticle", &AbilitiesState::PlayPowerupParticle)
        .Method("AngelAnimation", &AbilitiesState::AngelAnimation);
}

// Time is restored and the enemies are scheduled even if no panel is found, so a missing panel
// does not leave the game paused.
void CloseAbilityPanel(qf::GameObject* panel) {
    PlayerAbilities* abilities = PlayerAbilities::Instance.Get();
    if (!panel && abilities) panel = abilities->abilityCanvas.Get();
    if (panel) panel->SetActive(false);
    qf::Time::SetTimeScale(1);
    LevelManager* level = GameManager::Level();
    // On an angel level the enemies were scheduled at the start already.
    if (level && !level->isAngleLevel)
        level->Invoke("InvokeEnemies", AbilitiesState::kEnemiesDelay, [level] { level->InvokeEnemies(); });
}

void AbilitiesState::Start() {
    auto* button = GetComponent<qf::Button>();
    if (!button) {
        qf::PlatformLog::Error("Quiverfall: the ability choice '" + gameObject->name + "' is not on a button");
        return;
    }
    // The listener may outlive this component; the handle lets it find that out and do nothing.
    qf::Handle<AbilitiesState> self(this);
    for (void (AbilitiesState::*handler)() :
         {&AbilitiesState::PlayerAbility, &AbilitiesState::offCanvas, &AbilitiesState::PlayPowerupParticle})
        button->onClick.AddListener([self, handler] {
            if (self) (self.Get()->*handler)();
        });
}

void AbilitiesState::PlayerAbility() {
    GameManager* gm = GameManager::Current();
    PlayerPrefManager* prefs = GameManager::Store();
    if (!prefs) return;
    const std::string name(AbilityName(playerAbilities));
    prefs->SetAbility(name, 1);
    PlayerAbilities* abilities = PlayerAbilities::Instance.Get();
    // The two rings exclude each other: the one owned before goes, with its routines.
    if (playerAbilities == AllPlayerAbilities::SwordCircle || playerAbilities == AllPlayerAbilities::FireCircle) {
        // These literals must match the names AbilityName gives, or the other ring would stay
        // stored as owned.
        prefs->SetAbility(playerAbilities == AllPlayerAbilities::SwordCircle ? "FireCircle" : "SwordCircle", 0);
        if (abilities && abilities->circularAbilityPos && abilities->circularAbilityPos->ChildCount() > 0) {
            // Stops every routine of PlayerAbilities, so it must precede the grant below, which
            // may start new ones. Choosing the ring already worn also removes the present one
            // first.
            abilities->StopAllRoutines();
            qf::Engine::Current().Destroy(abilities->circularAbilityPos->GetChild(0)->gameObject);
        }
    }
    if (abilities) abilities->PlayerAbility(playerAbilities);
    if (Analytics* analytics = Analytics::Instance.Get()) {
        analytics->LogDesignEvent("PlayerAbility:" + name + ":Pressed");
        // Without a stage its name is empty, and the event reads "LevelAbility:Heal::" before the
        // level.
        const LevelLoader* stage = gm->Stage(gm->currentStageForEvent);
        analytics->LogDesignEvent("LevelAbility:" + name + ":" + (stage ? stage->stageName : std::string()) + ":" +
                                  gm->currentLevelForEvent);
    }
}

void AbilitiesState::offCanvas() {
    CloseAbilityPanel();
}

void AbilitiesState::PlayPowerupParticle() {
    if (playerAbilities == AllPlayerAbilities::Heal) return;
    PlayerAbilities* abilities = PlayerAbilities::Instance.Get();
    if (!abilities) return;
    const auto& particles = abilities->powerUpParticles;
    if (particles.empty()) {
        qf::PlatformLog::Error("Quiverfall: the hero '" + abilities->gameObject->name +
                               "' has no power-up particles to play");
        return;
    }
    // Relies on an exclusive upper bound: four effects give 0 to 3. An empty list has no valid
    // index, hence the return above.
    parIndex = qf::Random::Range(0, static_cast<int>(particles.size()));
    if (qf::ParticleSystem* effect = particles[static_cast<size_t>(parIndex)].Get()) {
        effect->gameObject->SetActive(true);
        effect->Play();
    }
}

}  // namespace quiverfall
