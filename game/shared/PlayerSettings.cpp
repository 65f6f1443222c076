// The comfort settings in the preference store: 1 on, 0 or absent off.
#include "game/shared/PlayerSettings.h"

#include "engine/platform/PreferenceStore.h"

namespace quiverfall::settings {

bool ReducedShake() {
    return qf::PreferenceStore::Instance().GetInt(kReducedShakeKey, 0) == 1;
}
void SetReducedShake(bool on) {
    qf::PreferenceStore::Instance().SetInt(kReducedShakeKey, on ? 1 : 0);
}
bool LeftHanded() {
    return qf::PreferenceStore::Instance().GetInt(kLeftHandedKey, 0) == 1;
}
void SetLeftHanded(bool on) {
    qf::PreferenceStore::Instance().SetInt(kLeftHandedKey, on ? 1 : 0);
}

}  // namespace quiverfall::settings
