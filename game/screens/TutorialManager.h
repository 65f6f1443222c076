// The hints of the first stage: the tutorial canvas while the tutorial door has not been passed
// twice, the steering hand and text on the first level, and on the second level a shorter
// attack range with the hint to kill the enemy, hidden once the level is cleared. The steering
// hint ends once the hero has run a little under the stick.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class TutorialManager : public qf::Component {
    QF_COMPONENT(TutorialManager)
public:
    static void Reflect(qf::TypeBuilder<TutorialManager>& t);

    qf::Handle<qf::GameObject> tutorialCanvas, textPannel, hand, killTheEnemy;

    static constexpr float kHintDelay = 1.5f;
    static constexpr float kTutorialRange = 10;   // the second level's attack range, world units
    static constexpr float kMovedEnough = 0.75f;  // metres run under the stick that end the steering hint

    // Must first run after the hero's target finder has read its range, so the override holds.
    void Start() override;
    void Tutorial();
    // Listener of the level clear on the second level: hides the kill hint.
    void clear();
    void Update() override;
    bool HeroHasMoved() const { return movedUnderStick >= kMovedEnough; }

private:
    int LevelIndex() const;
    void EndSteeringHint();

    float movedUnderStick = 0;
    qf::Vector3 lastHeroPosition{0};
    bool heroSeen = false;
};

}  // namespace quiverfall
