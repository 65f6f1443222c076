// The persistent objects, each made only when none is alive: the scene loader, the ad manager
// (its unit ids from assets/config/ad_units.json), the memory monitor and the render settings
// manager with its performance notice.
#include "game/scenes/PersistentObjects.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/UMPConsentManager.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneLoader.h"

namespace quiverfall {

namespace {

// Found by its published handle, or, while a scene is being built and nothing has woken yet, by
// its object.
template <class T>
T* Live(const qf::Handle<T>& published) {
    if (T* t = published.Get()) return t;
    return qf::Engine::Current().FindObjectOfType<T>(true);
}

void MakeAdManager(qf::Engine& engine) {
    if (engine.FindObjectOfType<AdmobAdsManager>(true)) return;
    qf::GameObject* object = engine.CreateGameObject("AdmobAdsManager");
    engine.DontDestroyOnLoad(object);
    object->AddComponent<AdmobAdsManager>()->UseSettingsFile(AdUnitSettingsFile());
}

// The studio's test phones, which see the consent form as in the European Economic Area.
const std::vector<std::string> kTestDevices = {
    "3F2A9C41D07B4E65A1C8F09E2B7D3346", "A8D45E2F11C94B7083E6D5F2C0A91B7E", "5C0E7A93B2F84D16A9E3C7B05D2F8A41",
    "E19B3D6F0A2C47E8B5D1F93C6A0E7B28", "0D7F2A5C9E1B46D38F0A7C2E5B9D1F63", "B46E9C12F3A05D78E2C9B1F60A3D7E95",
    "7A3C5E9F1B0D42E6A8C3F7B15E9D0C24", "C92F4B7E0D1A35C8F6E2B9D04A7C1E53", "3F2A9C41D07B4E65A1C8F09E2B7D3346"};

// A small banner at the top of the screen, hidden until the device is set to lower quality.
qf::GameObject* BuildPerformancePopup(qf::Engine& engine, qf::Transform* parent) {
    qf::GameObject* popup = engine.CreateGameObject("PerformancePopup", parent);
    popup->AddComponent<qf::Canvas>()->sortingOrder = 500;
    qf::GameObject* band = engine.CreateGameObject("Notice", popup->transform);
    auto* rect = band->AddComponent<qf::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->sizeDelta = {900, 120};
    rect->SetAnchoredPosition({0, -330});
    auto* image = band->AddComponent<qf::Image>();
    image->sprite = "Panel";
    image->color = {0.08f, 0.09f, 0.14f, 0.85f};
    image->raycastTarget = false;
    qf::GameObject* label = engine.CreateGameObject("Text", band->transform);
    label->AddComponent<qf::RectTransform>()->sizeDelta = {860, 100};
    auto* text = label->AddComponent<qf::Text>();
    text->text = "Settings lowered for smoother play";
    text->fontSize = 40;
    popup->SetActive(false);
    return popup;
}

}  // namespace

PersistentObjects MakePersistentObjects() {
    qf::Engine& engine = qf::Engine::Current();
    PersistentObjects out;
    out.sceneLoader = Live(SceneLoader::Instance);
    if (!out.sceneLoader) out.sceneLoader = engine.CreateGameObject("SceneLoader")->AddComponent<SceneLoader>();
    MakeAdManager(engine);
    if (!Live(UMPConsentManager::Instance)) {
        auto* consent = engine.CreateGameObject("UMPConsentManager")->AddComponent<UMPConsentManager>();
        consent->testDeviceHashedIds = kTestDevices;
    }
    out.memoryMonitor = Live(MemoryMonitor::instance);
    if (!out.memoryMonitor) out.memoryMonitor = engine.CreateGameObject("MemoryMonitor")->AddComponent<MemoryMonitor>();
    out.renderSettings = Live(RenderSettingsManager::instance);
    if (!out.renderSettings) {
        qf::GameObject* object = engine.CreateGameObject("RenderSettingsManager");
        out.renderSettings = object->AddComponent<RenderSettingsManager>();
        out.renderSettings->performancePopup = BuildPerformancePopup(engine, object->transform);
    }
    return out;
}

}  // namespace quiverfall
