// The hero's health bar, number, popup and effects.
#include "game/scenes/GameplayHeroHealth.h"

#include <algorithm>
#include <string>

#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiBuilders.h"
#include "game/player/DamagePopup.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

namespace {

// Makes one of the hero's one-shot effects as a child of the hero, 1.1 units above its origin, so
// it moves with the hero. It is only set up here and stays idle until something plays it.
qf::ParticleSystem* Effect(qf::Engine& engine, qf::Transform* hero, const char* name, qf::Color from, qf::Color to,
                           int burst) {
    qf::GameObject* object = engine.CreateGameObject(name, hero);
    object->transform->SetLocalPosition({0, 1.1f, 0});
    auto* effect = object->AddComponent<qf::ParticleSystem>();
    effect->playOnEnable = false;
    effect->duration = 0.4f;
    // With no steady emission the burst is the whole effect: 16 particles for a hit, 24 for a
    // heal, 40 for a death.
    effect->emissionRate = 0;
    effect->burstCount = burst;
    effect->startSpeed = 3;
    effect->startLifetime = 0.6f;
    effect->startSize = 0.25f;
    effect->spreadAngle = 70;
    effect->gravity = 0.5f;
    effect->startColor = from;
    // The three callers pass an end colour with alpha 0, so the particles fade out instead of
    // vanishing at full strength.
    effect->endColor = to;
    return effect;
}

// Starts with empty text, so nothing shows until a value is written to it.
qf::Text* Label(qf::Engine& engine, qf::Transform* parent, const char* name, qf::Vector2 size, float fontSize,
                qf::Color color) {
    qf::Text* text = qf::Label(engine, parent, name, "", size, {0, 0}, fontSize);
    text->color = color;
    text->outlineWidth = 0.08f;
    return text;
}

}  // namespace

// Fills only the fields that are still empty, so whatever the hero's template set is kept and a
// second call adds no duplicate effects or labels.
void BuildHeroHealth(qf::Engine& engine, qf::GameObject& hero, HudManager& hud) {
    auto* health = hero.GetOrAddComponent<PlayerHealthEffects>();
    if (health->healthBar.Path().empty()) health->healthBar = qf::TemplateRef(kHeroHealthBar);
    if (health->playerHurt.Empty()) health->playerHurt = qf::ClipRef(std::string(qf::sounds::PlayerHurt));
    if (!health->hit)
        health->hit = Effect(engine, hero.transform, "HitEffect", {1, 0.25f, 0.2f, 1}, {1, 0.5f, 0.3f, 0}, 16);
    if (!health->healEffect)
        health->healEffect = Effect(engine, hero.transform, "HealEffect", {0.4f, 1, 0.5f, 1}, {0.8f, 1, 0.8f, 0}, 24);
    if (!health->deathEffect)
        health->deathEffect =
            Effect(engine, hero.transform, "DeathEffect", {0.5f, 0.5f, 0.55f, 1}, {0.2f, 0.2f, 0.2f, 0}, 40);
    // The number sits clear above the bar as the gameplay camera sees them (about 40 pixels
    // per world unit of height on a 1080-wide screen).
    health->offsetHealthText.y = std::max(health->offsetHealthText.y, health->offset.y + 0.9f);
    qf::Transform* layer = hud.hudPannel ? hud.hudPannel->transform : nullptr;
    // Without a HUD layer the number and popup stay unset, while the bar, sound and effects above
    // are already in place.
    if (!layer) return;
    if (!health->totalHealth)
        health->totalHealth = Label(engine, layer, "HealthNumber", {160, 50}, 34, qf::Color::White());
    // The popup hangs under the number, so totalHealth must be set first; it then follows the
    // number, 60 units above it.
    if (!health->damageAmtText) {
        qf::Text* popup =
            Label(engine, health->totalHealth->transform, "DamagePopup", {200, 70}, 52, {1, 0.3f, 0.25f, 1});
        popup->transform->SetLocalPosition({0, 60, 0});
        popup->gameObject->AddComponent<DamagePopup>();
        auto* rise = popup->gameObject->AddComponent<qf::TweenAnimation>();
        rise->preset = "Pulse";
        rise->duration = 0.3f;
        rise->amount = 0.35f;
        // The pulse is tied to enabling, so showing the popup again replays it without a separate
        // call.
        rise->playOnEnable = true;
        popup->gameObject->SetActive(false);
        health->damageAmtText = popup;
    }
}

}  // namespace quiverfall
