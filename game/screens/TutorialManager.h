// The hints of the first stage: the tutorial canvas while the tutorial door has not been passed
// twice, the steering hand and text on the first level, and on the second level a shorter
// attack range with the hint to kill the enemy, hidden once the level is cleared.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class TutorialManager : public qf::Component {
    QF_COMPONENT(TutorialManager)
public:
    static void Reflect(qf::TypeBuilder<TutorialManager>& t);

    qf::Handle<qf::GameObject> tutorialCanvas, textPannel, hand, killTheEnemy;

    static constexpr float kHintDelay = 1.5f;
    static constexpr float kTutorialRange = 10;  // the second level's attack range, world units

    // Must first run after the hero's target finder has read its range, so the override holds.
    void Start() override;
    void Tutorial();
    // Listener of the level clear on the second level: hides the kill hint.
    void clear();

private:
    int LevelIndex() const;
};

}  // namespace quiverfall
