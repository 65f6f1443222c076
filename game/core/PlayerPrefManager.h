// The player's progress and the hero's growing stats, read from and written to the preference
// store at the moment of use: nothing is cached, so two reads in a row always see the last write.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace quiverfall {

class PlayerPrefManager : public qf::Component {
    QF_COMPONENT(PlayerPrefManager)
public:
    // Index of the current stage in the game manager's stages.
    int GetStageReached() const;
    void SetStageReached(int value);
    // 0-based level index within the named stage (key: stage name + "CurrentLevel").
    int GetStage(std::string_view stageName) const;
    void SetStage(std::string_view stageName, int value);
    // Levels started on this installation.
    int GetCurrentLevel() const;
    void SetCurrentLevel(int value);
    // Levels cleared within the current block of six.
    int GetFillbarValue() const;
    void SetFillbarValue(int value);
    // Completed six-level blocks.
    float GetStageDisplayTextUI() const;
    void SetStageDisplayTextUI(float value);
    int GetTotalCoins() const;
    void SetTotalCoins(int value);
    int GetFirstStage() const;
    void SetFirstStage(int value);
    int GetFirstPlay() const;
    void SetFirstPlay(int value);
    int GetCanPlay() const;
    void SetCanPlay(int value);
    int GetPlayerMaxHealth() const;
    void SetPlayerMaxHealth(int value);
    // Defaults to the maximum health at the time of the read.
    float GetPlayerCurrentHealth() const;
    void SetPlayerCurrentHealth(float value);
    float GetAttackRange() const;
    void SetAttackRange(float value);
    float GetAttackSpeed() const;
    void SetAttackSpeed(float value);
    float GetAttackDamage() const;
    int GetEffectsVolume() const;
    // 1 once the ability has been won; the key is the ability's name as spelled in the game.
    int GetAbility(std::string_view abilityname) const;
    void SetAbility(std::string_view abilityname, int value);

    // The rewind after a lost level: back to the first level of the current six-level block
    // (the third level, index 2, in the first block), and the hero's health back to defaults.
    void ResetLevelData();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    std::string CurrentStageName() const;
};

}  // namespace quiverfall
