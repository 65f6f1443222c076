// Levels of the game's own content with the hero from its template, for the abilities: grant
// one as a choice button does, and read the hero's state.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/player/AbilitiesState.h"
#include "game/player/BulletAttack.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealthEffects.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {

class AbilityTest : public GameplayTest {
public:
    using GameplayTest::Prefs;
    using GameplayTest::Store;

    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterPhysicsTypes();
        qf::RegisterNavigationTypes();
        qf::RegisterAnimationTypes();
        qf::RegisterTweenTypes();
        qf::RegisterParticleTypes();
        qf::RegisterAudioTypes();
        qf::RegisterUiTypes();
        qf::RegisterCameraTypes();
        RegisterGameScenes(*engine);
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    }
    // The fourth level of the first stage (it offers abilities), after its first frame.
    void Play(int index = 3) {
        SetStartLevel(0, index);
        sceneStages = {};
        engine->Scenes().LoadScene("DuskmarchGameplay");
        ASSERT_TRUE(engine->StepUntil([] { return GameManager::instance.Get() != nullptr; }, 2));
        Frames(2);
    }

    // The next level, as the exit loads it.
    void PlayNext() {
        qf::GameObject* before = GameManager::instance->gameObject;
        engine->Scenes().LoadScene("DuskmarchGameplay");
        ASSERT_TRUE(engine->StepUntil(
            [before] { return GameManager::instance.Get() && GameManager::instance->gameObject != before; }, 2));
        Frames(2);
    }
    // What a tap on a reel that offers `ability` does.
    void Grant(AllPlayerAbilities ability) {
        auto* choice = Make("Choice")->AddComponent<AbilitiesState>();
        choice->playerAbilities = ability;
        choice->PlayerAbility();
        choice->offCanvas();
        choice->PlayPowerupParticle();
    }

    qf::GameObject& HeroObject() { return *GameManager::instance->player; }
    PlayerAbilities& Abilities() { return *HeroObject().GetComponent<PlayerAbilities>(); }
    BulletAttack& Arrows() { return *HeroObject().GetComponent<BulletAttack>(); }
    IdentifyEnemy& Finder() { return *HeroObject().GetComponent<IdentifyEnemy>(); }
    float AttackAnimationSpeed() {
        auto* animation = HeroObject().GetComponent<PlayerAnimationController>();
        return animation->anim->GetFloat(animation->speed);
    }
    // The names of the rings around the hero.
    std::vector<std::string> Rings() {
        std::vector<std::string> names;
        qf::Transform* parent = Abilities().circularAbilityPos.Get();
        for (size_t c = 0; c < parent->ChildCount(); ++c)
            if (!parent->GetChild(c)->gameObject->IsDestroyQueued())
                names.push_back(parent->GetChild(c)->gameObject->name);
        return names;
    }
};

}  // namespace quiverfall::testing
