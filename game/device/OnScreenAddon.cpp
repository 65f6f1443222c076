// The off-screen indicator's registration, delayed so a freshly spawned object settles first.
#include "game/device/OnScreenAddon.h"

#include "engine/content/Content.h"
#include "engine/particles/Particles.h"

namespace quiverfall {

void OnScreenAddon::Reflect(qf::TypeBuilder<OnScreenAddon>&) {}

namespace {
constexpr float kRegisterDelay = 2;
constexpr int kIndicatorStyle = 0;
}  // namespace

void OnScreenAddon::OnEnable() {
    Invoke("Register", kRegisterDelay, [this] { Register(); });
}

void OnScreenAddon::Register() {
    if (qf::OffScreenIndicator* indicator = qf::OffScreenIndicator::Find())
        indicator->Register(*transform, kIndicatorStyle);
}

void OnScreenAddon::OnDisable() {
    // A disable within the first 2 s must not leave a registration behind.
    CancelInvoke("Register");
    if (qf::OffScreenIndicator* indicator = qf::OffScreenIndicator::Find()) indicator->Unregister(*transform);
}

}  // namespace quiverfall
