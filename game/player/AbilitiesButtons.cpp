// The ability panel's content lists, by the names scenes use.
#include "game/player/AbilitiesButtons.h"

#include "engine/content/Content.h"

namespace quiverfall {

void AbilitiesButtons::Reflect(qf::TypeBuilder<AbilitiesButtons>& t) {
    t.Field("contentOne", &AbilitiesButtons::contentOne)
        .Field("contentTwo", &AbilitiesButtons::contentTwo)
        .Field("contentThree", &AbilitiesButtons::contentThree);
}

}  // namespace quiverfall
