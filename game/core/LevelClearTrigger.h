// The level's exit: the hero walking in fades the screen to white and, a second later, opens
// the loading scene on its way to the next level. It fires once.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class LevelClearTrigger : public qf::Component {
    QF_COMPONENT(LevelClearTrigger)
public:
    static void Reflect(qf::TypeBuilder<LevelClearTrigger>& t);

    // Beyond the gate: where the hero walks by itself after the kick.
    qf::Handle<qf::Transform> playerTarget;

    void OnTriggerEnter(qf::Collider& other) override;
    // The hero is in: fade to white and load the next level, once, after a stored win only.
    void Entered();

private:
    qf::Routine Exit();
};

}  // namespace quiverfall
