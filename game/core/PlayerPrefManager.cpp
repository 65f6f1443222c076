// Progress keys of the gameplay, straight on the preference store.
#include "game/core/PlayerPrefManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameManager.h"

namespace quiverfall {

namespace {
qf::PreferenceStore& Store() {
    return qf::PreferenceStore::Instance();
}
int ReadInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float ReadFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
void WriteInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void WriteFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string StageKey(std::string_view stageName) {
    // A stage named "Forest" is stored under "ForestCurrentLevel", so each differently named stage
    // keeps its own level index.
    return std::string(stageName) + "CurrentLevel";
}
}  // namespace

int PlayerPrefManager::GetStageReached() const {
    return ReadInt("StageReached", 0);
}
void PlayerPrefManager::SetStageReached(int v) {
    WriteInt("StageReached", v);
}
// Without a stage name the key would be "CurrentLevel" alone, the count of levels started: a stage
// that cannot be named has no index to read or write.
int PlayerPrefManager::GetStage(std::string_view stageName) const {
    return stageName.empty() ? 0 : ReadInt(StageKey(stageName), 0);
}
void PlayerPrefManager::SetStage(std::string_view stageName, int v) {
    // The write is dropped with a warning, while GetStage() answers 0 silently for the same empty
    // name.
    if (stageName.empty()) {
        qf::PlatformLog::Warning("Quiverfall: no stage to store level index " + std::to_string(v) + " for");
        return;
    }
    WriteInt(StageKey(stageName), v);
}
int PlayerPrefManager::GetCurrentLevel() const {
    return ReadInt("CurrentLevel", 0);
}
void PlayerPrefManager::SetCurrentLevel(int v) {
    WriteInt("CurrentLevel", v);
}
int PlayerPrefManager::GetFillbarValue() const {
    return ReadInt("FillbarValue", 0);
}
void PlayerPrefManager::SetFillbarValue(int v) {
    WriteInt("FillbarValue", v);
}
float PlayerPrefManager::GetStageDisplayTextUI() const {
    return ReadFloat("StageDisplayTextUI", 0);
}
void PlayerPrefManager::SetStageDisplayTextUI(float v) {
    WriteFloat("StageDisplayTextUI", v);
}
int PlayerPrefManager::GetTotalCoins() const {
    return ReadInt("TotalCoins", 0);
}
void PlayerPrefManager::SetTotalCoins(int v) {
    WriteInt("TotalCoins", v);
}
int PlayerPrefManager::GetFirstStage() const {
    // Stays 0 until Start() has run its first-time setup; Awake() and Start() both use it to tell
    // a first run from later ones.
    return ReadInt("FirstStage", 0);
}
void PlayerPrefManager::SetFirstStage(int v) {
    WriteInt("FirstStage", v);
}
int PlayerPrefManager::GetFirstPlay() const {
    return ReadInt("FirstPlay", 0);
}
void PlayerPrefManager::SetFirstPlay(int v) {
    WriteInt("FirstPlay", v);
}
int PlayerPrefManager::GetCanPlay() const {
    return ReadInt("CanPlay", 0);
}
void PlayerPrefManager::SetCanPlay(int v) {
    WriteInt("CanPlay", v);
}
int PlayerPrefManager::GetPlayerMaxHealth() const {
    return ReadInt("PlayerMaxHealth", 100);
}
void PlayerPrefManager::SetPlayerMaxHealth(int v) {
    WriteInt("PlayerMaxHealth", v);
}
float PlayerPrefManager::GetPlayerCurrentHealth() const {
    // The fallback is worked out on each call: with no stored health, a maximum of 120 gives 120,
    // and with neither key stored the result is 100.
    return ReadFloat("CurrentHealth", static_cast<float>(GetPlayerMaxHealth()));
}
void PlayerPrefManager::SetPlayerCurrentHealth(float v) {
    WriteFloat("CurrentHealth", v);
}
float PlayerPrefManager::GetAttackRange() const {
    return ReadFloat("AttackRange", 15);
}
void PlayerPrefManager::SetAttackRange(float v) {
    WriteFloat("AttackRange", v);
}
float PlayerPrefManager::GetAttackSpeed() const {
    return ReadFloat("AttackSpeed", 1);
}
void PlayerPrefManager::SetAttackSpeed(float v) {
    WriteFloat("AttackSpeed", v);
}
float PlayerPrefManager::GetAttackDamage() const {
    return ReadFloat("AttackDamage", 10);
}
int PlayerPrefManager::GetEffectsVolume() const {
    return ReadInt("EffectsVolume", 1);
}
int PlayerPrefManager::GetAbility(std::string_view name) const {
    // The name is used as the key with no prefix, so abilities share one key space with the
    // progress values above; an ability called "TotalCoins" would read and overwrite the coin
    // balance.
    return ReadInt(name, 0);
}
void PlayerPrefManager::SetAbility(std::string_view name, int v) {
    WriteInt(name, v);
}

std::string PlayerPrefManager::CurrentStageName() const {
    GameManager* gm = GameManager::Current();
    int stage = GetStageReached();
    // The stored index may not fit the stages now loaded, so it is checked on both sides before
    // indexing. The empty result is what GetStage() and SetStage() take as "no stage".
    if (!gm || stage < 0 || stage >= static_cast<int>(gm->levelLoader.size())) return "";
    return gm->levelLoader[static_cast<size_t>(stage)].stageName;
}

void PlayerPrefManager::ResetLevelData() {
    // The rewound index, the bar and the health land together, or the bar and the stage number
    // fall behind the level for good.
    qf::PreferenceStore::Step step;
    // Looked up once, so whichever branch below applies writes to the same stage.
    const std::string stage = CurrentStageName();
    SetFillbarValue(0);
    // Each check reads the value afresh; exactly one applies to a whole number from 0 up.
    if (GetStageDisplayTextUI() == 0) {
        // The first block restarts at index 2, with levels 0 and 1 behind the player, so the bar
        // is set to 2 to match, replacing the 0 written above.
        SetStage(stage, 2);
        SetFillbarValue(2);
    }
    // Block n starts at index 6 * n: one completed block gives 6, two give 12, three give 18. The
    // bar stays at 0 because none of the new block's levels is cleared yet.
    if (GetStageDisplayTextUI() == 1) SetStage(stage, 6);
    if (GetStageDisplayTextUI() == 2) SetStage(stage, 12);
    if (GetStageDisplayTextUI() == 3) SetStage(stage, 18);
    if (GetStageDisplayTextUI() > 3) SetStage(stage, 2);
    // Deleting the keys lets the getters fall back to their defaults: maximum 100, and current
    // health equal to that maximum. Both must go, since removing only CurrentHealth would refill
    // the hero to the raised maximum.
    Store().DeleteKey("CurrentHealth");
    Store().DeleteKey("PlayerMaxHealth");
    qf::PlatformLog::Info("KeysDeleted");
}

void PlayerPrefManager::Awake() {
    // Until the first-time setup is done the stage index is forced to 0. Start() relies on this,
    // because CurrentStageName() reads that index to choose which stage's level index to clear.
    if (GetFirstStage() == 0) SetStageReached(0);
}

void PlayerPrefManager::Start() {
    // Once the marker is set, later launches leave here and the saved level index is kept.
    if (GetFirstStage() != 0) return;
    // Groups the cleared level index and the marker, so the marker is not stored without the index
    // it vouches for.
    qf::PreferenceStore::Step step;
    SetStage(CurrentStageName(), 0);
    SetFirstStage(GetFirstStage() + 1);
}

void PlayerPrefManager::OnApplicationQuit() {
    // A normal quit clears the flag, so the next launch reads 0 until something sets it again.
    SetCanPlay(0);
}

}  // namespace quiverfall
