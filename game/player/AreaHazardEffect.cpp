// The burning ground and its fade.
#include "game/player/AreaHazardEffect.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/HeroHit.h"

namespace quiverfall {

// Hurts the hero on entering the trigger, and fades a material value to 0 on request. Awake finds
// the material and the property id that the fade and OnDisable write to, and StartFade is the gate
// that keeps a second fade from starting over a running one. Without a material the fade runs its
// time but shows nothing.
void AreaHazardEffect::Reflect(qf::TypeBuilder<AreaHazardEffect>& t) {
    t.Field("fadeDuration", &AreaHazardEffect::fadeDuration)
        .Method("GiveDamage", &AreaHazardEffect::GiveDamage)
        .Method("StartFade", &AreaHazardEffect::StartFade);
}

void AreaHazardEffect::Awake() {
    if (auto* renderer = GetComponent<qf::MeshRenderer>(); renderer && renderer->SharedMaterial())
        material = &renderer->GetMaterial();
    propertyID = qf::Material::PropertyToID("_Cutoff");
}

void AreaHazardEffect::OnEnable() {
    startTime = qf::Time::GameTime();
}

void AreaHazardEffect::OnDisable() {
    if (material) material->SetFloat(propertyID, 0);
}

void AreaHazardEffect::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("Player")) GiveDamage();
}

void AreaHazardEffect::GiveDamage() {
    HitHero(DamageSource::BurningGround);
}

void AreaHazardEffect::StartFade() {
    if (!isFading) StartRoutine(Fade());
}

qf::Routine AreaHazardEffect::Fade() {
    isFading = true;
    const float from = material ? material->GetFloat(propertyID) : 0;
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        // Starting from 0.8 with a 2 s fade, 0.5 s in gives 0.6; a duration of 0 skips the loop
        // and its division.
        if (material) material->SetFloat(propertyID, qf::math::Lerp(from, 0.0f, elapsed / fadeDuration));
        elapsed += qf::Time::DeltaTime();
        co_await qf::NextFrame();
    }
    // The loop's last step stops short of 0, so the end value is set exactly.
    if (material) material->SetFloat(propertyID, 0);
    isFading = false;
}

}  // namespace quiverfall
