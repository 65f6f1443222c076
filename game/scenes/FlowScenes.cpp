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
#include "game/core/PlayerPrefManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/PersistentObjects.h"
#include "game/scenes/UiParts.h"
#include "game/screens/LevelSignals.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/SceneName.h"
#include "game/screens/SendBacktoscene.h"
#include "game/shared/DrawnSprite.h"

namespace quiverfall {

namespace {

using qf::Color;
using qf::Vector2;
using namespace quiverfall::ui;

// The menu's settings file: { "privacyPolicyUrl": "https://..." }.
struct MenuSettings {
    std::string privacyPolicyUrl;
    static void Reflect(qf::TypeBuilder<MenuSettings>& t) {
        t.Field("privacyPolicyUrl", &MenuSettings::privacyPolicyUrl);
    }
};

// Problems are logged but do not stop the menu from being built: the record is returned as the
// read left it, with an empty URL if none was filled in.
MenuSettings ReadMenuSettings() {
    MenuSettings settings;
    for (const qf::ContentProblem& problem : qf::ReadRecordFile(MenuSettingsFile(), settings))
        qf::PlatformLog::Error("Quiverfall: menu settings: " + problem.ToString());
    return settings;
}

// A dusk sky: a night band over a violet horizon.
void Backdrop(qf::Engine& engine, qf::Transform* canvas) {
    // The backdrop's pictures are no raycast targets, so they do not take taps meant for the
    // controls.
    WithImage(Stretch(engine, canvas, "Background"), "", kNight)->raycastTarget = false;
    // The anchors set below run from the left edge to the right one, so a width of 0 means the
    // full canvas width. Its centre lies at 380, half its height of 760, which rests it on the
    // bottom edge.
    qf::RectTransform* horizon = Element(engine, canvas, "Horizon", {0, 760}, {0, 380}, {0.5f, 0});
    horizon->anchorMin = {0, 0};
    horizon->anchorMax = {1, 0};
    WithImage(horizon, "", kDusk)->raycastTarget = false;
    qf::RectTransform* sun = Element(engine, canvas, "Sun", {900, 900}, {0, 760}, {0.5f, 0});
    WithImage(sun, "Glow", Color(1, 0.6f, 0.3f, 0.5f))->raycastTarget = false;
    // Built like the horizon: 300 high with its centre at 150, so it covers the lowest 300 units
    // across the full width.
    qf::RectTransform* ground = Element(engine, canvas, "Ground", {0, 300}, {0, 150}, {0.5f, 0});
    ground->anchorMin = {0, 0};
    ground->anchorMax = {1, 0};
    WithImage(ground, "", Color(0.1f, 0.08f, 0.14f, 1))->raycastTarget = false;
}

// Everything but the width follows from size: at 125 the group is 275 high, the name is set in 125
// and the tagline in 42.5.
qf::GameObject* Title(qf::Engine& engine, qf::Transform* parent, Vector2 at, float size) {
    qf::RectTransform* group = Element(engine, parent, "Title", {1000, size * 2.2f}, at);
    Label(engine, group->transform, "Name", "QUIVERFALL", {1000, size * 1.3f}, {0, size * 0.3f}, size)->color = kGold;
    Label(engine, group->transform, "Tagline", "An archer's road through the Duskmarch", {1000, size * 0.6f},
          {0, -size * 0.65f}, size * 0.34f)
        ->color = kPale;
    return group->gameObject;
}

// ---- the menu ------------------------------------------------------------------------------------

// Wires a button to an operation of the menu; a click also plays the effects source's click.
void OnClick(qf::Button* button, const qf::Handle<MainMenu>& menu, void (*action)(MainMenu&),
             const qf::Handle<qf::AudioSource>& click) {
    // The listener holds handles rather than pointers, so a click that comes after the menu or the
    // source is gone does nothing with it. The action is a plain function pointer, so the lambdas
    // passed in cannot capture and must reach everything through the MainMenu they are given.
    button->onClick.AddListener([menu, action, click] {
        // Tested before the action runs: the tap that turns the effects off is still heard, and
        // later ones are silent while the source is inactive.
        if (qf::AudioSource* source = click.Get(); source && source->IsActiveAndEnabled())
            source->PlayOneShot(source->clip);
        if (MainMenu* m = menu.Get()) action(*m);
    });
}

// Fills the menu's caption and switch fields while it builds the rows, and returns the panel
// hidden; the caller must store it as settingMenu, since the Close button looks there.
qf::GameObject* SettingsPanel(qf::Engine& engine, qf::Transform* canvas, MainMenu& menu,
                              qf::Handle<qf::AudioSource> click) {
    qf::RectTransform* cover = Stretch(engine, canvas, "SettingMenu");
    WithImage(cover, "", Color(0.01f, 0.01f, 0.03f, 0.78f));
    qf::RectTransform* card = Element(engine, cover->transform, "SettingsCard", {900, 1180}, {0, 0});
    WithImage(card, "RoundedRect", Color(0.13f, 0.15f, 0.24f, 1));
    Label(engine, card->transform, "Heading", "Settings", {800, 110}, {0, 480}, 76)->color = kGold;

    const qf::Handle<MainMenu> self(&menu);
    // A switch's row: its name, and a button whose caption reads "On" or "Off" and whose colour
    // the menu sets with it.
    auto row = [&](const char* label, const char* name, float y, void (*action)(MainMenu&),
                   qf::Handle<qf::Image>& look) {
        qf::Text* caption = Label(engine, card->transform, label, label, {420, 100}, {-180, y}, 50);
        caption->alignment = qf::Text::Alignment::MiddleLeft;
        // TextButton hands the caption back through this pointer; row returns it so that the menu
        // can keep it and rewrite it later.
        qf::Text* value = nullptr;
        // Each switch is built as a green "On" whatever the player's setting is, so the menu has
        // to bring it in line before it is seen.
        qf::Button* button = TextButton(engine, card->transform, name, "On", {260, 110}, {240, y}, kGreen, &value);
        // Written through the reference, straight into the menu's own switch field.
        look = button->gameObject->GetComponent<qf::Image>();
        OnClick(button, self, action, click);
        return value;
    };
    // The four rows stand 125 apart, from 350 down to -25; a new one needs the same gap to stay
    // clear of its neighbours, whose buttons are 110 high.
    menu.sfxText = row(
        "Sound effects", "SfxToggle", 350, [](MainMenu& m) { m.SFXToggle(); }, menu.sfxSwitch);
    menu.MusicText = row(
        "Music", "MusicToggle", 225, [](MainMenu& m) { m.MusicToggle(); }, menu.musicSwitch);
    menu.shakeText = row(
        "Less shaking", "ShakeToggle", 100, [](MainMenu& m) { m.ReducedShakeToggle(); }, menu.shakeSwitch);
    menu.leftHandText = row(
        "Left-handed", "LeftHandToggle", -25, [](MainMenu& m) { m.LeftHandedToggle(); }, menu.leftHandSwitch);
    OnClick(
        TextButton(engine, card->transform, "PrivacyPolicy", "Privacy policy", {700, 110}, {0, -170}, kSlate), self,
        [](MainMenu& m) { m.PrivacyPolicyButton(); }, click);
    OnClick(
        TextButton(engine, card->transform, "WithdrawConsent", "Withdraw consent", {700, 110}, {0, -300}, kSlate), self,
        [](MainMenu& m) { m.WithDrawConsent(); }, click);
    // settingMenu is read at the click, not here: while this panel is being built the field has
    // not been assigned yet.
    OnClick(
        TextButton(engine, card->transform, "CloseSettings", "Close", {500, 120}, {0, -460}, kGold), self,
        [](MainMenu& m) { m.togglePannel(m.settingMenu.Get()); }, click);
    return Hidden(cover->gameObject);
}

// The hero as the menu shows it: the archer drawing the bow, a sprite of a few shapes.
constexpr const char* kMenuHero = "MenuHero";

void RegisterMenuHero() {
    using namespace shape;
    // The menu scene can be built more than once in a run, while the sprite needs registering
    // once; the flag lasts as long as the process.
    static bool done = false;
    if (done) return;
    done = true;
    const Color cloak{0.2f, 0.42f, 0.78f, 1}, skin{0.96f, 0.78f, 0.6f, 1}, wood{0.55f, 0.33f, 0.16f, 1};
    // Each layer pairs a distance function with its colour. Taking a number off a distance, as in
    // Box(...) - 6, grows the shape by that much and rounds its corners.
    RegisterDrawnSprite(kMenuHero, 256,
                        {{[](Vector2 p) {
                              return Box(p, {0, -112}, {70, 8}) - 6;
                          },
                          Color(0, 0, 0, 0.35f)},
                         {[](Vector2 p) {
                              return Union(Triangle(p, {-50, -96}, {50, -96}, {0, 40}), Box(p, {0, -10}, {22, 50}) - 8);
                          },
                          cloak},
                         {[](Vector2 p) {
                              return Circle(p, {0, 62}, 30);
                          },
                          skin},
                         {[](Vector2 p) {
                              // The box cuts away the left part of the ring, leaving an open arc
                              // as the bow.
                              return Cut(Ring(p, {-10, 10}, 92, 7), Box(p, {-60, 10}, {60, 120}));
                          },
                          wood},
                         {[](Vector2 p) {
                              return Segment(p, {82, 98}, {82, -78}, 2.5f);
                          },
                          Color(0.95f, 0.95f, 0.9f, 1)},
                         {[](Vector2 p) {
                              return Arrow(p, {-40, 10}, {110, 10}, 3, 16);
                          },
                          kPale}});
}

// What the player has: the coins in the corner, the stage and level they will play next.
void MenuProgress(qf::Engine& engine, qf::Transform* panel) {
    const PlayerPrefManager prefs;
    // Anchor and pivot are both the top right corner, so the panel's own corner sits 24 units in
    // from the edges and a wider panel would grow to the left.
    qf::RectTransform* coins = Element(engine, panel, "MenuCoins", {260, 100}, {-24, -24}, {1, 1});
    coins->pivot = {1, 1};
    WithImage(coins, "Panel", kBarShade);
    WithImage(Element(engine, coins->transform, "CoinIcon", {70, 70}, {-80, 0}), "Coin")->raycastTarget = false;
    qf::Text* balance =
        Label(engine, coins->transform, "CoinBalance", std::to_string(prefs.GetTotalCoins()), {150, 80}, {35, 0}, 46);
    balance->color = kGold;
    const std::vector<LevelLoader>& stages = GameStages();
    const int reached = prefs.GetStageReached();
    // Stays as the caption when the stage reached is not an index of the stage list.
    std::string next = "Your road starts in the Duskmarch";
    if (reached >= 0 && reached < static_cast<int>(stages.size())) {
        const LevelLoader& stage = stages[static_cast<size_t>(reached)];
        const int index = prefs.GetStage(stage.stageName);
        // The stored index counts from 0 and the caption from 1. In a stage of 10 levels, index 3
        // reads as level 4, while -1 or 10 falls back to level 1.
        const int level = index >= 0 && index < static_cast<int>(stage.levelname.size()) ? index + 1 : 1;
        next = "Next: " + LevelCaption(stage.stageName, level);
    }
    Label(engine, panel, "MenuProgress", next, {960, 80}, {0, 70}, 50)->color = kPale;
}

// Returns the cover visible; both callers hide it and pass it to the component that will show it.
qf::GameObject* LoadingCover(qf::Engine& engine, qf::Transform* canvas, const char* name) {
    qf::RectTransform* cover = Stretch(engine, canvas, name);
    WithImage(cover, "", kNight);
    Title(engine, cover->transform, {0, 300}, 120);
    Label(engine, cover->transform, "LoadingText", "Loading...", {800, 100}, {0, -220}, 64)->color = kPale;
    qf::RectTransform* ring = Element(engine, cover->transform, "Spinner", {180, 180}, {0, -420});
    WithImage(ring, "Ring", kGold);
    auto* pulse = ring->gameObject->AddComponent<qf::TweenAnimation>();
    // A stronger and quicker pulse than the Play button's: 0.15 in 0.8 seconds against 0.05 in
    // 1.4.
    pulse->preset = "Pulse";
    pulse->duration = 0.8f;
    pulse->amount = 0.15f;
    return cover->gameObject;
}

}  // namespace

std::filesystem::path MenuSettingsFile() {
    return qf::Resources::AssetsRoot() / "config" / "menu.json";
}

void BuildSplashScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    // The scene loader comes from here, while its bar belongs to this scene, so the two are joined
    // further down once the bar exists.
    PersistentObjects persistent = MakePersistentObjects();

    qf::GameObject* canvas = ScreenCanvas(engine, "SplashCanvas");
    Backdrop(engine, canvas->transform);
    // The title shows from the first frame; only the bar waits for the consent step.
    Title(engine, canvas->transform, {0, 260}, 125);
    qf::RectTransform* bar = Element(engine, canvas->transform, "LoadingBar", {760, 150}, {0, -520});
    qf::RectTransform* track = Element(engine, bar->transform, "Track", {760, 44}, {0, 20});
    WithImage(track, "RoundedRect", Color(0.02f, 0.03f, 0.06f, 0.8f));
    // At 748 x 32 inside a track of 760 x 44, the fill leaves a rim of 6 on every side.
    qf::Image* fill = WithImage(Element(engine, track->transform, "Fill", {748, 32}), "RoundedRect", kGold);
    // The filled type lets the fill amount show progress without resizing the image; it starts at
    // 0 to match the "0%" caption.
    fill->type = qf::Image::Type::Filled;
    fill->SetFillAmount(0);
    qf::Text* percent = Label(engine, bar->transform, "Percent", "0%", {300, 70}, {0, -45}, 44);
    percent->color = kPale;
    // Track, fill and percentage are children of the bar, so hiding this one object hides them
    // together, and the consent handler below needs just this object to bring them back.
    Hidden(bar->gameObject);
    persistent.sceneLoader->loadingBar = fill;
    persistent.sceneLoader->progressText = percent;

    auto* consent = engine.CreateGameObject("CCPAHandler")->AddComponent<CCPAHandler>();
    consent->splashItems = {bar->gameObject};
}

void BuildMainMenuScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    MakePersistentObjects();

    // Music and effects sit on separate objects, so the settings can switch one without the other.
    qf::AudioSource* music = SoundSource(engine, "MenuMusic", qf::sounds::MenuMusic, true);
    qf::AudioSource* effects = SoundSource(engine, "MenuEffects", qf::sounds::ButtonClick, false);
    auto* menu = engine.CreateGameObject("MainMenu")->AddComponent<MainMenu>();
    menu->privacyPolicyUrl = ReadMenuSettings().privacyPolicyUrl;
    menu->allAudioMusic = {music->gameObject};
    menu->allAudioSource = {effects->gameObject};
    // Clicks play through the effects object listed above, which is why switching it off silences
    // the buttons too.
    const qf::Handle<qf::AudioSource> click(effects);
    const qf::Handle<MainMenu> self(menu);

    qf::GameObject* canvas = ScreenCanvas(engine, "MenuCanvas");
    Backdrop(engine, canvas->transform);
    // The backdrop lies on the canvas and the controls on this panel: the sky fills the whole
    // screen while the controls keep to the safe area.
    qf::RectTransform* panel = Stretch(engine, canvas->transform, "MainMenuPanel");
    panel->keepInSafeArea = true;
    Title(engine, panel->transform, {0, 720}, 125);
    // Must run before the next line, which asks for the sprite by its name.
    RegisterMenuHero();
    WithImage(Element(engine, panel->transform, "MenuHero", {400, 400}, {0, 340}), kMenuHero)->raycastTarget = false;
    MenuProgress(engine, panel->transform);
    // Play is the screen's one big, bright, breathing action; settings is a quiet one below it.
    qf::Text* playCaption = nullptr;
    // The caption is handed back so that its size can be raised to suit the larger button.
    menu->Play = TextButton(engine, panel->transform, "Play", "Play", {680, 210}, {0, -200}, kGreen, &playCaption);
    playCaption->fontSize = 84;
    auto* breathe = menu->Play->gameObject->AddComponent<qf::TweenAnimation>();
    breathe->preset = "Pulse";
    breathe->duration = 1.4f;
    breathe->amount = 0.05f;
    breathe->loops = -1;
    breathe->ease = qf::Ease::InOutSine;
    breathe->playOnEnable = true;
    OnClick(
        TextButton(engine, panel->transform, "SettingsButton", "Settings", {400, 110}, {0, -480}, kSlate), self,
        [](MainMenu& m) { m.togglePannel(m.settingMenu.Get()); }, click);
    menu->mainMenu = panel->gameObject;
    // The settings are a sibling of the main panel, not its child, so either can be hidden without
    // the other. The assignment also gives the Settings and Close buttons their target; both read
    // the field when clicked.
    menu->settingMenu = SettingsPanel(engine, canvas->transform, *menu, click);
    menu->fakeLoading = Hidden(LoadingCover(engine, canvas->transform, "FakeLoading"));
}

void BuildLoadingScene() {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();
    MakePersistentObjects();
    qf::GameObject* canvas = ScreenCanvas(engine, "LoadingCanvas");
    // This plain background is what the scene shows while the cover below is hidden.
    WithImage(Stretch(engine, canvas->transform, "Background"), "", kNight);
    auto* send = engine.CreateGameObject("SendBacktoscene")->AddComponent<SendBacktoscene>();
    send->fakeLoading = Hidden(LoadingCover(engine, canvas->transform, "LoadingCover"));
}

// Stores the builders under their scene names without creating anything. A builder takes
// Engine::Current() when it runs, not the engine passed in here, so the two must be the same by
// then.
void RegisterFlowScenes(qf::Engine& engine) {
    engine.Scenes().Register(std::string(SceneNameText(SceneName::Splash)), [] { BuildSplashScene(); });
    engine.Scenes().Register(std::string(SceneNameText(SceneName::DuskmarchMainMenu)), [] { BuildMainMenuScene(); });
    engine.Scenes().Register(std::string(SceneNameText(SceneName::Loading)), [] { BuildLoadingScene(); });
}

}  // namespace quiverfall
