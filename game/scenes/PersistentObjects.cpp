// The persistent objects: the ad manager (its unit ids from assets/config/ad_units.json).
#include "game/scenes/PersistentObjects.h"

#include "engine/core/Engine.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdmobAdsManager.h"

namespace quiverfall {

namespace {

void MakeAdManager(qf::Engine& engine) {
    if (engine.FindObjectOfType<AdmobAdsManager>(true)) return;
    qf::GameObject* object = engine.CreateGameObject("AdmobAdsManager");
    engine.DontDestroyOnLoad(object);
    object->AddComponent<AdmobAdsManager>()->UseSettingsFile(AdUnitSettingsFile());
}

}  // namespace

void MakePersistentObjects() {
    qf::Engine& engine = qf::Engine::Current();
    MakeAdManager(engine);
}

}  // namespace quiverfall
