// The pattern button.
#include "game/player/ArrowState.h"

#include "engine/content/Content.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace quiverfall {

// Turns a click on this object's button into a write of its own pattern to the hero's launcher,
// which reads it at the next volley.
void ArrowState::Reflect(qf::TypeBuilder<ArrowState>& t) {
    t.Field("bulletType", &ArrowState::bulletType).Method("BulletAttack", &ArrowState::BulletAttack);
}

void ArrowState::Start() {
    if (auto* button = GetComponent<qf::Button>())
        button->onClick.AddListener([self = qf::Handle<ArrowState>(this)] {
            if (self) self->BulletAttack();
        });
}

void ArrowState::BulletAttack() {
    qf::GameObject* hero = GameManager::Hero();
    // The class is qualified because this method's own name hides it here.
    if (auto* launcher = hero ? hero->GetComponent<quiverfall::BulletAttack>() : nullptr)
        launcher->bulletType = bulletType;
}

}  // namespace quiverfall
