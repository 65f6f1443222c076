// The fields and methods of the ability components, by the names scenes and templates use.
#include "game/player/AbilityTypes.h"

#include "engine/content/Content.h"
#include "game/player/AbilitiesButtons.h"
#include "game/player/AbilitiesState.h"
#include "game/player/CircularAttacks.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/RingOrbit.h"
#include "game/player/SlotMachineManager.h"

namespace quiverfall {

void PlayerAbilities::Reflect(qf::TypeBuilder<PlayerAbilities>& t) {
    t.Field("FireCircle", &PlayerAbilities::FireCircle)
        .Field("SwordCircle", &PlayerAbilities::SwordCircle)
        .Field("circularAbilityPos", &PlayerAbilities::circularAbilityPos)
        .Field("speedBullets", &PlayerAbilities::speedBullets)
        .Field("isFreezingArrow", &PlayerAbilities::isFreezingArrow)
        .Field("canThrow", &PlayerAbilities::canThrow)
        .Field("abilityCanvas", &PlayerAbilities::abilityCanvas)
        .Field("powerUpParticles", &PlayerAbilities::powerUpParticles)
        .Method("CallALlAbilities", &PlayerAbilities::CallALlAbilities)
        .Method("canvasOn", &PlayerAbilities::canvasOn)
        .Method("Delay", &PlayerAbilities::Delay)
        .Method("StopRoutines", &PlayerAbilities::StopRoutines)
        .Method("FreezingArrow", &PlayerAbilities::FreezingArrow)
        .Method("Speeddecrease", &PlayerAbilities::Speeddecrease)
        .Method("RangeDesc", &PlayerAbilities::RangeDesc)
        .Method("CircleHit", &PlayerAbilities::CircleHit)
        .Method("EnableSwordCircleForDuration", &PlayerAbilities::EnableSwordCircleForDuration);
}

void AbilitiesState::Reflect(qf::TypeBuilder<AbilitiesState>& t) {
    t.Field("playerAbilities", &AbilitiesState::playerAbilities)
        .Field("parIndex", &AbilitiesState::parIndex)
        .Method("PlayerAbility", &AbilitiesState::PlayerAbility)
        .Method("offCanvas", &AbilitiesState::offCanvas)
        .Method("PlayPowerupParticle", &AbilitiesState::PlayPowerupParticle)
        .Method("AngelAnimation", &AbilitiesState::AngelAnimation);
}

void DisplayItemSlot::Reflect(qf::TypeBuilder<DisplayItemSlot>& t) {
    t.Field("SlotSprite", &DisplayItemSlot::SlotSprite);
}

void PlayerAbilitySprite::Reflect(qf::TypeBuilder<PlayerAbilitySprite>& t) {
    t.Field("allPlayerAbility", &PlayerAbilitySprite::allPlayerAbility)
        .Field("Sprite", &PlayerAbilitySprite::Sprite)
        .Field("name", &PlayerAbilitySprite::name)
        .Field("description", &PlayerAbilitySprite::description);
}

void SlotMachineManager::Reflect(qf::TypeBuilder<SlotMachineManager>& t) {
    t.Field("slotSkillObject", &SlotMachineManager::slotSkillObject)
        .Field("slot", &SlotMachineManager::slot)
        .Field("abilityNameTxt", &SlotMachineManager::abilityNameTxt)
        .Field("abilityDescriptionTxt", &SlotMachineManager::abilityDescriptionTxt)
        .Field("SkillSprites", &SlotMachineManager::SkillSprites)
        .Field("DisplayItemsSlot", &SlotMachineManager::DisplayItemsSlot)
        .Field("displayResultImage", &SlotMachineManager::displayResultImage)
        .Field("AudioSource", &SlotMachineManager::AudioSource)
        .Field("itemCount", &SlotMachineManager::itemCount)
        .Field("playerAbilitySprites", &SlotMachineManager::playerAbilitySprites)
        .Field("abilityName", &SlotMachineManager::abilityName)
        .Field("abilityDescription", &SlotMachineManager::abilityDescription)
        .Field("answer", &SlotMachineManager::answer)
        .Method("clickBtn", &SlotMachineManager::clickBtn)
        .Method("ButtonInteractability", &SlotMachineManager::ButtonInteractability);
}

void CircularAttacks::Reflect(qf::TypeBuilder<CircularAttacks>& t) {
    t.Field("i", &CircularAttacks::i)
        .Field("Particle", &CircularAttacks::Particle)
        .Field("impactClip", &CircularAttacks::impactClip);
}

void AbilitiesButtons::Reflect(qf::TypeBuilder<AbilitiesButtons>& t) {
    t.Field("contentOne", &AbilitiesButtons::contentOne)
        .Field("contentTwo", &AbilitiesButtons::contentTwo)
        .Field("contentThree", &AbilitiesButtons::contentThree);
}

void RingOrbit::Reflect(qf::TypeBuilder<RingOrbit>& t) {
    t.Field("degreesPerSecond", &RingOrbit::degreesPerSecond);
}

void RegisterAbilityTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerAbilities>();
    ComponentTypes::Register<AbilitiesState>();
    ComponentTypes::Register<SlotMachineManager>();
    ComponentTypes::Register<CircularAttacks>();
    ComponentTypes::Register<AbilitiesButtons>();
    ComponentTypes::Register<RingOrbit>();
}

}  // namespace quiverfall
