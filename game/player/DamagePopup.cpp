// The damage popup's fields, by the names templates use.
#include "game/player/DamagePopup.h"

#include "engine/content/Content.h"

namespace quiverfall {

void DamagePopup::Reflect(qf::TypeBuilder<DamagePopup>& t) {
    t.Field("showSeconds", &DamagePopup::showSeconds).Method("Hide", &DamagePopup::Hide);
}

}  // namespace quiverfall
