// A ring of decorative coins thrown up and out, one per physics step, each time its object is
// switched on. They are not the level's coins: nothing collects them.
#pragma once

#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class CoinBurst : public qf::Component {
    QF_COMPONENT(CoinBurst)
public:
    static void Reflect(qf::TypeBuilder<CoinBurst>& t);

    qf::TemplateRef coinPrefab;
    int numberOfCoins = 20;
    float burstForce = 5;          // units per second along the coin's direction
    float burstHeight = 5;         // world units the upward throw would rise on its own
    float minSpreadRadius = 0.5f;  // a coin starts between -min and max from the centre
    float maxSpreadRadius = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    qf::Routine Burst();
    qf::RoutineHandle bursting;
};

}  // namespace quiverfall
