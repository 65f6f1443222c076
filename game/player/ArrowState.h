// A button that sets the hero's volley pattern when clicked.
#pragma once

#include "engine/core/Engine.h"
#include "game/player/BulletAttack.h"

namespace quiverfall {

class ArrowState : public qf::Component {
    QF_COMPONENT(ArrowState)
public:
    static void Reflect(qf::TypeBuilder<ArrowState>& t);

    quiverfall::BulletType bulletType = quiverfall::BulletType::single;

    // Gives the hero's launcher this button's pattern.
    void BulletAttack();

    void Start() override;
};

}  // namespace quiverfall
