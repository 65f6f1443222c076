// The boss's presence on the HUD: a name card while the boss level opens, then a wide health bar
// with the boss's name at the top of the screen for as long as the boss lives, and its entrance
// sound when it steps in.
#pragma once

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyEnums.h"
#include "game/enemies/EnemyHealthController.h"

namespace quiverfall {

// "Hercules the Earthbreaker": how the HUD names a boss of that kind.
const char* BossTitle(EnemyName kind);

class BossBar : public qf::Component {
    QF_COMPONENT(BossBar)
public:
    // ---- set by the HUD's builder ----
    qf::Handle<qf::GameObject> bar, card;
    qf::Handle<qf::Image> fill;
    qf::Handle<qf::Text> barName, cardName;
    qf::ClipRef entranceSound;

    static constexpr float kCardSeconds = 1.3f;  // leaves with the start banner
    static constexpr float kLookEvery = 0.25f;   // seconds between looks for the boss stepping in

    // The boss the bar follows, once it has stepped in.
    EnemyHealthController* Boss() const { return boss.Get(); }

    void Start() override;
    void Update() override;

private:
    void StepIn(EnemyHealthController& health, EnemyName kind);

    qf::Handle<EnemyHealthController> boss;
    bool bossLevel = false;
    bool gone = false;
    float lookIn = 0;
};

}  // namespace quiverfall
