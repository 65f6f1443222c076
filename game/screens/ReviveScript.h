// The revive panel: five seconds to choose a rewarded advertisement after the hero's death.
// Here: the panel's authored parts; the game manager shows the panel by activating its object.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class ReviveScript : public qf::Component {
    QF_COMPONENT(ReviveScript)
public:
    static void Reflect(qf::TypeBuilder<ReviveScript>& t);

    qf::Handle<qf::Image> reviveFiller;  // the countdown ring
    qf::Handle<qf::Text> numberTxt;      // seconds left
    int countDown = 5;
    float fillerValue = 1;
    qf::Handle<qf::GameObject> revivePannel;       // the offer, hidden when no ad is available
    qf::Handle<qf::GameObject> noAdsAvaiableText;
    bool canRevive = true;
};

}  // namespace quiverfall
