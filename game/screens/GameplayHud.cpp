// The gameplay HUD's layout, in canvas units of the portrait reference screen.
#include "game/screens/GameplayHud.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiBuilders.h"
#include "game/player/AbilitiesState.h"
#include "game/player/AbilityIcons.h"
#include "game/player/SlotMachineManager.h"
#include "game/player/SlotReelWindow.h"
#include "game/screens/HudManager.h"
#include "game/screens/HudSprites.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/TutorialManager.h"

namespace quiverfall {

namespace {

using qf::Vector2;

constexpr qf::Color kShade{0.08f, 0.09f, 0.14f, 0.75f};
constexpr qf::Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr qf::Color kGreen{0.2f, 0.62f, 0.32f, 1.0f};
constexpr qf::Color kTrack{0.05f, 0.06f, 0.1f, 0.8f};
constexpr qf::Color kOrange{0.95f, 0.5f, 0.2f, 0.95f};
constexpr qf::Color kShadeSolid{0.12f, 0.13f, 0.2f, 1.0f};
constexpr qf::Color kBlue{0.22f, 0.45f, 0.85f, 1.0f};
constexpr qf::Color kRed{0.78f, 0.24f, 0.22f, 1.0f};

// The top bar: the level on the left, the stage and its progress in the middle, the coins on
// the right, hung in the safe area (under the status bar and a camera hole). The canvas
// expands, so a portrait screen is 1080 units wide whatever its length and the groups keep at
// least kHudMinimumGap apart; they are opaque enough to read over the gate and a bright floor.
constexpr float kTopBarMargin = 24;
constexpr float kTopBarHeight = 150;
constexpr qf::Color kBarShade{0.08f, 0.09f, 0.14f, 0.88f};

// The pause button's centre, from the safe area's top-left corner: one gap below the top bar.
Vector2 PauseButtonPosition() {
    constexpr float half = 75;  // the icon buttons are 150 units square
    return {kTopBarMargin + half, -(kTopBarMargin + kTopBarHeight + kHudMinimumGap + half)};
}

using qf::Element;
using qf::Stretch;
using qf::WithImage;  // sprites by their built-in names ("Panel", "RoundedRect", "Circle", "Coin"...)

qf::Text* Label(qf::Engine& engine, qf::Transform* parent, const char* name, const char* text, Vector2 size,
                Vector2 position, float fontSize, Vector2 anchor = {0.5f, 0.5f}) {
    auto* label = Element(engine, parent, name, size, position, anchor)->gameObject->AddComponent<qf::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->outlineWidth = 0.06f;  // reads over a bright floor or sky as well as on a panel
    return label;
}

qf::GameObject* Hidden(qf::GameObject* object) {
    object->SetActive(false);
    return object;
}

qf::Button* MakeButton(qf::Engine& engine, qf::Transform* parent, const char* name, const char* label, Vector2 size,
                       Vector2 position, qf::Color color, Vector2 anchor = {0.5f, 0.5f}) {
    qf::RectTransform* rect = Element(engine, parent, name, size, position, anchor);
    WithImage(rect, "RoundedRect", color);
    if (label[0] != 0) Label(engine, rect->transform, "Label", label, size - Vector2(20, 10), {0, 0}, 46);
    return rect->gameObject->AddComponent<qf::Button>();
}

qf::Button* IconButton(qf::Engine& engine, qf::Transform* parent, const char* name, const char* sprite, Vector2 position,
                       qf::Image** icon = nullptr, Vector2 anchor = {0.5f, 0.5f}) {
    qf::RectTransform* rect = Element(engine, parent, name, {150, 150}, position, anchor);
    WithImage(rect, "Circle", kShadeSolid);
    qf::Image* image = WithImage(Element(engine, rect->transform, "Icon", {96, 96}), sprite);
    image->raycastTarget = false;
    if (icon) *icon = image;
    return rect->gameObject->AddComponent<qf::Button>();
}

// A click of `button` flips `panel` through the HUD (opening it plays the swish).
void TogglesPanel(HudManager& hud, qf::Button* button, qf::GameObject* panel) {
    qf::Handle<HudManager> owner(&hud);
    qf::Handle<qf::GameObject> target(panel);
    button->onClick.AddListener([owner, target] {
        if (owner && target) owner->togglePannel(target.Get());
    });
}

// A dimmed full-screen layer with a dialog box in its middle; returns the box.
qf::RectTransform* Dialog(qf::Engine& engine, qf::Transform* parent, const char* name, const char* title, Vector2 size,
                          qf::GameObject** panel) {
    qf::RectTransform* layer = Stretch(engine, parent, name);
    WithImage(layer, "", qf::Color(0, 0, 0, 0.55f));
    qf::RectTransform* box = Element(engine, layer->transform, "Box", size);
    WithImage(box, "Panel", kShadeSolid);
    Label(engine, box->transform, "Title", title, {size.x - 60, 110}, {0, size.y * 0.5f - 90}, 72);
    *panel = Hidden(layer->gameObject);
    return box;
}

// The ability panel: three reels behind windows in the machine's body, each reel a button with
// its choice, the name and description under it, and the spinning sound.
qf::GameObject* BuildAbilityPanel(qf::Engine& engine, qf::Transform* canvas) {
    RegisterAbilityIcons();
    qf::RectTransform* layer = Stretch(engine, canvas, "AbilityCanvas");
    WithImage(layer, "", qf::Color(0, 0, 0, 0.6f));
    auto* machine = layer->gameObject->AddComponent<SlotMachineManager>();
    qf::RectTransform* box = Element(engine, layer->transform, "SlotMachine", {1020, 1100});
    WithImage(box, "Panel", kShadeSolid);
    Label(engine, box->transform, "Title", "Choose your power", {960, 110}, {0, 470}, 68);
    Label(engine, box->transform, "Hint", "Tap one to keep it", {900, 80}, {0, -470}, 40);

    constexpr float kWindowScale = 2.4f;  // the strips' geometry is in units of 100 per icon
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const float x = (static_cast<float>(i) - 1) * 330;
        qf::RectTransform* reel = Element(engine, box->transform, ("Reel" + n).c_str(), {260, 240}, {x, 60});
        WithImage(reel, "RoundedRect", qf::Color(0.93f, 0.9f, 0.82f, 1));
        auto* button = reel->gameObject->AddComponent<qf::Button>();
        button->interactable = false;  // until the reels have settled
        reel->gameObject->AddComponent<AbilitiesState>();
        machine->slot.push_back(button);
        qf::RectTransform* window = Element(engine, reel->transform, "Window", {100, 100});
        window->transform->SetLocalScale(qf::Vector3(kWindowScale, kWindowScale, 1));
        qf::RectTransform* strip = Element(engine, window->transform, "Strip", {100, 400},
                                           {0, SlotMachineManager::kStripLength});
        machine->slotSkillObject.push_back(strip->gameObject);
        auto* cull = reel->gameObject->AddComponent<SlotReelWindow>();
        cull->strip = strip->transform;
        DisplayItemSlot images;
        for (int j = 0; j <= machine->itemCount; ++j) {
            qf::Image* icon = WithImage(Element(engine, strip->transform, ("Icon" + std::to_string(j)).c_str(), {92, 92},
                                                {0, -100.0f * static_cast<float>(j)}),
                                        "");
            icon->raycastTarget = false;
            icon->type = qf::Image::Type::Filled;
            icon->fillMethod = qf::Image::FillMethod::Vertical;
            images.SlotSprite.push_back(icon);
            cull->icons.push_back(icon);
        }
        machine->DisplayItemsSlot.push_back(std::move(images));
        machine->abilityNameTxt.push_back(Label(engine, box->transform, ("AbilityName" + n).c_str(), "", {320, 70},
                                                {x, -130}, 40));
        machine->abilityNameTxt.back()->color = kGold;
        machine->abilityDescriptionTxt.push_back(Label(engine, box->transform, ("AbilityDescription" + n).c_str(), "",
                                                       {320, 60}, {x, -200}, 27));
    }
    for (int a = 0; a < kAbilityCount; ++a) {
        auto ability = static_cast<AllPlayerAbilities>(a);
        AbilityLook look = LookOf(ability);
        machine->SkillSprites.emplace_back(look.sprite);
        machine->playerAbilitySprites.push_back(
            {ability, std::string(look.sprite), std::string(look.name), std::string(look.description)});
        // The spin flickers the names of the first seven.
        if (a < SlotMachineManager::kFlickerTexts) {
            machine->abilityName.emplace_back(look.name);
            machine->abilityDescription.emplace_back(look.description);
        }
    }
    qf::GameObject* sound = engine.CreateGameObject("SpinSound", layer->transform);
    auto* spin = sound->AddComponent<qf::AudioSource>();
    spin->clip = qf::SoundBank::Game().Find(qf::sounds::SlotSpin);
    spin->loop = true;
    spin->playOnAwake = true;
    machine->AudioSource = sound;
    return Hidden(layer->gameObject);
}

// The pause button at the safe area's top-left corner, under the top bar, and the pause panel it
// opens: resume, the sound and music switches, the coin balance, and home behind a confirmation.
void BuildPausePanel(qf::Engine& engine, qf::Transform* canvas, qf::Transform* safeArea, HudManager& hud) {
    hud.pauseButton = IconButton(engine, safeArea, "PauseButton", hudsprites::Pause, PauseButtonPosition(), nullptr, {0, 1});

    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "PausePanel", "Paused", {820, 1000}, &panel);
    hud.levelPausePannel = panel;
    hud.resume = MakeButton(engine, box->transform, "Resume", "Resume", {520, 140}, {0, 220}, kGreen);
    qf::Image* icon = nullptr;
    hud.pauseMusic = IconButton(engine, box->transform, "PauseMusic", hudsprites::MusicOn, {-190, 10}, &icon);
    hud.music = icon;
    hud.pauseSound = IconButton(engine, box->transform, "PauseSound", hudsprites::EffectsOn, {0, 10}, &icon);
    hud.effects = icon;
    hud.pauseHome = IconButton(engine, box->transform, "PauseHome", hudsprites::Home, {190, 10});
    hud.musicPlay = hudsprites::MusicOn;
    hud.musicMute = hudsprites::MusicOff;
    hud.effectsPlay = hudsprites::EffectsOn;
    hud.effectsMute = hudsprites::EffectsOff;
    // The balance as the pause panel shows it.
    qf::RectTransform* coins = Element(engine, box->transform, "PauseCoin", {360, 110}, {0, -200});
    WithImage(coins, "Panel", kShade);
    WithImage(Element(engine, coins->transform, "CoinIcon", {80, 80}, {-110, 0}), "Coin")->raycastTarget = false;
    hud.coinsText = Label(engine, coins->transform, "CoinsText", "0", {200, 90}, {40, 0}, 50);
    hud.coinsText->color = kGold;
    hud.pauseCoin = coins->gameObject->AddComponent<qf::Button>();

    qf::GameObject* confirm = nullptr;
    qf::RectTransform* ask = Dialog(engine, box->transform, "ReturnToHome", "Go home?", {720, 520}, &confirm);
    Label(engine, ask->transform, "Hint", "This level starts again next time", {640, 80}, {0, 30}, 38);
    hud.returnToHomeConfirm = MakeButton(engine, ask->transform, "ReturnToHomeConfirm", "Home", {280, 130}, {-160, -150}, kRed);
    hud.returnToHomeCancle = MakeButton(engine, ask->transform, "ReturnToHomeCancle", "Stay", {280, 130}, {160, -150}, kGreen);
    TogglesPanel(hud, hud.pauseHome.Get(), confirm);
    TogglesPanel(hud, hud.returnToHomeCancle.Get(), confirm);
    qf::Handle<HudManager> owner(&hud);
    hud.returnToHomeConfirm->onClick.AddListener([owner] {
        if (owner) owner->Home();
    });
}

// The panel of a lost level: the stage and level just lost and the block's progress, closed by
// a tap that plays the level again, or home.
void BuildFailedPanel(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "LevelFailedPanel", "Level failed", {860, 900}, &panel);
    hud.levelFailedPannel = panel;
    Label(engine, box->transform, "StageCaption", "Stage", {300, 70}, {-170, 200}, 44);
    hud.stageText = Label(engine, box->transform, "StageText", "1", {300, 110}, {-170, 120}, 90);
    Label(engine, box->transform, "LevelCaption", "Level", {300, 70}, {170, 200}, 44);
    hud.levelText = Label(engine, box->transform, "LevelText", "1", {300, 110}, {170, 120}, 90);
    qf::RectTransform* track = Element(engine, box->transform, "FillBar", {620, 44}, {0, 0});
    WithImage(track, "RoundedRect", kTrack);
    hud.fillBar = WithImage(Element(engine, track->transform, "Fill", {608, 32}), "RoundedRect", kGold);
    hud.fillBar->type = qf::Image::Type::Filled;
    hud.fillBar->SetFillAmount(0);
    hud.backGameOver = MakeButton(engine, box->transform, "BackGameOver", "Tap to close", {560, 140}, {0, -170}, kGreen);
    hud.returnHome = MakeButton(engine, box->transform, "ReturnHome", "Home", {300, 110}, {0, -330}, kBlue);
}

// Shown by the scene when a level is cleared (no game code opens it); its button closes it.
void BuildClearedPanel(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "LevelClearedPanel", "Level cleared", {820, 600}, &panel);
    hud.levelClearedPannel = panel;
    hud.play = MakeButton(engine, box->transform, "Play", "Continue", {480, 140}, {0, -120}, kGreen);
    TogglesPanel(hud, hud.play.Get(), panel);
}

// The angel's banner with its two gifts; either closes it.
void BuildAngelBanner(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    qf::RectTransform* banner = Element(engine, canvas, "YouMeetAngel", {900, 520}, {0, 100});
    WithImage(banner, "Panel", kShade);
    Label(engine, banner->transform, "Title", "You meet the angel", {860, 120}, {0, 150}, 64);
    hud.angelAttackPower = MakeButton(engine, banner->transform, "AngelAttackPower", "Attack", {320, 130}, {-180, -110}, kOrange);
    hud.angelHealPower = MakeButton(engine, banner->transform, "AngelHealPower", "Heal", {320, 130}, {180, -110}, kGreen);
    hud.youMeetAngel = Hidden(banner->gameObject);
    TogglesPanel(hud, hud.angelAttackPower.Get(), banner->gameObject);
    TogglesPanel(hud, hud.angelHealPower.Get(), banner->gameObject);
}

// The start screen's menu button opens a small settings card; its close button shuts it.
void BuildSettings(qf::Engine& engine, qf::Transform* startPanel, qf::Transform* canvas, HudManager& hud) {
    hud.menuButtonPlayScreen = MakeButton(engine, startPanel, "MenuButtonPlayScreen", "Menu", {240, 110}, {160, 120}, kBlue, {0, 0});
    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "SettingsPanel", "Settings", {760, 560}, &panel);
    Label(engine, box->transform, "Hint", "Sound and music switch in the pause menu", {680, 120}, {0, 20}, 38);
    hud.settingMenu = MakeButton(engine, box->transform, "SettingMenu", "Close", {300, 120}, {0, -160}, kGreen);
    TogglesPanel(hud, hud.menuButtonPlayScreen.Get(), panel);
    TogglesPanel(hud, hud.settingMenu.Get(), panel);
}

// The fade from dark played at every level start, and the cover shown on the way home.
void BuildCovers(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    static bool presetMade = false;
    if (!presetMade) {
        presetMade = true;
        qf::TweenPresets::Register("ScreenFadeOut", [](qf::TweenAnimation& a) -> qf::Tween {
            qf::Handle<qf::Image> image(a.gameObject->GetComponent<qf::Image>());
            if (!image) return {};
            image->color.a = 1;
            return qf::Tweens::Float([image] { return image ? image->color.a : 0.0f; },
                                     [image](float v) {
                                         if (image) image->color.a = v;
                                     },
                                     0, a.duration)
                .SetEase(a.ease)
                .SetTarget(image.Get());
        });
    }
    qf::RectTransform* fade = Stretch(engine, canvas, "LevelStartFade");
    WithImage(fade, "", qf::Color(0.02f, 0.02f, 0.05f, 1))->raycastTarget = false;
    auto* animation = fade->gameObject->AddComponent<qf::TweenAnimation>();
    animation->preset = "ScreenFadeOut";
    animation->duration = 1.2f;
    animation->ease = qf::Ease::InQuad;
    hud.levelStartFadePannel = Hidden(fade->gameObject);

    qf::RectTransform* cover = Stretch(engine, canvas, "FakeLoading");
    WithImage(cover, "", kShadeSolid);
    Label(engine, cover->transform, "Label", "Loading...", {800, 140}, {0, 0}, 72);
    hud.fakeLoading = Hidden(cover->gameObject);
}

// The tutorial overlay: the steering hand and its text for the first level, the kill hint for
// the second; the tutorial manager shows them. The hints stay up while the revive, pause and
// failed panels open over them, so their text panels are narrower than those panels' boxes.
// They sit below the hero, on the ground it walked in over, and hide none of the fight.
void BuildTutorialCanvas(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* layer = Stretch(engine, canvas, "TutorialCanvas");
    qf::RectTransform* text = Element(engine, layer->transform, "TextPannel", {780, 170}, {0, -600});
    WithImage(text, "Panel", kShade)->raycastTarget = false;
    Label(engine, text->transform, "Label", "Drag to move, let go to shoot", {740, 120}, {0, 0}, 52);
    qf::RectTransform* hand = Element(engine, layer->transform, "Hand", {200, 200}, {0, -800});
    WithImage(hand, hudsprites::Hand)->raycastTarget = false;
    auto* sway = hand->gameObject->AddComponent<qf::TweenAnimation>();
    sway->preset = "MoveBy";
    sway->offset = {160, 0, 0};
    sway->duration = 0.9f;
    sway->loops = -1;
    sway->loopType = qf::LoopType::Yoyo;
    sway->ease = qf::Ease::InOutSine;
    sway->playOnEnable = true;
    qf::RectTransform* kill = Element(engine, layer->transform, "KillTheEnemy", {780, 170}, {0, -600});
    WithImage(kill, "Panel", kShade)->raycastTarget = false;
    Label(engine, kill->transform, "Label", "Stand still to shoot the enemy", {740, 120}, {0, 0}, 52);
    for (qf::GameObject* part : {text->gameObject, hand->gameObject, kill->gameObject}) Hidden(part);
    hud.tutorialCanvas = Hidden(layer->gameObject);
    out.textPannel = text->gameObject;
    out.hand = hand->gameObject;
    out.killTheEnemy = kill->gameObject;
}

qf::RectTransform* SafeArea(qf::Engine& engine, qf::Transform* canvas) {
    qf::RectTransform* safe = Stretch(engine, canvas, "SafeArea");
    safe->keepInSafeArea = true;
    return safe;
}

// A group of the bar: hangs from the bar's left (x 0), middle (0.5) or right (1) edge.
qf::RectTransform* BarGroup(qf::Engine& engine, qf::Transform* bar, const char* name, Vector2 size, float side) {
    qf::RectTransform* group = Element(engine, bar, name, size, {0, 0}, {side, 0.5f});
    group->pivot = {side, 0.5f};
    return group;
}

void BuildLevelGroup(qf::Engine& engine, qf::Transform* bar, GameplayHud& out) {
    qf::RectTransform* badge = BarGroup(engine, bar, "LevelBadge", {140, 140}, 0);
    WithImage(badge, "Circle", kOrange)->raycastTarget = false;
    out.levelNumBar = Label(engine, badge->transform, "LevelNumBar", "Lv. 1", {124, 60}, {0, 0}, 34);
}

void BuildStageGroup(qf::Engine& engine, qf::Transform* bar, GameplayHud& out) {
    qf::RectTransform* band = BarGroup(engine, bar, "StageBand", {480, kTopBarHeight}, 0.5f);
    WithImage(band, "Panel", kBarShade)->raycastTarget = false;
    out.stageText = Label(engine, band->transform, "StageText", "Stage No. 1", {440, 60}, {0, 30}, 42);
    qf::RectTransform* track = Element(engine, band->transform, "LevelProgression", {400, 30}, {0, -32});
    WithImage(track, "RoundedRect", kTrack);
    out.levelProgression = WithImage(Element(engine, track->transform, "Fill", {392, 22}), "RoundedRect", kGold);
    out.levelProgression->type = qf::Image::Type::Filled;
    out.levelProgression->SetFillAmount(0);
}

void BuildCoinGroup(qf::Engine& engine, qf::Transform* bar, HudManager& hud) {
    qf::RectTransform* coins = BarGroup(engine, bar, "CoinContainer", {220, 96}, 1);
    WithImage(coins, "Panel", kBarShade);
    auto* punch = coins->gameObject->AddComponent<qf::TweenAnimation>();
    punch->preset = "Pulse";
    punch->duration = 0.4f;
    punch->amount = 0.2f;
    punch->loops = -1;
    hud.coinContaer = coins->gameObject;
    WithImage(Element(engine, coins->transform, "CoinIcon", {66, 66}, {-62, 0}), "Coin")->raycastTarget = false;
    hud.cointext = Label(engine, coins->transform, "CoinText", "0", {120, 70}, {36, 0}, 44);
    hud.cointext->color = kGold;
}

void BuildTopBar(qf::Engine& engine, qf::Transform* safeArea, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* bar = Element(engine, safeArea, "TopBar", {-2 * kTopBarMargin, kTopBarHeight}, {0, -kTopBarMargin});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    BuildLevelGroup(engine, bar->transform, out);
    BuildStageGroup(engine, bar->transform, out);
    BuildCoinGroup(engine, bar->transform, hud);
}

void BuildPanels(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* hudPannel = Stretch(engine, canvas, "hudPannel");
    hud.hudPannel = Hidden(hudPannel->gameObject);

    // The tuning read-outs, shown by the camera-settings control.
    qf::RectTransform* tuning = Element(engine, canvas, "TuningPanel", {340, 200}, {190, -340}, {0, 1});
    out.tuningPanel = Hidden(tuning->gameObject);
    out.testLevelText = Label(engine, tuning->transform, "TestLevelText", "1", {300, 50}, {0, 60}, 28);
    out.camSize = Label(engine, tuning->transform, "CamSize", "CamSize", {300, 50}, {0, 0}, 28);
    out.speedValue = Label(engine, tuning->transform, "SpeedValue", "AttackSpeed", {300, 50}, {0, -60}, 28);

    // The hints first: the joystick's ring, under the thumb, shows over them.
    BuildTutorialCanvas(engine, canvas, out, hud);

    qf::RectTransform* stick = Element(engine, canvas, "Joystick", {1080, 900}, {0, 450}, {0.5f, 0});
    stick->anchorMin = {0, 0};
    stick->anchorMax = {1, 0};
    auto* joystick = stick->gameObject->AddComponent<qf::Joystick>();
    hud.joySticks = stick->gameObject;
    // The ring appears under the finger while the stick is held, the knob inside it follows.
    qf::RectTransform* ring = Element(engine, stick->transform, "Ring", {300, 300});
    WithImage(ring, "Ring", qf::Color(1, 1, 1, 0.7f))->raycastTarget = false;
    qf::RectTransform* knob = Element(engine, ring->transform, "Knob", {130, 130});
    WithImage(knob, "Knob", qf::Color(1, 1, 1, 0.9f))->raycastTarget = false;
    joystick->background = ring;
    joystick->handle = knob;
    joystick->hideWhenReleased = true;
    Hidden(ring->gameObject);

    // The level's opening banner with the play button; it shrinks away once the level is under way.
    qf::RectTransform* start = Stretch(engine, canvas, "StartPanel");
    auto* away = start->gameObject->AddComponent<qf::TweenAnimation>();
    away->preset = "ScaleOut";
    away->delay = 2.2f;
    away->duration = 0.35f;
    away->ease = qf::Ease::InBack;
    away->playOnEnable = true;
    qf::RectTransform* banner = Element(engine, start->transform, "LevelBanner", {860, 140}, {0, 330});
    WithImage(banner, "Panel", kShade)->raycastTarget = false;
    out.levelNum = Label(engine, banner->transform, "LevelNum", "Level 1 in this adventure", {820, 100}, {0, 0}, 56);
    qf::RectTransform* play = Element(engine, start->transform, "PlayButton", {340, 130}, {0, 300}, {0.5f, 0});
    WithImage(play, "RoundedRect", kGreen);
    Label(engine, play->transform, "Label", "Play", {300, 100}, {0, 0}, 48);
    hud.playButton = play->gameObject->AddComponent<qf::Button>();

    BuildSettings(engine, start->transform, canvas, hud);
    BuildAngelBanner(engine, canvas, hud);
    out.abilityCanvas = BuildAbilityPanel(engine, canvas);

    qf::RectTransform* particles = Element(engine, canvas, "ParticleImage", {200, 200}, {370, -100}, {0.5f, 1});
    auto* effect = particles->gameObject->AddComponent<qf::ParticleSystem>();
    effect->playOnEnable = false;
    effect->burstCount = 12;
    hud.particleImage = particles->gameObject;
}

void BuildRevivePanel(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* panel = Stretch(engine, canvas, "RevivePanel");
    WithImage(panel, "", qf::Color(0, 0, 0, 0.6f));
    auto* revive = panel->gameObject->AddComponent<ReviveScript>();
    qf::RectTransform* offer = Element(engine, panel->transform, "RevivePannel", {800, 900});
    revive->revivePannel = offer->gameObject;
    WithImage(offer, "Panel", kShadeSolid);  // opaque, so the hints under it do not read through
    revive->reviveFiller = WithImage(Element(engine, offer->transform, "ReviveFiller", {400, 400}, {0, 100}), "Ring", kGold);
    revive->reviveFiller->type = qf::Image::Type::Filled;
    revive->reviveFiller->fillMethod = qf::Image::FillMethod::Radial360;
    revive->numberTxt = Label(engine, offer->transform, "NumberTxt", "5", {200, 200}, {0, 100}, 120);
    hud.confirmRevive = MakeButton(engine, offer->transform, "ConfirmRevive", "Revive", {480, 130}, {0, -200}, kGreen);
    hud.exitRevive = MakeButton(engine, offer->transform, "ExitRevive", "No thanks", {360, 100}, {0, -360}, kShade);
    revive->confirmRevive = hud.confirmRevive;
    revive->exitRevive = hud.exitRevive;
    revive->noAdsAvaiableText =
        Hidden(Label(engine, panel->transform, "NoAdsAvaiableText", "No ad available", {800, 120}, {0, 0}, 50)->gameObject);
    out.revivePanel = Hidden(panel->gameObject);
}

}  // namespace

GameplayHud BuildGameplayHud(qf::Engine& engine) {
    GameplayHud out;
    qf::GameObject* root = engine.CreateGameObject("HUD_Canvas");
    root->AddComponent<qf::Canvas>()->expand = true;
    HudManager* hud = root->AddComponent<HudManager>();
    hud->HUD_Canvas = root->GetOrAddComponent<qf::RectTransform>();
    out.hud = hud;
    RegisterHudSprites();
    BuildPanels(engine, root->transform, out, *hud);
    qf::Transform* safeArea = SafeArea(engine, root->transform)->transform;
    BuildTopBar(engine, safeArea, out, *hud);
    BuildPausePanel(engine, root->transform, safeArea, *hud);
    BuildRevivePanel(engine, root->transform, out, *hud);
    BuildFailedPanel(engine, root->transform, *hud);
    BuildClearedPanel(engine, root->transform, *hud);
    BuildCovers(engine, root->transform, *hud);
    // Last, so it covers everything; it never takes presses.
    qf::Image* white = WithImage(Stretch(engine, root->transform, "WhiteScreen"), "", qf::Color(1, 1, 1, 0));
    white->raycastTarget = false;
    hud->whiteScreen = white;
    Hidden(white->gameObject);
    return out;
}

void BuildTutorial(qf::Engine& engine, const GameplayHud& hud) {
    auto* tutorial = engine.CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
    tutorial->tutorialCanvas = hud.hud->tutorialCanvas;
    tutorial->textPannel = hud.textPannel;
    tutorial->hand = hud.hand;
    tutorial->killTheEnemy = hud.killTheEnemy;
}

}  // namespace quiverfall
