// A platform watcher: the live enemies standing in its trigger volume. The level manager asks
// whether the watched platform is empty after each death.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class PlateformController : public qf::Component {
    QF_COMPONENT(PlateformController)
public:
    static void Reflect(qf::TypeBuilder<PlateformController>& t);

    std::vector<qf::Handle<qf::GameObject>> currentPlateformEnemies;  // no duplicates

    void Awake() override;
    void OnTriggerEnter(qf::Collider& other) override;
    void OnTriggerExit(qf::Collider& other) override;

    // Death listener: drops every enemy whose health reports it dead (and any that is gone).
    void RemoveFromList();
    // Whether an enemy still alive stands on the platform. The dead and the gone never count, so
    // the answer does not depend on whether this watcher has heard of their deaths yet.
    bool HasLiveEnemies() const;
    void Add(qf::GameObject& enemy);
    void Remove(qf::GameObject& enemy);
};

}  // namespace quiverfall
