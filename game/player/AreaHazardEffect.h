// A patch of ground that burns the hero who steps in (10, with a heavy pulse and a strong shake)
// and fades away through its material's "_Cutoff" when told to.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "game/player/IDamage.h"

namespace qf {
class Material;
}  // namespace qf

namespace quiverfall {

class AreaHazardEffect : public qf::Component, public IDamage {
    QF_COMPONENT(AreaHazardEffect)
public:
    static void Reflect(qf::TypeBuilder<AreaHazardEffect>& t);

    qf::Material* material = nullptr;  // this object's own copy, so a fade shows only here
    int propertyID = 0;                // "_Cutoff"
    float startTime = 0;
    qf::Handle<qf::Transform> playerTransform;
    bool isFading = false;
    float fadeDuration = 2;  // seconds

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(qf::Collider& other) override;
    void GiveDamage() override;
    // Fades "_Cutoff" to 0 over fadeDuration, unless a fade is running.
    void StartFade();

private:
    qf::Routine Fade();
};

}  // namespace quiverfall
