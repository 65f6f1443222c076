// A tutorial marker: its effect goes out when the hero steps on it.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class ontriggerAction : public qf::Component {
    QF_COMPONENT(ontriggerAction)
public:
    static void Reflect(qf::TypeBuilder<ontriggerAction>& t);

    qf::Handle<qf::GameObject> particle;

    void OnTriggerEnter(qf::Collider& other) override;
    void Entered();
};

}  // namespace quiverfall
