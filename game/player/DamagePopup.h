// The hero's damage popup goes away on its own a moment after a hit shows it.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class DamagePopup : public qf::Component {
    QF_COMPONENT(DamagePopup)
public:
    static void Reflect(qf::TypeBuilder<DamagePopup>& t);

    float showSeconds = 0.7f;  // scaled

    void OnEnable() override { Invoke("Hide", showSeconds); }
    void Hide() { gameObject->SetActive(false); }
};

}  // namespace quiverfall
