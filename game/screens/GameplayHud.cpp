// The gameplay HUD's layout, in canvas units of the portrait reference screen.
#include "game/screens/GameplayHud.h"

#include "engine/particles/Particles.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/screens/HudManager.h"
#include "game/screens/ReviveScript.h"

namespace quiverfall {

namespace {

using qf::Vector2;

constexpr qf::Color kShade{0.08f, 0.09f, 0.14f, 0.75f};
constexpr qf::Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr qf::Color kGreen{0.2f, 0.62f, 0.32f, 1.0f};
constexpr qf::Color kTrack{0.05f, 0.06f, 0.1f, 0.8f};
constexpr qf::Color kOrange{0.95f, 0.5f, 0.2f, 0.95f};

qf::RectTransform* Element(qf::Engine& engine, qf::Transform* parent, const char* name, Vector2 size,
                           Vector2 position = {0, 0}, Vector2 anchor = {0.5f, 0.5f}) {
    qf::GameObject* o = engine.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<qf::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

qf::RectTransform* Stretch(qf::Engine& engine, qf::Transform* parent, const char* name) {
    qf::RectTransform* rect = Element(engine, parent, name, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    return rect;
}

// Sprites by their built-in names ("Panel", "RoundedRect", "Circle", "Coin"...); "" is a plain rectangle.
qf::Image* WithImage(qf::RectTransform* rect, const char* sprite, qf::Color color = qf::Color::White()) {
    auto* image = rect->gameObject->AddComponent<qf::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

qf::Text* Label(qf::Engine& engine, qf::Transform* parent, const char* name, const char* text, Vector2 size,
                Vector2 position, float fontSize, Vector2 anchor = {0.5f, 0.5f}) {
    auto* label = Element(engine, parent, name, size, position, anchor)->gameObject->AddComponent<qf::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

qf::GameObject* Hidden(qf::GameObject* object) {
    object->SetActive(false);
    return object;
}

void BuildTopBar(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out, HudManager& hud) {
    qf::RectTransform* bar = Element(engine, canvas, "TopBar", {1000, 220}, {0, -140}, {0.5f, 1});
    qf::RectTransform* band = Element(engine, bar->transform, "StageBand", {560, 150}, {0, 20});
    WithImage(band, "Panel", kShade)->raycastTarget = false;
    out.stageText = Label(engine, band->transform, "StageText", "Stage No. 1", {460, 60}, {30, 30}, 42);
    qf::RectTransform* track = Element(engine, band->transform, "LevelProgression", {400, 30}, {30, -30});
    WithImage(track, "RoundedRect", kTrack);
    out.levelProgression = WithImage(Element(engine, track->transform, "Fill", {392, 22}), "RoundedRect", kGold);
    out.levelProgression->type = qf::Image::Type::Filled;
    out.levelProgression->SetFillAmount(0);
    // The level badge at the band's left end.
    qf::RectTransform* badge = Element(engine, band->transform, "LevelBadge", {130, 130}, {-260, 0});
    WithImage(badge, "Circle", kOrange)->raycastTarget = false;
    out.levelNumBar = Label(engine, badge->transform, "LevelNumBar", "Lv. 1", {130, 60}, {0, 0}, 34);

    qf::RectTransform* coins = Element(engine, canvas, "CoinContainer", {230, 90}, {-145, -95}, {1, 1});
    WithImage(coins, "Panel", kShade);
    auto* punch = coins->gameObject->AddComponent<qf::TweenAnimation>();
    punch->preset = "Pulse";
    punch->duration = 0.4f;
    punch->amount = 0.2f;
    punch->loops = -1;
    hud.coinContaer = coins->gameObject;
    WithImage(Element(engine, coins->transform, "CoinIcon", {66, 66}, {-65, 0}), "Coin")->raycastTarget = false;
    hud.cointext = Label(engine, coins->transform, "CoinText", "0", {130, 70}, {35, 0}, 44);
    hud.cointext->color = kGold;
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
    // The coin balance as the pause screen shows it.
    qf::RectTransform* coins = Element(engine, canvas, "CoinsPanel", {300, 80}, {0, 0});
    hud.coinsText = Label(engine, Hidden(coins->gameObject)->transform, "CoinsText", "0", {300, 80}, {0, 0}, 40);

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

    hud.tutorialCanvas = Hidden(Stretch(engine, canvas, "TutorialCanvas")->gameObject);
    hud.youMeetAngel = Hidden(Label(engine, canvas, "YouMeetAngel", "You meet the angel", {900, 200}, {0, 0}, 64)->gameObject);
    out.abilityCanvas = Hidden(Stretch(engine, canvas, "AbilityCanvas")->gameObject);

    qf::RectTransform* particles = Element(engine, canvas, "ParticleImage", {200, 200}, {370, -100}, {0.5f, 1});
    auto* effect = particles->gameObject->AddComponent<qf::ParticleSystem>();
    effect->playOnEnable = false;
    effect->burstCount = 12;
    hud.particleImage = particles->gameObject;
}

void BuildRevivePanel(qf::Engine& engine, qf::Transform* canvas, GameplayHud& out) {
    qf::RectTransform* panel = Stretch(engine, canvas, "RevivePanel");
    WithImage(panel, "", qf::Color(0, 0, 0, 0.6f));
    auto* revive = panel->gameObject->AddComponent<ReviveScript>();
    qf::RectTransform* offer = Element(engine, panel->transform, "RevivePannel", {800, 900});
    revive->revivePannel = offer->gameObject;
    WithImage(offer, "Panel", kShade);
    revive->reviveFiller = WithImage(Element(engine, offer->transform, "ReviveFiller", {400, 400}, {0, 100}), "Ring", kGold);
    revive->reviveFiller->type = qf::Image::Type::Filled;
    revive->reviveFiller->fillMethod = qf::Image::FillMethod::Radial360;
    revive->numberTxt = Label(engine, offer->transform, "NumberTxt", "5", {200, 200}, {0, 100}, 120);
    revive->noAdsAvaiableText =
        Hidden(Label(engine, panel->transform, "NoAdsAvaiableText", "No ad available", {800, 120}, {0, 0}, 50)->gameObject);
    out.revivePanel = Hidden(panel->gameObject);
}

}  // namespace

GameplayHud BuildGameplayHud(qf::Engine& engine) {
    GameplayHud out;
    qf::GameObject* root = engine.CreateGameObject("HUD_Canvas");
    root->AddComponent<qf::Canvas>();
    HudManager* hud = root->AddComponent<HudManager>();
    out.hud = hud;
    BuildPanels(engine, root->transform, out, *hud);
    BuildTopBar(engine, root->transform, out, *hud);
    BuildRevivePanel(engine, root->transform, out);
    // Last, so it covers everything; it never takes presses.
    qf::Image* white = WithImage(Stretch(engine, root->transform, "WhiteScreen"), "", qf::Color(1, 1, 1, 0));
    white->raycastTarget = false;
    hud->whiteScreen = white;
    Hidden(white->gameObject);
    return out;
}

}  // namespace quiverfall
