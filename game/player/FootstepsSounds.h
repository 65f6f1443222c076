// A small footstep player: one clip chosen at random from its list on its own audio source.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace qf {
class AudioSource;
}

namespace quiverfall {

class FootstepsSounds : public qf::Component {
    QF_COMPONENT(FootstepsSounds)
public:
    static void Reflect(qf::TypeBuilder<FootstepsSounds>& t);

    std::vector<qf::ClipRef> footstepSounds;
    qf::Handle<qf::AudioSource> audioSource;  // its own, taken when it first runs
    float interval = 2;                       // seconds
    float timer = 0;

    // Plays one clip chosen uniformly at random; an empty list plays nothing.
    void PlayFootstepSound();

    void Start() override;
    // Counts down and starts over; the countdown plays nothing by itself.
    void Update() override;
};

}  // namespace quiverfall
