// The content lists of the ability panel's three columns, for scenes that lay them out.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class AbilitiesButtons : public qf::Component {
    QF_COMPONENT(AbilitiesButtons)
public:
    static void Reflect(qf::TypeBuilder<AbilitiesButtons>& t);

    std::vector<qf::Handle<qf::GameObject>> contentOne, contentTwo, contentThree;
};

}  // namespace quiverfall
