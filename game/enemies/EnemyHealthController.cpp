// Damage, death, the floating bar and the target marker of an enemy.
#include "game/enemies/EnemyHealthController.h"

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyKindBase.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerController.h"
#include "game/screens/CoinsManager.h"
#include "game/screens/HealthBarHandler.h"
#include "game/screens/HitSignals.h"
#include "game/screens/HudManager.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

namespace {
// Kinds that hand the health component its total at start.
bool SuppliesHealth(const qf::Component& c) {
    return c.gameObject->GetComponent<EnemyKindBase>() != nullptr;
}
}  // namespace

void EnemyHealthController::Reflect(qf::TypeBuilder<EnemyHealthController>& t) {
    t.Field("forceAdd", &EnemyHealthController::forceAdd)
        .Field("knockDownTime", &EnemyHealthController::knockDownTime)
        .Field("glowIndicator", &EnemyHealthController::glowIndicator)
        .Field("enemyParticles", &EnemyHealthController::enemyParticles)
        .Field("totalHealth", &EnemyHealthController::totalHealth)
        .Field("deadTime", &EnemyHealthController::deadTime)
        .Field("rb", &EnemyHealthController::rb)
        .Field("healthBar", &EnemyHealthController::healthBar)
        .Field("offset", &EnemyHealthController::offset)
        .Field("duration", &EnemyHealthController::duration)
        .Field("coinsManager", &EnemyHealthController::coinsManager)
        .Field("targetScale", &EnemyHealthController::targetScale)
        .Method("HitEffect", &EnemyHealthController::HitEffect)
        .Method("IndicatesEnemy", &EnemyHealthController::IndicatesEnemy)
        .Method("DeactivateIndicator", &EnemyHealthController::DeactivateIndicator)
        .Method("DestroyCannon", &EnemyHealthController::DestroyCannon)
        .Method("ScaleEnemy", &EnemyHealthController::ScaleEnemy)
        .Method("DeActiveEnemy", &EnemyHealthController::DeActiveEnemy)
        .Method("DeathParticle", &EnemyHealthController::DeathParticle)
        .Method("KinematicEnable", &EnemyHealthController::KinematicEnable)
        .Check("totalHealth",
               [](const EnemyHealthController& h) {
                   // HitEffect divides by the total, so 0 passes only when a kind component is
                   // there to supply one.
                   return h.totalHealth > 0 || SuppliesHealth(h) ? std::string()
                                                                 : std::string("needs a total health above 0");
               })
        // Without it the death is never raised and the level never clears.
        .Check("EnemyAnimationController", [](const EnemyHealthController& h) {
            return h.gameObject->GetComponent<EnemyAnimationController>()
                       ? std::string()
                       : std::string("needs an EnemyAnimationController beside its health");
        });
}

void EnemyHealthController::OnEnable() {
    canPlayHurtAnim = true;
    // The id is kept because the callback captures this object: OnDisable needs it to unsubscribe,
    // and each enable subscribes anew.
    indicatorListener = PlayerController::deactivateIndicators.AddListener([this] { DeactivateIndicator(); });
}

void EnemyHealthController::OnDisable() {
    PlayerController::deactivateIndicators.RemoveListener(indicatorListener);
    indicatorListener = 0;
}

void EnemyHealthController::Start() {
    cam = qf::Camera::Main();
    targetObject = transform;
    HudManager* hud = GameManager::Hud();
    const qf::GameObject* bar = healthBar.Get();
    // An empty path means the enemy has no bar by choice; only a path that yields no template is
    // reported.
    if (!bar && !healthBar.Path().empty())
        qf::PlatformLog::Error("Quiverfall: the health bar '" + healthBar.Path() + "' of '" + gameObject->name +
                               "' cannot be read; it fights without one");
    if (bar && hud && hud->hudPannel) {
        temp = qf::Engine::Current().Instantiate(*bar, hud->hudPannel->transform);
        healthBarHandler = temp->GetComponent<HealthBarHandler>();
        barRect = temp->GetComponent<qf::RectTransform>();
    }
    if (GameManager* gm = GameManager::Current()) player = gm->player;
    // Health is kept as a fraction, so it starts at 1 whatever totalHealth is.
    currentHealth = 1;
    if (healthBarHandler) healthBarImage = healthBarHandler->simpleBar;
    if (healthBarImage) healthBarImage->SetFillAmount(1);
    // Taken before any hit can stretch the body, this is the scale every shake returns to.
    originalScale = transform->GetLocalScale();
    gameObject->GetOrAddComponent<HitFlash>()->Prepare();  // no hit makes materials mid-fight
}

void EnemyHealthController::Update() {
    // Runs ahead of the early return so that catch-ups still expire when there is no bar to place.
    AdvanceLerpingBar(qf::Time::DeltaTime());
    if (!targetObject || !temp || !barRect || !cam) return;
    // The offset is added in world space before projecting: a target at (2, 0, 5) with the default
    // offset puts the bar at the screen point of (2, 3, 5). The depth in z is dropped.
    qf::Vector3 screen = cam->WorldToScreenPoint(targetObject->GetPosition() + offset);
    barRect->PlaceAtScreenPoint({screen.x, screen.y});
}

void EnemyHealthController::HitEffect(float damage) {
    ShowHit(*gameObject, damage);
    // With totalHealth 200, a hit of 50 takes 0.25, so the fraction falls from 1 to 0.75 and the
    // fourth such hit reaches 0 and starts the death.
    currentHealth -= damage / totalHealth;
    if (currentHealth <= 0 && !isDead)
        DeathSequence();
    else
        DamageSequence();
}

void EnemyHealthController::DamageSequence() {
    if (canShake) {
        canShake = false;
        const qf::Vector3 stretched{originalScale.x, 1.2f * originalScale.y, originalScale.z};
        // The stretch and the shake run together for 0.5 s. Ending on the scale saved at Start,
        // not on the one found at the hit, keeps a hit that lands mid-stretch from making the
        // stretch permanent.
        qf::Tweens::NewSequence()
            .Append(qf::Tweens::Scale(*transform, stretched, 0.5f).SetEase(qf::Ease::Linear))
            .Join(qf::Tweens::ShakeScale(*transform, 0.5f, 0.4f, 10, 90, true))
            .OnComplete([this] { transform->SetLocalScale(originalScale); });
    }
    if (healthBarImage) {
        healthBarImage->SetFillAmount(currentHealth);
        // The front bar jumps at once; its fill is then read back as the target shared by all
        // catch-ups, so a new hit also redirects one already moving.
        endValue = healthBarImage->FillAmount();
        StartLerpingBar();
    }
    if (enemyParticles) enemyParticles->PlayParticle(enemyParticles->hurt.Get());
    if (rb) {
        // A kinematic body ignores forces, so it is freed first and KinematicEnable locks it again
        // after knockDownTime.
        rb->SetKinematic(false);
        // Points from the hero to the enemy; with no hero it is zero and the force does nothing.
        qf::Vector3 away =
            player ? qf::math::Normalized(transform->GetPosition() - player->transform->GetPosition()) : qf::Vector3(0);
        rb->AddForce(forceAdd * away, qf::ForceMode::Force);
        Invoke("KinematicEnable", knockDownTime);
    }
    // Ranged enemies clear canPlayHurtAnim while attacking, and a dying enemy must not have its
    // death animation interrupted.
    if (!isDead && canPlayHurtAnim)
        if (auto* animation = GetComponent<EnemyAnimationController>()) animation->Hit();
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlaySound(sounds->HitSound);
    canShake = true;
}

// In this order: the death event's listeners find the enemy dead and no longer a target.
void EnemyHealthController::DeathSequence() {
    // Set before anything else, so a further hit during the sequence goes to DamageSequence and
    // cannot start a second death.
    isDead = true;
    StartLerpingBar();
    gameObject->tag = "Untagged";
    gameObject->layer = qf::Layers::IgnoreBullet;
    // The names given to Invoke are those registered in Reflect; rename them together.
    Invoke("DeathParticle", 0.1f);
    // Detached from the enemy, the particle is not switched off with it when DeActiveEnemy runs.
    if (enemyParticles && enemyParticles->death) enemyParticles->death->transform->SetParent(nullptr);
    qf::Engine& engine = qf::Engine::Current();
    if (temp) engine.Destroy(temp.Get(), 1);
    if (healthBarImage) engine.Destroy(healthBarImage.Get(), 1);
    auto* animation = GetComponent<EnemyAnimationController>();
    if (animation) {
        // Death() raises the hub event before the next line sets the flag, so during that event
        // this component's isDead is true while the animation controller's dead is still false.
        animation->Death();
        animation->dead = true;
    }
    Invoke("DeActiveEnemy", deadTime);
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlaySound(sounds->DeathSound);
    if (coinsManager) coinsManager->Die();
    if (auto* ranged = GetComponent<ProjectileEnemiesBase>()) ranged->StopCoroutines();
    // Whatever its kind, a dead enemy's agent stops where it fell, in this frame (the ranged
    // kinds stop theirs above; a melee enemy would walk on to its last destination).
    if (auto* agent = GetComponent<qf::NavMeshAgent>(); agent && agent->IsEnabled()) agent->SetStopped(true);
    DeactivateIndicator();
}

void EnemyHealthController::StartLerpingBar() {
    // Quick hits each get their own catch-up; past eight at once the oldest is taken over.
    Catchup* slot = &catchups[0];
    for (Catchup& c : catchups)
        if (!c.active) {
            slot = &c;
            break;
        }
    *slot = Catchup{true, false, 0.5f, 0, 0, qf::Time::FrameCount()};
}

// Waits of scaled time end on the first frame that reaches them; the bar is set once per frame
// while a catch-up moves, and lands on the latest health when it ends.
void EnemyHealthController::AdvanceLerpingBar(float deltaTime) {
    for (Catchup& c : catchups) {
        if (!c.active) continue;
        qf::Image* bar = healthBarHandler ? healthBarHandler->lerpingBar.Get() : nullptr;
        if (!c.moving) {
            // A hit taken earlier in this frame would otherwise have the whole frame's time
            // deducted from its half second.
            if (c.startFrame == qf::Time::FrameCount()) continue;
            c.wait -= deltaTime;
            if (c.wait > 0) continue;
            // Death cancels a catch-up that is still waiting; one already moving runs on while the
            // bar exists.
            if (isDead || !bar) {
                c.active = false;
                continue;
            }
            c.moving = true;
            // Read only now, since earlier catch-ups may have moved the bar during the wait.
            c.from = bar->FillAmount();
        }
        if (!bar) {
            c.active = false;
            continue;
        }
        // With duration 0.8, from 1 and endValue 0.75, the bar stands at 0.875 when elapsed is
        // 0.4. Past the duration it is set to endValue exactly, and a duration of 0 goes straight
        // there without dividing.
        if (c.elapsed < duration) {
            bar->SetFillAmount(qf::math::Lerp(c.from, endValue, c.elapsed / duration));
            c.elapsed += deltaTime;
        } else {
            bar->SetFillAmount(endValue);
            c.active = false;
        }
    }
}

void EnemyHealthController::IndicatesEnemy() {
    if (glowIndicator) glowIndicator->SetActive(true);
}

void EnemyHealthController::DeactivateIndicator() {
    if (glowIndicator) glowIndicator->SetActive(false);
}

void EnemyHealthController::DestroyCannon() {
    // Switching off the parent takes this object with it; an enemy at the scene root is left as it
    // is.
    if (qf::Transform* parent = transform->GetParent()) parent->gameObject->SetActive(false);
}

void EnemyHealthController::ScaleEnemy() {
    // The return scale is whatever the enemy has at the call; growing and shrinking take 0.2 s
    // each.
    const qf::Vector3 back = transform->GetLocalScale();
    qf::Tweens::NewSequence()
        .Append(qf::Tweens::Scale(*transform, targetScale, 0.2f))
        .Append(qf::Tweens::Scale(*transform, back, 0.2f));
}

void EnemyHealthController::DeActiveEnemy() {
    gameObject->SetActive(false);
}

void EnemyHealthController::DeathParticle() {
    if (enemyParticles) enemyParticles->PlayParticle(enemyParticles->death.Get());
}

void EnemyHealthController::KinematicEnable() {
    if (!rb) return;
    // The speed is cleared before the body is locked, so nothing of this knockback carries over to
    // the next one.
    rb->SetVelocity(qf::Vector3(0));
    rb->SetKinematic(true);
}

}  // namespace quiverfall
