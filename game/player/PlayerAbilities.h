// Applies the hero's abilities: at every level start all owned ones (but the one-shot range and
// heal), and the one just chosen on the slot machine. On ability levels it opens the ability
// panel 1.5 s after the start. Also the ring operations scenes may bind.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"
#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

class GameManager;
class PlayerPrefManager;

class PlayerAbilities : public qf::Component {
    QF_COMPONENT(PlayerAbilities)
public:
    static void Reflect(qf::TypeBuilder<PlayerAbilities>& t);

    // ---- set on the scene ----
    qf::TemplateRef FireCircle, SwordCircle;       // the two ring templates
    qf::Handle<qf::Transform> circularAbilityPos;  // parent of the ring copies, on the hero
    bool speedBullets = false;
    bool isFreezingArrow = false;  // arrows freeze the enemies they hit while set
    bool canThrow = true;
    qf::Handle<qf::GameObject> abilityCanvas;                      // the ability panel with the slot machine
    std::vector<qf::Handle<qf::ParticleSystem>> powerUpParticles;  // one plays when a non-heal ability is picked

    // Published when the hero first runs.
    static inline qf::Handle<PlayerAbilities> Instance;

    // ---- at run time ----
    qf::Handle<qf::GameObject> player;
    qf::Handle<GameManager> gameManager;
    qf::Handle<qf::GameObject> circle, circle1;  // the ring copy; the second ring slot
    int i = 0, j = 0, circleHitCount = 0;

    static constexpr float kPanelDelay = 1.5f;
    static constexpr float kRangeGrant = 2;  // world units per range grant
    static constexpr int kHealthGrant = 20;  // maximum health per heal
    static constexpr float kHealAmount = 50;
    static constexpr float kSpeedGrant = 0.2f;  // attack animation speed per grant

    // Applies one ability if it is owned.
    void PlayerAbility(AllPlayerAbilities ability);
    // Every owned ability but the one-shot range and heal, in enumeration order.
    void CallALlAbilities();
    // Opens the ability panel 1.5 s later (scaled time).
    void canvasOn();
    void Delay();
    // Ends every timed routine of the component (a ring's rest among them).
    void StopRoutines() { StopAllRoutines(); }

    // ---- scene-bindable ----
    void FreezingArrow();
    void tempABilities(qf::GameObject* panel);
    void Speeddecrease();
    void RangeDesc();
    void CircleHit();
    void EnableSwordCircleForDuration(float duration);

    void Start() override;

private:
    void MakeRing(const qf::TemplateRef& ring);
    void Heal(PlayerPrefManager& prefs);
    // An owned attack speed at a level start: the stored speed, not one more grant.
    void ApplyStoredAttackSpeed();
    qf::Routine RingsBack();
    qf::Routine SwordCircleCycle();
};

}  // namespace quiverfall
