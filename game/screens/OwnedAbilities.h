// The abilities the hero owns, as a row of small icons on the HUD, in the order of the ability
// list; refreshed when the level starts and again after a choice on the ability panel.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace quiverfall {

class OwnedAbilities : public qf::Component {
    QF_COMPONENT(OwnedAbilities)
public:
    // One slot per ability, right to left from the row's right end; set by the HUD's builder.
    std::vector<qf::Handle<qf::Image>> slots;

    static constexpr float kIconSize = 72;
    static constexpr float kGap = 12;
    static constexpr float kRefreshEvery = 0.5f;  // seconds; a choice shows within this

    // Icons on show now.
    int Shown() const;
    void Refresh();

    void Start() override;
    void Update() override;

private:
    float refreshIn = 0;
};

}  // namespace quiverfall
