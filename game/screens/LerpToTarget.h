// The coin magnet on a coin: moves the coin along an authored arc, first from where it appears to
// one of its scatter points, later to the hero when the level collects its waiting coins. The
// hero touching a waiting coin collects them all.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class LerpToTarget : public qf::Component {
    QF_COMPONENT(LerpToTarget)
public:
    static void Reflect(qf::TypeBuilder<LerpToTarget>& t);

    float waitTime = 0.1f;      // seconds a move takes
    qf::Vector3 lerpOffset{0};  // arc offsets of the scatter move and of the move to the hero
    qf::Vector3 playerLerpOffset{0};
    qf::Curve lerpCurve, playerLerpCurve;  // arc profiles over 0..1
    // Follow the target while it moves, or aim at where it was when the move began.
    bool transformLerp = false;
    qf::Handle<qf::Transform> target;  // the scatter point; drawn from `targets` when absent
    std::vector<qf::Handle<qf::Transform>> targets;
    qf::Handle<qf::Transform> parentObj;  // deactivated together with the coin
    bool canLerp = true;
    // Played as the coin reaches the hero, quietly: coins come many at once.
    qf::ClipRef collectSound{std::string("CoinPickup")};
    static constexpr float kCollectVolume = 0.45f;

    // Flies the coin to the hero in half a second, following it when `transformLerp`, and puts
    // the coin away on arrival when `destoryOnReach`.
    void LerpToPlayer(qf::Transform* targetTransform, bool transformLerp, bool destoryOnReach);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(qf::Collider& other) override;

private:
    qf::Routine Move(bool destoryOnReach);
    qf::Vector3 curLerpOffset{0};
    qf::Curve curLerpCurve;
    float elapsedTime = 0;
    qf::Vector3 storeTransformPos{0};  // the local position the coin was made at
    qf::RoutineHandle moving;
};

}  // namespace quiverfall
