// Applying the owned abilities, opening the ability panel, and the ring operations.
#include "game/player/PlayerAbilities.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/BulletAttack.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

void PlayerAbilities::Reflect(qf::TypeBuilder<PlayerAbilities>& t) {
    t.Field("FireCircle", &PlayerAbilities::FireCircle)
        .Field("SwordCircle", &PlayerAbilities::SwordCircle)
        .Field("circularAbilityPos", &PlayerAbilities::circularAbilityPos)
        .Field("speedBullets", &PlayerAbilities::speedBullets)
        .Field("isFreezingArrow", &PlayerAbilities::isFreezingArrow)
        .Field("canThrow", &PlayerAbilities::canThrow)
        .Field("abilityCanvas", &PlayerAbilities::abilityCanvas)
        .Field("powerUpParticles", &PlayerAbilities::powerUpParticles)
        .Method("CallALlAbilities", &PlayerAbilities::CallALlAbilities)
        .Method("canvasOn", &PlayerAbilities::canvasOn)
        .Method("Delay", &PlayerAbilities::Delay)
        .Method("StopRoutines", &PlayerAbilities::StopRoutines)
        .Method("FreezingArrow", &PlayerAbilities::FreezingArrow)
        .Method("Speeddecrease", &PlayerAbilities::Speeddecrease)
        .Method("RangeDesc", &PlayerAbilities::RangeDesc)
        .Method("CircleHit", &PlayerAbilities::CircleHit)
        .Method("EnableSwordCircleForDuration", &PlayerAbilities::EnableSwordCircleForDuration);
}

namespace {
// Null without a game manager or a store; the callers then return and leave the hero unchanged.
PlayerPrefManager* Prefs(const GameManager* gm) {
    return gm ? gm->playerPrefManager.Get() : nullptr;
}
}  // namespace

void PlayerAbilities::Start() {
    Instance = this;
    gameManager = GameManager::Current();
    if (GameManager* gm = gameManager.Get()) player = gm->player;
    LevelManager* level = GameManager::Level();
    if (level && level->haveAbilities) Invoke("Delay", kPanelDelay, [this] { Delay(); });
    // Runs last because PlayerAbility reads the game manager and the hero set above; without them
    // the owned abilities would be skipped for this level.
    CallALlAbilities();
}

void PlayerAbilities::canvasOn() {
    Invoke("Delay", kPanelDelay, [this] { Delay(); });
}

void PlayerAbilities::Delay() {
    if (abilityCanvas) abilityCanvas->SetActive(true);
}

void PlayerAbilities::CallALlAbilities() {
    // Relies on AttackSpeed being the highest value to apply and on the values having no gaps: an
    // ability numbered after it would not be applied at a level start.
    for (int a = 0; a <= static_cast<int>(AllPlayerAbilities::AttackSpeed); ++a) {
        auto ability = static_cast<AllPlayerAbilities>(a);
        // Range and heal act once, when granted; their results are stored stats.
        if (ability == AllPlayerAbilities::AttackRange || ability == AllPlayerAbilities::Heal) continue;
        // The speed is a stored stat too: a level start applies it, only a grant raises it.
        if (ability == AllPlayerAbilities::AttackSpeed) {
            ApplyStoredAttackSpeed();
            continue;
        }
        PlayerAbility(ability);
    }
}

void PlayerAbilities::PlayerAbility(AllPlayerAbilities ability) {
    PlayerPrefManager* prefs = Prefs(gameManager.Get());
    // A flag of 1 means owned, so a newly chosen ability must be stored before this is called or
    // the call does nothing.
    if (!prefs || prefs->GetAbility(AbilityName(ability)) != 1) return;
    qf::GameObject* hero = player.Get();
    auto* arrows = hero ? hero->GetComponent<BulletAttack>() : nullptr;
    switch (ability) {
        case AllPlayerAbilities::BouncyArrow:
            if (arrows) arrows->isBouncy = true;
            break;
        // The three arrow patterns write the same field, so the last one applied wins: at a level
        // start that is the owned pattern latest in the enumeration, after a grant the one just
        // granted. Bouncing is a separate flag and combines with any of them.
        case AllPlayerAbilities::singleArrow:
            if (arrows) arrows->bulletType = BulletType::single;
            break;
        case AllPlayerAbilities::multipleForwardArrow:
            if (arrows) arrows->bulletType = BulletType::multipleForward;
            break;
        case AllPlayerAbilities::MultipleLeftRightArrow:
            if (arrows) arrows->bulletType = BulletType::MultipleLeftRight;
            break;
        case AllPlayerAbilities::Heal:
            Heal(*prefs);
            break;
        case AllPlayerAbilities::FireCircle:
            MakeRing(FireCircle);
            break;
        case AllPlayerAbilities::SwordCircle:
            MakeRing(SwordCircle);
            break;
        case AllPlayerAbilities::AttackRange: {
            // The stat is the float under the same key as the flag.
            prefs->SetAttackRange(prefs->GetAttackRange() + kRangeGrant);
            // The finder takes the new total from the store, not a step of its own: a stored range
            // of 15 becomes 17 in both places.
            if (auto* finder = hero ? hero->GetComponent<IdentifyEnemy>() : nullptr)
                finder->attackRange = prefs->GetAttackRange();
            break;
        }
        case AllPlayerAbilities::FreezingArrow:
            FreezingArrow();
            break;
        case AllPlayerAbilities::AttackSpeed: {
            auto* animation = hero ? hero->GetComponent<PlayerAnimationController>() : nullptr;
            // The grant builds on the speed the animator runs at now, or on 1 without an animator.
            // From 1 the first grant stores 1.2 and the next 1.4, and the stored figure is then
            // handed back to the animator.
            float current = animation && animation->anim ? animation->anim->GetFloat(animation->speed) : 1.0f;
            prefs->SetAttackSpeed(current + kSpeedGrant);
            if (animation) animation->AttackSpeedIncrease(prefs->GetAttackSpeed());
            break;
        }
        default:
            break;
    }
}

// Kept apart from PlayerAbility because that path adds kSpeedGrant on each call: a stored 1.2 must
// still be 1.2 after the next level start, not 1.4.
void PlayerAbilities::ApplyStoredAttackSpeed() {
    PlayerPrefManager* prefs = Prefs(gameManager.Get());
    if (!prefs || prefs->GetAbility(AbilityName(AllPlayerAbilities::AttackSpeed)) != 1) return;
    qf::GameObject* hero = player.Get();
    if (auto* animation = hero ? hero->GetComponent<PlayerAnimationController>() : nullptr)
        animation->AttackSpeedIncrease(prefs->GetAttackSpeed());
}

// The heal starts from the health carried between levels, not from what the hero has left in
// this one; the bar shows at most this level's maximum.
void PlayerAbilities::Heal(PlayerPrefManager& prefs) {
    PlayerHealthEffects* health = PlayerHealthEffects::Instance.Get();
    if (health && health->healEffect) health->healEffect->Play();
    // Both figures are stored before the bar is touched, so the heal counts even when no health
    // component is there to show it. A stored maximum of 100 and health of 40 are written as 120
    // and 90.
    prefs.SetPlayerMaxHealth(prefs.GetPlayerMaxHealth() + kHealthGrant);
    prefs.SetPlayerCurrentHealth(prefs.GetPlayerCurrentHealth() + kHealAmount);
    if (health && health->playerHealth) {
        health->playerHealth->SetValue(prefs.GetPlayerCurrentHealth());
        health->ShowHealth();
    }
}

void PlayerAbilities::MakeRing(const qf::TemplateRef& ring) {
    // The limit counts the children of the ring parent, whatever they are: with two or more no
    // ring is added, which also stops repeated grants from piling up copies.
    if (!circularAbilityPos || circularAbilityPos->ChildCount() > 1) return;
    qf::GameObject* shape = ring.Get();
    if (!shape) {
        qf::PlatformLog::Error("Quiverfall: the ring '" + ring.Path() + "' cannot be made; the hero goes without it");
        return;
    }
    // This handle is what CircleHit switches off and RingsBack switches on again.
    circle = qf::Engine::Current().Instantiate(*shape, circularAbilityPos.Get());
}

// ---- scene-bindable ----------------------------------------------------------------------------

void PlayerAbilities::FreezingArrow() {
    // Applying it twice switches freezing off again.
    if (isFreezingArrow && canThrow) {
        isFreezingArrow = false;
    } else {
        isFreezingArrow = true;
        // Freezing needs both flags, so turning it on also restores canThrow; turning it off
        // leaves canThrow set.
        canThrow = true;
    }
}

void PlayerAbilities::tempABilities(qf::GameObject* panel) {
    if (!panel) return;
    bool open = panel->ActiveSelf();
    panel->SetActive(!open);
    // Closing the panel restores normal speed and opening it stops scaled time, which also holds
    // back the delayed opening started by canvasOn.
    qf::Time::SetTimeScale(open ? 1.0f : 0.0f);
}

// Resets only the running animator. The stored speed is untouched, so an owned attack speed
// returns at the next level start.
void PlayerAbilities::Speeddecrease() {
    auto* animation = player ? player->GetComponent<PlayerAnimationController>() : nullptr;
    if (animation && animation->anim) animation->anim->SetFloat(animation->speed, 1);
}

// Lowers the finder's range for now but not the stored stat: with 17 stored and the finder at 16,
// the next range grant gives 19.
void PlayerAbilities::RangeDesc() {
    if (auto* finder = player ? player->GetComponent<IdentifyEnemy>() : nullptr) finder->attackRange -= 1;
}

void PlayerAbilities::CircleHit() {
    circleHitCount += 1;
    // Sixteen hits leave the rings out; the seventeenth hides them and starts their rest.
    if (circleHitCount <= 16) return;
    if (circle) circle->SetActive(false);
    if (circle1) circle1->SetActive(false);
    StartRoutine(RingsBack());
}

// The count is cleared only after the five seconds are over. If StopRoutines ends the wait, the
// rings stay hidden and the count stays above the limit, so the next CircleHit starts the rest
// afresh.
qf::Routine PlayerAbilities::RingsBack() {
    co_await qf::WaitForSeconds(5);
    if (circle) circle->SetActive(true);
    if (circle1) circle1->SetActive(true);
    circleHitCount = 0;
}

void PlayerAbilities::EnableSwordCircleForDuration(float /*duration: the cycle keeps its own times*/) {
    StartRoutine(SwordCircleCycle());
}

// The first showing lasts 7 seconds and later ones 8, with 10 seconds hidden between them: on at
// 0, off at 7, on at 17, off at 25, on at 35. The loop has no end of its own and runs until the
// component's routines are stopped.
qf::Routine PlayerAbilities::SwordCircleCycle() {
    bool first = true;
    while (true) {
        if (circle1) circle1->SetActive(true);
        co_await qf::WaitForSeconds(first ? 7 : 8);
        first = false;
        if (circle1) circle1->SetActive(false);
        i += 1;
        co_await qf::WaitForSeconds(10);
    }
}

}  // namespace quiverfall
