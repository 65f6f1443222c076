// Authored panel and container animations in templates.
#include "engine/content/Content.h"
#include "engine/tween/Tween.h"

namespace qf {

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& type) {
    type.Field("preset", &TweenAnimation::preset)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("amount", &TweenAnimation::amount)
        .Field("offset", &TweenAnimation::offset)
        .Field("playOnEnable", &TweenAnimation::playOnEnable)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Method("Play", &TweenAnimation::Play)
        .Method("Stop", &TweenAnimation::Stop);
}

void RegisterTweenTypes() {
    ComponentTypes::Register<TweenAnimation>();
}

}  // namespace qf
