// The tutorial door: the hero walking in opens the door, arms the exit, hides the tutorial and
// counts one more pass through the tutorial. It fires once.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class GameManager;

class triggeraction : public qf::Component {
    QF_COMPONENT(triggeraction)
public:
    static void Reflect(qf::TypeBuilder<triggeraction>& t);

    qf::Handle<qf::GameObject> door;  // its first child carries the door's animation
    qf::Handle<GameManager> gameManager;

    void Start() override;
    void OnTriggerEnter(qf::Collider& other) override;
    void Entered();
};

}  // namespace quiverfall
