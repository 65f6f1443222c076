/*
 * Gathers the registration functions of the engine's services behind one call; a new service with
 * component types must add its own here, or content that names those types will not find them.
 */
#include "engine/all/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace qf {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterTweenTypes();
    RegisterParticleTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
}

}  // namespace qf
