// The splash, the main menu and the loading scene: their screens and components. Each scene
// carries its own analytics facade and makes the persistent objects first.
#include "game/scenes/FlowScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/ads/Analytics.h"
#include "game/ads/CCPAHandler.h"
#include "game/scenes/PersistentObjects.h"
#include "game/scenes/UiParts.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/SceneName.h"
#include "game/screens/SendBacktoscene.h"

namespace quiverfall {

namespace {

using qf::Color;
using qf::Vector2;
using namespace quiverfall::ui;

constexpr Color kNight{0.07f, 0.08f, 0.14f, 1};
constexpr Color kDusk{0.2f, 0.14f, 0.28f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.3f, 1};
constexpr Color kGreen{0.22f, 0.62f, 0.34f, 1};
constexpr Color kSlate{0.26f, 0.3f, 0.42f, 1};
constexpr Color kPale{0.85f, 0.86f, 0.92f, 1};

// The menu's settings file: { "privacyPolicyUrl": "https://..." }.
struct MenuSettings {
    std::string privacyPolicyUrl;
    static void Reflect(qf::TypeBuilder<MenuSettings>& t) { t.Field("privacyPolicyUrl", &MenuSettings::privacyPolicyUrl); }
};

MenuSettings ReadMenuSettings() {
    MenuSettings settings;
    for (const qf::ContentProblem& problem : qf::ReadRecordFile(MenuSettingsFile(), settings))
        qf::PlatformLog::Error("Quiverfall: menu settings: " + problem.ToString());
    return settings;
}

// A dusk sky: a night band over a violet horizon.
void Backdrop(qf::Engine& engine, qf::Transform* canvas) {
    WithImage(Stretch(engine, canvas, "Background"), "", kNight)->raycastTarget = false;
    qf::RectTransform* horizon = Element(engine, canvas, "Horizon", {0, 760}, {0, 380}, {0.5f, 0});
    horizon->anchorMin = {0, 0};
    horizon->anchorMax = {1, 0};
    WithImage(horizon, "", kDusk)->raycastTarget = false;
    qf::RectTransform* sun = Element(engine, canvas, "Sun", {900, 900}, {0, 760}, {0.5f, 0});
    WithImage(sun, "Glow", Color(1, 0.6f, 0.3f, 0.5f))->raycastTarget = false;
    qf::RectTransform* ground = Element(engine, canvas, "Ground", {0, 300}, {0, 150}, {0.5f, 0});
    ground->anchorMin = {0, 0};
    ground->anchorMax = {1, 0};
    WithImage(ground, "", Color(0.1f, 0.08f, 0.14f, 1))->raycastTarget = false;
}

qf::GameObject* Title(qf::Engine& engine, qf::Transform* parent, Vector2 at, float size) {
    qf::RectTransform* group = Element(engine, parent, "Title", {1000, size * 2.2f}, at);
    Label(engine, group->transform, "Name", "QUIVERFALL", {1000, size * 1.3f}, {0, size * 0.3f}, size)->color = kGold;
    Label(engine, group->transform, "Tagline", "An archer's road through the Duskmarch", {1000, size * 0.6f},
          {0, -size * 0.65f}, size * 0.34f)
        ->color = kPale;
    return group->gameObject;
}

qf::GameObject* Hidden(qf::GameObject* object) {
    object->SetActive(false);
    return object;
}

qf::AudioSource* Source(qf::Engine& engine, const char* name, std::string_view clip, bool loop) {
    auto* source = engine.CreateGameObject(name)->AddComponent<qf::AudioSource>();
    source->clip = qf::SoundBank::Game().Find(clip);
    source->loop = loop;
    source->playOnAwake = loop;
    return source;
}

// ---- the menu ------------------------------------------------------------------------------------

// Wires a button to an operation of the menu; a click also plays the effects source's click.
void OnClick(qf::Button* button, qf::Handle<MainMenu> menu, void (*action)(MainMenu&), qf::Handle<qf::AudioSource> click) {
    button->onClick.AddListener([menu, action, click] {
        if (qf::AudioSource* source = click.Get(); source && source->IsActiveAndEnabled())
            source->PlayOneShot(source->clip);
        if (MainMenu* m = menu.Get()) action(*m);
    });
}

qf::GameObject* SettingsPanel(qf::Engine& engine, qf::Transform* canvas, MainMenu& menu, qf::Handle<qf::AudioSource> click) {
    qf::RectTransform* cover = Stretch(engine, canvas, "SettingMenu");
    WithImage(cover, "", Color(0.01f, 0.01f, 0.03f, 0.78f));
    qf::RectTransform* card = Element(engine, cover->transform, "SettingsCard", {900, 1180}, {0, 0});
    WithImage(card, "RoundedRect", Color(0.13f, 0.15f, 0.24f, 1));
    Label(engine, card->transform, "Heading", "Settings", {800, 110}, {0, 480}, 76)->color = kGold;

    const qf::Handle<MainMenu> self(&menu);
    // A switch's row: its name, and a button whose caption reads "On" or "Off" and whose colour
    // the menu sets with it.
    auto row = [&](const char* label, const char* name, float y, void (*action)(MainMenu&), qf::Handle<qf::Image>& look) {
        qf::Text* caption = Label(engine, card->transform, label, label, {420, 100}, {-180, y}, 50);
        caption->alignment = qf::Text::Alignment::MiddleLeft;
        qf::Text* value = nullptr;
        qf::Button* button = TextButton(engine, card->transform, name, "On", {260, 110}, {240, y}, kGreen, &value);
        look = button->gameObject->GetComponent<qf::Image>();
        OnClick(button, self, action, click);
        return value;
    };
    menu.sfxText = row("Sound effects", "SfxToggle", 290, [](MainMenu& m) { m.SFXToggle(); }, menu.sfxSwitch);
    menu.MusicText = row("Music", "MusicToggle", 140, [](MainMenu& m) { m.MusicToggle(); }, menu.musicSwitch);
    OnClick(TextButton(engine, card->transform, "PrivacyPolicy", "Privacy policy", {700, 120}, {0, -60}, kSlate), self,
            [](MainMenu& m) { m.PrivacyPolicyButton(); }, click);
    OnClick(TextButton(engine, card->transform, "WithdrawConsent", "Withdraw consent", {700, 120}, {0, -210}, kSlate), self,
            [](MainMenu& m) { m.WithDrawConsent(); }, click);
    OnClick(TextButton(engine, card->transform, "CloseSettings", "Close", {500, 130}, {0, -430}, kGold), self,
            [](MainMenu& m) { m.togglePannel(m.settingMenu.Get()); }, click);
    return Hidden(cover->gameObject);
}

qf::GameObject* LoadingCover(qf::Engine& engine, qf::Transform* canvas, const char* name) {
    qf::RectTransform* cover = Stretch(engine, canvas, name);
    WithImage(cover, "", kNight);
    Title(engine, cover->transform, {0, 300}, 120);
    Label(engine, cover->transform, "LoadingText", "Loading...", {800, 100}, {0, -220}, 64)->color = kPale;
    qf::RectTransform* ring = Element(engine, cover->transform, "Spinner", {180, 180}, {0, -420});
    WithImage(ring, "Ring", kGold);
    auto* pulse = ring->gameObject->AddComponent<qf::TweenAnimation>();
    pulse->preset = "Pulse";
    pulse->duration = 0.8f;
    pulse->amount = 0.15f;
    return cover->gameObject;
}

}  // namespace

std::filesystem::path MenuSettingsFile() { return qf::Resources::AssetsRoot() / "config" / "menu.json"; }

void BuildSplashScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    PersistentObjects persistent = MakePersistentObjects();

    qf::GameObject* canvas = ScreenCanvas(engine, "SplashCanvas");
    Backdrop(engine, canvas->transform);
    qf::GameObject* title = Hidden(Title(engine, canvas->transform, {0, 260}, 125));
    qf::RectTransform* bar = Element(engine, canvas->transform, "LoadingBar", {760, 150}, {0, -520});
    qf::RectTransform* track = Element(engine, bar->transform, "Track", {760, 44}, {0, 20});
    WithImage(track, "RoundedRect", Color(0.02f, 0.03f, 0.06f, 0.8f));
    qf::Image* fill = WithImage(Element(engine, track->transform, "Fill", {748, 32}), "RoundedRect", kGold);
    fill->type = qf::Image::Type::Filled;
    fill->SetFillAmount(0);
    qf::Text* percent = Label(engine, bar->transform, "Percent", "0%", {300, 70}, {0, -45}, 44);
    percent->color = kPale;
    Hidden(bar->gameObject);
    persistent.sceneLoader->loadingBar = fill;
    persistent.sceneLoader->progressText = percent;

    auto* consent = engine.CreateGameObject("CCPAHandler")->AddComponent<CCPAHandler>();
    consent->splashItems = {title, bar->gameObject};
}

void BuildMainMenuScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    MakePersistentObjects();

    qf::AudioSource* music = Source(engine, "MenuMusic", qf::sounds::MenuMusic, true);
    qf::AudioSource* effects = Source(engine, "MenuEffects", qf::sounds::ButtonClick, false);
    auto* menu = engine.CreateGameObject("MainMenu")->AddComponent<MainMenu>();
    menu->privacyPolicyUrl = ReadMenuSettings().privacyPolicyUrl;
    menu->allAudioMusic = {music->gameObject};
    menu->allAudioSource = {effects->gameObject};
    const qf::Handle<qf::AudioSource> click(effects);
    const qf::Handle<MainMenu> self(menu);

    qf::GameObject* canvas = ScreenCanvas(engine, "MenuCanvas");
    Backdrop(engine, canvas->transform);
    qf::RectTransform* panel = Stretch(engine, canvas->transform, "MainMenuPanel");
    panel->keepInSafeArea = true;
    Title(engine, panel->transform, {0, 420}, 125);
    menu->Play = TextButton(engine, panel->transform, "Play", "Play", {620, 190}, {0, -260}, kGreen);
    OnClick(TextButton(engine, panel->transform, "SettingsButton", "Settings", {460, 130}, {0, -480}, kSlate), self,
            [](MainMenu& m) { m.togglePannel(m.settingMenu.Get()); }, click);
    menu->mainMenu = panel->gameObject;
    menu->settingMenu = SettingsPanel(engine, canvas->transform, *menu, click);
    menu->fakeLoading = Hidden(LoadingCover(engine, canvas->transform, "FakeLoading"));
}

void BuildLoadingScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    MakePersistentObjects();
    qf::GameObject* canvas = ScreenCanvas(engine, "LoadingCanvas");
    WithImage(Stretch(engine, canvas->transform, "Background"), "", kNight);
    auto* send = engine.CreateGameObject("SendBacktoscene")->AddComponent<SendBacktoscene>();
    send->fakeLoading = Hidden(LoadingCover(engine, canvas->transform, "LoadingCover"));
}

void RegisterFlowScenes(qf::Engine& engine) {
    engine.Scenes().Register(std::string(SceneNameText(SceneName::Splash)), [] { BuildSplashScene(); });
    engine.Scenes().Register(std::string(SceneNameText(SceneName::DuskmarchMainMenu)), [] { BuildMainMenuScene(); });
    engine.Scenes().Register(std::string(SceneNameText(SceneName::Loading)), [] { BuildLoadingScene(); });
}

}  // namespace quiverfall
