// The gameplay HUD's layout, in canvas units of the portrait reference screen.
#include "game/scenes/GameplayHud.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/player/AbilitiesState.h"
#include "game/player/AbilityIcons.h"
#include "game/player/SlotMachineManager.h"
#include "game/player/SlotReelWindow.h"
#include "game/scenes/HudSprites.h"
#include "game/scenes/UiParts.h"
#include "game/screens/BossBar.h"
#include "game/screens/HitSignals.h"
#include "game/screens/HudManager.h"
#include "game/screens/LevelSignals.h"
#include "game/screens/OwnedAbilities.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/TutorialManager.h"
#include "game/shared/PlayerSettings.h"

namespace quiverfall {

namespace {

using qf::Vector2;
using namespace ui;

// The top bar: the level on the left, the stage and its progress in the middle, the coins on
// the right, hung in the safe area (under the status bar and a camera hole). The canvas
// expands, so a portrait screen is 1080 units wide whatever its length and the groups keep at
// least kHudMinimumGap apart; they are opaque enough to read over the gate and a bright floor.
constexpr float kTopBarMargin = 24;
constexpr float kTopBarHeight = 150;

// The left-handed layout puts the pause button and the steering hint's hand on the other side;
// read as each level's HUD is built.
float Side() {
    return settings::LeftHanded() ? -1.0f : 1.0f;
}

// The pause button's centre, from the safe area's top-left corner (top-right when left-handed):
// one gap below the top bar.
Vector2 PauseButtonPosition() {
    constexpr float half = 75;  // the icon buttons are 150 units square
    return {Side() * (kTopBarMargin + half), -(kTopBarMargin + kTopBarHeight + kHudMinimumGap + half)};
}
Vector2 PauseButtonAnchor() {
    return {Side() > 0 ? 0.0f : 1.0f, 1};
}

// A click of `button` flips `panel` through the HUD (opening it plays the swish).
void TogglesPanel(HudManager& hud, qf::Button* button, qf::GameObject* panel) {
    qf::Handle<HudManager> owner(&hud);
    qf::Handle<qf::GameObject> target(panel);
    button->onClick.AddListener([owner, target] {
        if (owner && target) owner->togglePannel(target.Get());
    });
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
    OutlinedLabel(engine, box->transform, "Title", "Choose your power", {960, 110}, {0, 470}, 68);
    OutlinedLabel(engine, box->transform, "Hint", "Tap one to keep it", {900, 80}, {0, -470}, 40);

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
        qf::RectTransform* strip =
            Element(engine, window->transform, "Strip", {100, 400}, {0, SlotMachineManager::kStripLength});
        machine->slotSkillObject.push_back(strip->gameObject);
        auto* cull = reel->gameObject->AddComponent<SlotReelWindow>();
        cull->strip = strip->transform;
        DisplayItemSlot images;
        for (int j = 0; j <= machine->itemCount; ++j) {
            qf::Image* icon = WithImage(Element(engine, strip->transform, ("Icon" + std::to_string(j)).c_str(),
                                                {92, 92}, {0, -100.0f * static_cast<float>(j)}),
                                        "");
            icon->raycastTarget = false;
            icon->type = qf::Image::Type::Filled;
            icon->fillMethod = qf::Image::FillMethod::Vertical;
            images.SlotSprite.push_back(icon);
            cull->icons.push_back(icon);
        }
        machine->DisplayItemsSlot.push_back(std::move(images));
        machine->abilityNameTxt.push_back(
            OutlinedLabel(engine, box->transform, ("AbilityName" + n).c_str(), "", {320, 70}, {x, -130}, 40));
        machine->abilityNameTxt.back()->color = kGold;
        machine->abilityDescriptionTxt.push_back(
            OutlinedLabel(engine, box->transform, ("AbilityDescription" + n).c_str(), "", {320, 60}, {x, -200}, 27));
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
    machine->AudioSource = SoundSource(engine, "SpinSound", qf::sounds::SlotSpin, true, layer->transform)->gameObject;
    return Hidden(layer->gameObject);
}

// The pause button at the safe area's top-left corner, under the top bar, and the pause panel it
// opens: resume, the sound and music switches, the coin balance, and home behind a confirmation.
void BuildPausePanel(qf::Engine& engine, qf::Transform* canvas, qf::Transform* safeArea, HudManager& hud) {
    hud.pauseButton = IconButton(engine, safeArea, "PauseButton", hudsprites::Pause, PauseButtonPosition(), nullptr,
                                 PauseButtonAnchor());

    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "PausePanel", "Paused", {820, 1000}, &panel);
    hud.levelPausePannel = panel;
    hud.resume = OutlinedButton(engine, box->transform, "Resume", "Resume", {520, 140}, {0, 220}, kGreen);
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
    hud.coinsText = OutlinedLabel(engine, coins->transform, "CoinsText", "0", {200, 90}, {40, 0}, 50);
    hud.coinsText->color = kGold;
    hud.pauseCoin = coins->gameObject->AddComponent<qf::Button>();

    qf::GameObject* confirm = nullptr;
    qf::RectTransform* ask = Dialog(engine, box->transform, "ReturnToHome", "Go home?", {720, 520}, &confirm);
    OutlinedLabel(engine, ask->transform, "Hint", "This level starts again next time", {640, 80}, {0, 30}, 38);
    hud.returnToHomeConfirm =
        OutlinedButton(engine, ask->transform, "ReturnToHomeConfirm", "Home", {280, 130}, {-160, -150}, kRed);
    hud.returnToHomeCancle =
        OutlinedButton(engine, ask->transform, "ReturnToHomeCancle", "Stay", {280, 130}, {160, -150}, kGreen);
    TogglesPanel(hud, hud.pauseHome.Get(), confirm);
    TogglesPanel(hud, hud.returnToHomeCancle.Get(), confirm);
    qf::Handle<HudManager> owner(&hud);
    hud.returnToHomeConfirm->onClick.AddListener([owner] {
        if (owner) owner->Home();
    });
}

// The panel of a lost level: the level just lost by stage name and number, and the block's
// progress; Retry plays the level again, or home. The stage's and level's bare numbers are kept
// filled for whoever reads them, out of sight: the caption is the one numbering a player sees.
void BuildFailedPanel(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "LevelFailedPanel", "Level failed", {860, 900}, &panel);
    hud.levelFailedPannel = panel;
    hud.levelCaption = OutlinedLabel(engine, box->transform, "LevelCaption", "", {780, 110}, {0, 150}, 60);
    hud.levelCaption->color = kGold;
    qf::RectTransform* numbers = Element(engine, box->transform, "Numbers", {600, 110}, {0, 150});
    hud.stageText = OutlinedLabel(engine, numbers->transform, "StageText", "1", {300, 110}, {-150, 0}, 90);
    hud.levelText = OutlinedLabel(engine, numbers->transform, "LevelText", "1", {300, 110}, {150, 0}, 90);
    Hidden(numbers->gameObject);
    qf::RectTransform* track = Element(engine, box->transform, "FillBar", {620, 44}, {0, 0});
    WithImage(track, "RoundedRect", kTrack);
    hud.fillBar = WithImage(Element(engine, track->transform, "Fill", {608, 32}), "RoundedRect", kGold);
    hud.fillBar->type = qf::Image::Type::Filled;
    hud.fillBar->SetFillAmount(0);
    hud.backGameOver = OutlinedButton(engine, box->transform, "BackGameOver", "Retry", {560, 140}, {0, -170}, kGreen);
    hud.returnHome = OutlinedButton(engine, box->transform, "ReturnHome", "Home", {300, 110}, {0, -330}, kBlue);
}

// The short card of a won level, shown at the kick while the hero walks on: the level by name
// and the coins it earned. It takes no taps, and goes by itself.
void BuildClearedPanel(qf::Engine& engine, qf::Transform* canvas, HudManager& hud, LevelSignals& signals) {
    qf::RectTransform* box = Element(engine, canvas, "LevelClearedPanel", {860, 420}, {0, 240});
    WithImage(box, "Panel", kShadeSolid)->raycastTarget = false;
    auto* pop = box->gameObject->AddComponent<qf::TweenAnimation>();
    pop->preset = "ScaleIn";
    pop->duration = 0.25f;
    pop->ease = qf::Ease::OutBack;
    pop->playOnEnable = true;
    OutlinedLabel(engine, box->transform, "Title", "Level cleared", {800, 110}, {0, 120}, 76)->color = kGold;
    signals.clearedCaption = OutlinedLabel(engine, box->transform, "ClearedCaption", "", {800, 80}, {0, 20}, 46);
    WithImage(Element(engine, box->transform, "CoinIcon", {90, 90}, {-80, -110}), "Coin")->raycastTarget = false;
    signals.clearedCoins = OutlinedLabel(engine, box->transform, "ClearedCoins", "+0", {220, 90}, {90, -110}, 60);
    signals.clearedCoins->color = kGold;
    signals.clearedCoins->alignment = qf::Text::Alignment::MiddleLeft;
    hud.levelClearedPannel = Hidden(box->gameObject);
}

// The pool of damage numbers, on a layer of its own over the health bars (which the enemies
// add to the HUD layer as they come).
void BuildDamageNumbers(qf::Engine& engine, qf::Transform* canvas) {
    qf::RectTransform* layer = Stretch(engine, canvas, "DamageNumbers");
    auto* numbers = layer->gameObject->AddComponent<DamageNumbers>();
    for (int i = 0; i < DamageNumbers::kPoolSize; ++i) {
        qf::Text* label = OutlinedLabel(engine, layer->transform, ("DamageNumber" + std::to_string(i)).c_str(), "",
                                        {200, 80}, {0, 0}, 54);
        label->outlineWidth = 0.1f;
        numbers->labels.emplace_back(label);
        Hidden(label->gameObject);
    }
}

// "Gate open", over the field for a moment when the last enemy falls.
void BuildGateBanner(qf::Engine& engine, qf::Transform* canvas, LevelSignals& signals) {
    qf::RectTransform* banner = Element(engine, canvas, "GateBanner", {640, 150}, {0, 420});
    WithImage(banner, "Panel", kBarShade)->raycastTarget = false;
    OutlinedLabel(engine, banner->transform, "Label", "Gate open", {600, 120}, {0, 0}, 72)->color = kGold;
    auto* pop = banner->gameObject->AddComponent<qf::TweenAnimation>();
    pop->preset = "ScaleIn";
    pop->duration = 0.3f;
    pop->ease = qf::Ease::OutBack;
    signals.gateBanner = Hidden(banner->gameObject);
}

// After the last level of the last stage; play then goes on from where the game folds back.
void BuildEndScreen(qf::Engine& engine, qf::Transform* canvas, LevelSignals& signals) {
    qf::RectTransform* layer = Stretch(engine, canvas, "EndScreen");
    WithImage(layer, "", qf::Color(0.05f, 0.04f, 0.1f, 0.9f))->raycastTarget = false;
    WithImage(Element(engine, layer->transform, "Glow", {900, 900}, {0, 200}), "Glow", qf::Color(1, 0.7f, 0.3f, 0.45f))
        ->raycastTarget = false;
    // Two lines on a phone's width.
    OutlinedLabel(engine, layer->transform, "Title", "You cleared every stage", {900, 260}, {0, 340}, 84)->color =
        kGold;
    OutlinedLabel(engine, layer->transform, "Stages", "Duskmarch and Ashfall are free", {1000, 90}, {0, 140}, 48);
    OutlinedLabel(engine, layer->transform, "Next", "The road starts again", {1000, 80}, {0, 30}, 42);
    signals.endScreen = Hidden(layer->gameObject);
}

// The angel's banner with its two gifts; either closes it, and the HUD lets play go on.
void BuildAngelBanner(qf::Engine& engine, qf::Transform* canvas, HudManager& hud) {
    qf::RectTransform* banner = Element(engine, canvas, "YouMeetAngel", {900, 520}, {0, 100});
    WithImage(banner, "Panel", kShade);
    OutlinedLabel(engine, banner->transform, "Title", "You meet the angel", {860, 120}, {0, 150}, 64);
    hud.angelAttackPower =
        OutlinedButton(engine, banner->transform, "AngelAttackPower", "Attack", {320, 130}, {-180, -110}, kOrange);
    hud.angelHealPower =
        OutlinedButton(engine, banner->transform, "AngelHealPower", "Heal", {320, 130}, {180, -110}, kGreen);
    hud.youMeetAngel = Hidden(banner->gameObject);
    TogglesPanel(hud, hud.angelAttackPower.Get(), banner->gameObject);
    TogglesPanel(hud, hud.angelHealPower.Get(), banner->gameObject);
}

// The start screen's menu button opens a small settings card; its close button shuts it.
void BuildSettings(qf::Engine& engine, qf::Transform* startPanel, qf::Transform* canvas, HudManager& hud) {
    hud.menuButtonPlayScreen =
        OutlinedButton(engine, startPanel, "MenuButtonPlayScreen", "Menu", {240, 110}, {160, 120}, kBlue, {0, 0});
    qf::GameObject* panel = nullptr;
    qf::RectTransform* box = Dialog(engine, canvas, "SettingsPanel", "Settings", {760, 560}, &panel);
    OutlinedLabel(engine, box->transform, "Hint", "Sound and music switch in the pause menu", {680, 120}, {0, 20}, 38);
    hud.settingMenu = OutlinedButton(engine, box->transform, "SettingMenu", "Close", {300, 120}, {0, -160}, kGreen);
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
    OutlinedLabel(engine, cover->transform, "Label", "Loading...", {800, 140}, {0, 0}, 72);
    hud.fakeLoading = Hidden(cover->gameObject);
}

// The tutorial overlay: the steering hand and its text for the first level, the kill hint for
// the second; the tutorial manager shows them. They hang between the hero and the enemies ahead
// of it, hiding neither, above the joystick's part of the screen where the thumb goes. The
// revive, pause and failed panels open over them, so each hint lies wholly inside those boxes.
void BuildTutorialCanvas(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    constexpr Vector2 kHintSize{780, 130};
    constexpr Vector2 kHintAt{0, 90};
    qf::RectTransform* layer = Stretch(engine, canvas, "TutorialCanvas");
    qf::RectTransform* text = Element(engine, layer->transform, "TextPannel", kHintSize, kHintAt);
    WithImage(text, "Panel", kShade)->raycastTarget = false;
    OutlinedLabel(engine, text->transform, "Label", "Drag to move, let go to shoot", {630, 100}, {75 * Side(), 0}, 40);
    qf::RectTransform* hand =
        Element(engine, layer->transform, "Hand", {110, 110}, kHintAt + Vector2(-300 * Side(), -6));
    WithImage(hand, hudsprites::Hand)->raycastTarget = false;
    auto* sway = hand->gameObject->AddComponent<qf::TweenAnimation>();
    sway->preset = "MoveBy";
    sway->offset = {40, 0, 0};
    sway->duration = 0.6f;
    sway->loops = -1;
    sway->loopType = qf::LoopType::Yoyo;
    sway->ease = qf::Ease::InOutSine;
    sway->playOnEnable = true;
    qf::RectTransform* kill = Element(engine, layer->transform, "KillTheEnemy", kHintSize, kHintAt);
    WithImage(kill, "Panel", kShade)->raycastTarget = false;
    OutlinedLabel(engine, kill->transform, "Label", "Stand still to shoot the enemy", {740, 100}, {0, 0}, 46);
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
    out.levelNumBar = OutlinedLabel(engine, badge->transform, "LevelNumBar", "Lv. 1", {124, 60}, {0, 0}, 34);
}

void BuildStageGroup(qf::Engine& engine, qf::Transform* bar, GameplayHud& out) {
    qf::RectTransform* band = BarGroup(engine, bar, "StageBand", {480, kTopBarHeight}, 0.5f);
    WithImage(band, "Panel", kBarShade)->raycastTarget = false;
    out.stageName = OutlinedLabel(engine, band->transform, "StageName", "", {440, 60}, {0, 30}, 42);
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
    hud.cointext = OutlinedLabel(engine, coins->transform, "CoinText", "0", {120, 70}, {36, 0}, 44);
    hud.cointext->color = kGold;
}

void BuildTopBar(qf::Engine& engine, qf::Transform* safeArea, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* bar =
        Element(engine, safeArea, "TopBar", {-2 * kTopBarMargin, kTopBarHeight}, {0, -kTopBarMargin});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    BuildLevelGroup(engine, bar->transform, out);
    BuildStageGroup(engine, bar->transform, out);
    BuildCoinGroup(engine, bar->transform, hud);
}

// The row under the top bar, right of the pause button: the boss's bar, and under it the owned
// abilities' icons, right-aligned.
constexpr float kRowTop = kTopBarMargin + kTopBarHeight + kHudMinimumGap;
constexpr float kRowLeft = kTopBarMargin + 150 + kHudMinimumGap;  // past the pause button
constexpr float kBossBarHeight = 120;

qf::RectTransform* TopRow(qf::Engine& engine, qf::Transform* safeArea, const char* name, float top, float height) {
    qf::RectTransform* row = Element(engine, safeArea, name, {-(kRowLeft + kTopBarMargin), height},
                                     {Side() * (kRowLeft - kTopBarMargin) * 0.5f, -top});
    row->anchorMin = {0, 1};
    row->anchorMax = {1, 1};
    row->pivot = {0.5f, 1};
    return row;
}

void BuildBossBar(qf::Engine& engine, qf::Transform* safeArea, qf::GameObject* root) {
    auto* boss = root->AddComponent<BossBar>();
    qf::RectTransform* bar = TopRow(engine, safeArea, "BossBar", kRowTop, kBossBarHeight);
    WithImage(bar, "Panel", kBarShade)->raycastTarget = false;
    boss->barName = OutlinedLabel(engine, bar->transform, "BossName", "", {760, 56}, {0, 26}, 40);
    boss->barName->color = qf::Color(1, 0.55f, 0.45f, 1);
    qf::RectTransform* track = Element(engine, bar->transform, "Track", {-40, 34}, {0, -26});
    track->anchorMin = {0, 0.5f};
    track->anchorMax = {1, 0.5f};
    WithImage(track, "RoundedRect", kTrack);
    qf::RectTransform* fill = Element(engine, track->transform, "Fill", {-8, 24}, {0, 0});
    fill->anchorMin = {0, 0.5f};
    fill->anchorMax = {1, 0.5f};
    boss->fill = WithImage(fill, "RoundedRect", kRed);
    boss->fill->type = qf::Image::Type::Filled;
    boss->bar = Hidden(bar->gameObject);

    qf::RectTransform* card = TopRow(engine, safeArea, "BossCard", kRowTop, 230);
    WithImage(card, "Panel", kShadeSolid)->raycastTarget = false;
    OutlinedLabel(engine, card->transform, "Caption", "Boss", {600, 60}, {0, 60}, 44)->color = kGold;
    boss->cardName = OutlinedLabel(engine, card->transform, "BossCardName", "", {800, 100}, {0, -30}, 62);
    boss->cardName->color = qf::Color(1, 0.55f, 0.45f, 1);
    auto* pop = card->gameObject->AddComponent<qf::TweenAnimation>();
    pop->preset = "ScaleIn";
    pop->duration = 0.3f;
    pop->ease = qf::Ease::OutBack;
    pop->playOnEnable = true;
    boss->card = Hidden(card->gameObject);
    boss->entranceSound = qf::ClipRef(std::string(qf::sounds::BossEntrance));
}

void BuildAbilityRow(qf::Engine& engine, qf::Transform* safeArea, qf::GameObject* root) {
    auto* owned = root->AddComponent<OwnedAbilities>();
    qf::RectTransform* row = TopRow(engine, safeArea, "OwnedAbilities", kRowTop + kBossBarHeight + kHudMinimumGap,
                                    OwnedAbilities::kIconSize);
    for (int i = 0; i < kAbilityCount; ++i) {
        // From the side away from the pause button.
        const float x = -Side() * (OwnedAbilities::kIconSize * 0.5f +
                                   static_cast<float>(i) * (OwnedAbilities::kIconSize + OwnedAbilities::kGap));
        qf::RectTransform* back =
            Element(engine, row->transform, ("Ability" + std::to_string(i)).c_str(),
                    {OwnedAbilities::kIconSize, OwnedAbilities::kIconSize}, {x, 0}, {Side() > 0 ? 1.0f : 0.0f, 0.5f});
        WithImage(back, "Circle", qf::Color(0.93f, 0.9f, 0.82f, 0.95f))->raycastTarget = false;
        qf::Image* icon = WithImage(Element(engine, back->transform, "Icon", {60, 60}), "");
        icon->raycastTarget = false;
        owned->slots.emplace_back(icon);
        Hidden(back->gameObject);
    }
}

void BuildPanels(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* hudPannel = Stretch(engine, canvas, "hudPannel");
    hud.hudPannel = Hidden(hudPannel->gameObject);

    // The tuning read-outs, shown by the camera-settings control.
    qf::RectTransform* tuning = Element(engine, canvas, "TuningPanel", {340, 200}, {190, -340}, {0, 1});
    out.tuningPanel = Hidden(tuning->gameObject);
    out.testLevelText = OutlinedLabel(engine, tuning->transform, "TestLevelText", "1", {300, 50}, {0, 60}, 28);
    out.camSize = OutlinedLabel(engine, tuning->transform, "CamSize", "CamSize", {300, 50}, {0, 0}, 28);
    out.speedValue = OutlinedLabel(engine, tuning->transform, "SpeedValue", "AttackSpeed", {300, 50}, {0, -60}, 28);
    // The count of six-level blocks: a developer's reading; the player follows the stage by name.
    out.stageText = OutlinedLabel(engine, tuning->transform, "StageText", "Stage No. 1", {300, 50}, {0, -120}, 28);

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

    // The level's opening banner; it shrinks away before the enemies come (1.5 s), so nothing can
    // hurt the hero while it is up. The level walks the hero in by itself, so its play and menu
    // buttons are not shown: they would promise something that already happens.
    qf::RectTransform* start = Stretch(engine, canvas, "StartPanel");
    auto* away = start->gameObject->AddComponent<qf::TweenAnimation>();
    away->preset = "ScaleOut";
    away->delay = kStartBannerSeconds - 0.3f;
    away->duration = 0.3f;
    away->ease = qf::Ease::InBack;
    away->playOnEnable = true;
    qf::RectTransform* banner = Element(engine, start->transform, "LevelBanner", {860, 200}, {0, 330});
    WithImage(banner, "Panel", kShade)->raycastTarget = false;
    out.bannerStage = OutlinedLabel(engine, banner->transform, "BannerStage", "", {820, 70}, {0, 50}, 44);
    out.bannerStage->color = kGold;
    out.levelNum =
        OutlinedLabel(engine, banner->transform, "LevelNum", "Level 1 in this adventure", {820, 100}, {0, -28}, 56);
    qf::RectTransform* play = Element(engine, start->transform, "PlayButton", {340, 130}, {0, 300}, {0.5f, 0});
    WithImage(play, "RoundedRect", kGreen);
    OutlinedLabel(engine, play->transform, "Label", "Play", {300, 100}, {0, 0}, 48);
    hud.playButton = play->gameObject->AddComponent<qf::Button>();
    Hidden(play->gameObject);

    BuildSettings(engine, start->transform, canvas, hud);
    Hidden(hud.menuButtonPlayScreen->gameObject);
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
    revive->reviveFiller =
        WithImage(Element(engine, offer->transform, "ReviveFiller", {400, 400}, {0, 100}), "Ring", kGold);
    revive->reviveFiller->type = qf::Image::Type::Filled;
    revive->reviveFiller->fillMethod = qf::Image::FillMethod::Radial360;
    revive->numberTxt = OutlinedLabel(engine, offer->transform, "NumberTxt", "5", {200, 200}, {0, 100}, 120);
    // The offer plays a video: its button says so with the mark and the word.
    hud.confirmRevive = OutlinedButton(engine, offer->transform, "ConfirmRevive", "", {480, 130}, {0, -200}, kGreen);
    qf::Transform* confirm = hud.confirmRevive->transform;
    WithImage(Element(engine, confirm, "VideoIcon", {84, 84}, {-120, 0}), hudsprites::Video)->raycastTarget = false;
    OutlinedLabel(engine, confirm, "Label", "Revive", {280, 100}, {50, 0}, 52);
    hud.exitRevive = OutlinedButton(engine, offer->transform, "ExitRevive", "No thanks", {360, 100}, {0, -360}, kShade);
    revive->confirmRevive = hud.confirmRevive;
    revive->exitRevive = hud.exitRevive;
    revive->noAdsAvaiableText =
        Hidden(OutlinedLabel(engine, panel->transform, "NoAdsAvaiableText", "No ad available", {800, 120}, {0, 0}, 50)
                   ->gameObject);
    out.revivePanel = Hidden(panel->gameObject);
}

}  // namespace

GameplayHud BuildGameplayHud(qf::Engine& engine) {
    GameplayHud out;
    qf::GameObject* root = ScreenCanvas(engine, "HUD_Canvas");
    HudManager* hud = root->AddComponent<HudManager>();
    hud->HUD_Canvas = root->GetOrAddComponent<qf::RectTransform>();
    out.hud = hud;
    RegisterHudSprites();
    BuildPanels(engine, root->transform, out, *hud);
    BuildDamageNumbers(engine, root->transform);  // over the health bars, under every panel
    qf::Transform* safeArea = SafeArea(engine, root->transform)->transform;
    BuildTopBar(engine, safeArea, out, *hud);
    BuildBossBar(engine, safeArea, root);
    BuildAbilityRow(engine, safeArea, root);
    BuildPausePanel(engine, root->transform, safeArea, *hud);
    BuildRevivePanel(engine, root->transform, out, *hud);
    BuildFailedPanel(engine, root->transform, *hud);
    auto* signals = root->AddComponent<LevelSignals>();
    signals->stageName = out.stageName;
    signals->bannerStage = out.bannerStage;
    signals->kickSound = qf::ClipRef(std::string(qf::sounds::Kick));
    BuildGateBanner(engine, root->transform, *signals);
    BuildClearedPanel(engine, root->transform, *hud, *signals);
    BuildEndScreen(engine, root->transform, *signals);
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
