// Registers the authored tween animation; it declares its fields beside its class.
#include "engine/content/Content.h"
#include "engine/tween/Tween.h"

namespace qf {

void RegisterTweenTypes() {
    ComponentTypes::Register<TweenAnimation>();
}

}  // namespace qf
