// The animation system: the list of playing animators, advanced once per frame.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace qf {

AnimationSystem& AnimationSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.GetSystem<AnimationSystem>()) return *system;
    return engine.EmplaceService<AnimationSystem>();
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.systemSlot >= 0) return;
    animator.systemSlot = static_cast<int>(animators.size());
    animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    int slot = animator.systemSlot;
    if (slot < 0 || slot >= static_cast<int>(animators.size()) || animators[slot] != &animator) return;
    // Emptied, not erased: removal may happen while the list is being walked.
    animators[slot] = nullptr;
    animator.systemSlot = -1;
    ++freeSlots;
}

void AnimationSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    // Animators enabled during this walk start moving next frame.
    size_t count = animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators[i];
        if (!a) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::Normal ? deltaTime : unscaledDeltaTime);
    }
    if (freeSlots == 0) return;
    size_t kept = 0;
    for (Animator* a : animators) {
        if (!a) continue;
        a->systemSlot = static_cast<int>(kept);
        animators[kept++] = a;
    }
    animators.resize(kept);
    freeSlots = 0;
}

}  // namespace qf
