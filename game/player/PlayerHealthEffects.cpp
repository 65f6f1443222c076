// The hero's health, its bar and number, and the shared steps of every hit.
#include "game/player/PlayerHealthEffects.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/TextFormat.h"
#include "game/player/Destroy.h"
#include "game/player/HeroHit.h"
#include "game/player/MeleeDamage.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

// Keeps the hero's health in the value of the HUD slider, which the damage steps, the number and
// the saved health all work from. Start copies the bar onto the HUD and loads the stored values,
// and Update makes bar and number trail the hero on screen. A damage source calls the hit steps
// itself, so TakeDamage has to come before ShowHealth and DeathTest for them to see the new value.
// DeathTest sets isDead and raises the death event; OnRevive refills the health and clears the
// flag; OnDisable saves what a living hero has left.
void PlayerHealthEffects::Reflect(qf::TypeBuilder<PlayerHealthEffects>& t) {
    t.Field("hit", &PlayerHealthEffects::hit)
        .Field("healEffect", &PlayerHealthEffects::healEffect)
        .Field("deathEffect", &PlayerHealthEffects::deathEffect)
        .Field("isDead", &PlayerHealthEffects::isDead)
        .Field("playerHurt", &PlayerHealthEffects::playerHurt)
        .Field("healthBar", &PlayerHealthEffects::healthBar)
        .Field("offset", &PlayerHealthEffects::offset)
        .Field("totalHealth", &PlayerHealthEffects::totalHealth)
        .Field("offsetHealthText", &PlayerHealthEffects::offsetHealthText)
        .Field("damageAmtText", &PlayerHealthEffects::damageAmtText)
        .Method("OnRevive", &PlayerHealthEffects::OnRevive)
        .Method("IncreaseHealth", &PlayerHealthEffects::IncreaseHealth)
        .Method("DamageAmount", &PlayerHealthEffects::DamageAmount);
}

namespace {
PlayerPrefManager* Prefs() {
    return GameManager::Store();
}

// Gives the lookup of each component type the same signature, so different types fit in one table
// of function pointers. The result is null when the object has no such component.
template <class T>
IDamage* DamageOf(const qf::GameObject& source) {
    return source.GetComponent<T>();
}
// The damage components the hero's contact reaches, in this order; each is looked up once the
// one before has hit. Lasers, self-deactivating projectiles and burning ground hurt through their
// own bindings and triggers.
constexpr IDamage* (*kReachedByContact[])(const qf::GameObject&) = {DamageOf<Destroy>, DamageOf<MeleeDamage>,
                                                                    DamageOf<MeleeWeaponEnemy>};
}  // namespace

void PlayerHealthEffects::Start() {
    // Published first, so HeroIsDead answers for this hero from here on; a hero that starts later
    // takes the place over.
    Instance = this;
    // Room for the effects' particles now, so the first hit's burst allocates nothing.
    for (qf::ParticleSystem* effect : {hit.Get(), healEffect.Get(), deathEffect.Get()})
        if (effect) effect->Reserve();
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnlevelClear.Add(this, &PlayerHealthEffects::IncreaseHealth);
        hub->OnPlayerRevive.Add(this, &PlayerHealthEffects::OnRevive);
    }
    cam = qf::Camera::Main();
    targetObject = transform;
    HudManager* hud = GameManager::Hud();
    const qf::GameObject* bar = healthBar.Get();
    if (!bar && !healthBar.Path().empty())
        qf::PlatformLog::Error("Quiverfall: the hero's health bar '" + healthBar.Path() +
                               "' cannot be read; the hero takes no damage");
    // Without the template, the HUD or its panel no slider is taken here. While playerHealth is
    // unset, Health gives 0, TakeDamage does nothing and DeathTest returns early, so the hero
    // cannot die through these steps.
    if (bar && hud && hud->hudPannel) {
        qf::GameObject* copy = qf::Engine::Current().Instantiate(*bar, hud->hudPannel->transform);
        temp = copy->GetComponent<qf::RectTransform>();
        playerHealth = copy->GetComponentInChildren<qf::Slider>(true);
    }
    if (totalHealth) numberRect = totalHealth->GetComponent<qf::RectTransform>();
    PlayerPrefManager* prefs = Prefs();
    if (prefs) playerTotalHealth = static_cast<float>(prefs->GetPlayerMaxHealth());
    if (playerHealth) {
        // The maximum goes in first, so the stored health is set against this level's range and
        // not the template's. Without a store the hero starts full at the default maximum.
        playerHealth->SetMaxValue(playerTotalHealth);
        playerHealth->SetValue(prefs ? prefs->GetPlayerCurrentHealth() : playerTotalHealth);
    }
    ShowHealth();
}

void PlayerHealthEffects::Update() {
    // The bar's copy is required for the number too: with no bar, the number is not moved either.
    if (!targetObject || !temp || !cam) return;
    Follow(temp.Get(), offset, currentScreenPos, targetScreenPos, smoothedScreenPos);
    if (numberRect) Follow(numberRect.Get(), offsetHealthText, currentHealthPos, targetHealthPos, smoothedHealthPos);
    // Set after both elements had their first Follow. Setting it inside Follow would let the bar
    // snap to its place but make the number glide in from screen point (0, 0).
    placed = true;
}

// Eases the element towards the hero's screen point, a fifth of the way per 1/25 s.
void PlayerHealthEffects::Follow(qf::RectTransform* element, qf::Vector3 worldOffset, qf::Vector3& current,
                                 qf::Vector3& target, qf::Vector3& smoothed) {
    target = cam->WorldToScreenPoint(targetObject->GetPosition() + worldOffset);
    if (!placed) current = target;
    // At 60 frames per second the factor is 0.083, so a gap of 60 pixels shrinks by 5 in that
    // frame. The clamp makes frames of 0.2 s or longer land on the target instead of passing it.
    smoothed = current + (target - current) * qf::math::Clamp01(qf::Time::DeltaTime() * 5);
    current = smoothed;
    element->PlaceAtScreenPoint({smoothed.x, smoothed.y});
}

// A level left alive carries its health on once a value is stored; a level left dead writes
// nothing, so the next one does not start at 0.
void PlayerHealthEffects::OnDisable() {
    PlayerPrefManager* prefs = Prefs();
    // A hero that died and was revived counts as alive here, because OnRevive cleared isDead.
    if (isDead || !prefs || !playerHealth) return;
    if (!qf::PreferenceStore::Instance().HasKey("CurrentHealth")) return;
    prefs->SetPlayerCurrentHealth(playerHealth->Value());
    ShowHealth();
}

// Shows the damage but does not subtract it; TakeDamage does that. Through PopDamage the fraction
// is cut off, so a hit of 12.7 shows "-12" while the slider loses 12.7.
void PlayerHealthEffects::DamageAmount(int damage) {
    if (damageAmtText) {
        damageAmtText->gameObject->SetActive(true);
        damageAmtText->text = "-" + std::to_string(damage);
    }
    ShakeCamera(0.4f);
}

void PlayerHealthEffects::OnRevive() {
    if (PlayerPrefManager* prefs = Prefs()) prefs->SetPlayerCurrentHealth(playerTotalHealth);
    // The refill and the cleared flag belong together. With the flag alone cleared, the slider
    // would still read 0 and the next DeathTest would kill the hero again, whatever the damage
    // was.
    if (playerHealth) playerHealth->SetValue(playerTotalHealth);
    ShowHealth();
    isDead = false;
}

void PlayerHealthEffects::PlayHit() {
    if (hit) {
        hit->gameObject->SetActive(true);
        hit->Play();
    }
}

void PlayerHealthEffects::PlayHurtSound() {
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(playerHurt);
}

void PlayerHealthEffects::ShakeCamera(float intensity) {
    if (GameManager* gm = GameManager::Current()) gm->ShakeCamera(intensity);
}

void PlayerHealthEffects::TakeDamage(float damage) {
    // A hit of 20 on a health of 8 ends at 0, not -12, because the slider stops at its minimum.
    // DeathTest's exact comparison with 0 relies on this.
    if (playerHealth) playerHealth->SetValue(playerHealth->Value() - damage);
}

void PlayerHealthEffects::ShowHealth() {
    if (totalHealth && playerHealth) totalHealth->text = FormatNumber(playerHealth->Value());
}

void PlayerHealthEffects::DeathTest(bool full) {
    // A remainder such as 0.4 still counts as alive. isDead is not checked here, so a second call
    // at 0 would raise the death event again; callers have to skip a hero that is already dead.
    if (!playerHealth || playerHealth->Value() != 0) return;
    // Set before the event goes out, so listeners that ask HeroIsDead already get true.
    isDead = true;
    if (full && deathEffect) {
        deathEffect->gameObject->SetActive(true);
        deathEffect->Play();
    }
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnPlayerDeathInvoke();
    // Written after the death event's invocation, so its value is not yet set by this hit when
    // that call starts.
    if (full)
        if (PlayerPrefManager* prefs = Prefs()) prefs->SetCanPlay(1);
}

// The hero's contacts: the damage components reached by contact, then the tagged hazards.
void PlayerHealthEffects::OnTriggerEnter(qf::Collider& other) {
    qf::GameObject& source = *other.gameObject;
    // The loop does not stop at the first match: an object carrying both Destroy and MeleeDamage
    // has GiveDamage called on each, and its tag is still tested afterwards.
    for (auto damageOf : kReachedByContact)
        if (IDamage* damage = damageOf(source)) damage->GiveDamage();
    if (source.CompareTag("Beam")) HitHero(*this, DamageSource::Beam);
    if (source.CompareTag("Cone")) HitHero(*this, DamageSource::Cone);
}

}  // namespace quiverfall
