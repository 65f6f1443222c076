// The persistent objects, each made only when none is alive: the scene loader, the ad manager
// (its unit ids from assets/config/ad_units.json), the memory monitor and the render settings
// manager with its performance notice.
#include "game/scenes/PersistentObjects.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdmobAdsManager.h"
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
