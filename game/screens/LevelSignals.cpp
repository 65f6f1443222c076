// The level's end as the player sees it: the gates open, the way to them, the win.
#include "game/screens/LevelSignals.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

namespace {

constexpr qf::Color kGateGlow{0.55f, 0.4f, 0.08f, 1};
constexpr qf::Color kPathGold{1.0f, 0.82f, 0.3f, 0.9f};
constexpr float kOpenDegrees = 75;  // how far a leaf swings open, away from the hero
constexpr float kPathSpeed = 0.8f;  // runs of the light along the path per second
constexpr float kPathHeight = 0.13f;

PlayerPrefManager* Prefs() {
    return GameManager::Store();
}

void Show(const qf::Handle<qf::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

qf::Vector3 Flat(qf::Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

std::string LevelCaption(const std::string& stageName, int levelNo) {
    return (stageName.empty() ? std::string("Level ") : stageName + ", level ") + std::to_string(levelNo);
}

LevelManager* LevelSignals::Level() const {
    return GameManager::Level();
}

void LevelSignals::Start() {
    GameManager* gm = GameManager::Current();
    PlayerPrefManager* prefs = Prefs();
    if (prefs) coinsAtStart = prefs->GetTotalCoins();
    if (gm && prefs) {
        for (const qf::Handle<qf::Text>& label : {stageName, bannerStage})
            if (label) label->text = gm->CurrentStageName();
        levelCaption = LevelCaption(gm->CurrentStageName(), gm->levelNo);
        // Read now: the win moves the stored stage and level on before its listeners run.
        const int stage = prefs->GetStageReached();
        const LevelLoader* loader = gm->Stage(stage);
        lastLevelOfTheGame = loader && stage == static_cast<int>(gm->levelLoader.size()) - 1 &&
                             prefs->GetStage(loader->stageName) >= static_cast<int>(loader->levelname.size()) - 1;
    }
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnlevelClear.Add(this, &LevelSignals::OnLevelClear);
        hub->OnPlayerDeath.Add(this, &LevelSignals::OnPlayerDeath);
        hub->OnDeath.Add(this, &LevelSignals::OnEnemyDeath);
    }
    MakePath();
}

// ---- the gates open --------------------------------------------------------------------------

// The last kill is the win's moment for the player: the level opens its gates a second later,
// by then the banner and the way are up. Dying enemies are marked dead before the event, and
// every enemy of the level, later waves included, was spawned at the start.
void LevelSignals::OnEnemyDeath() {
    if (gatesOpen || cleared) return;
    GameManager* gm = GameManager::Current();
    const qf::GameObject* level = gm ? gm->level.Get() : nullptr;
    if (!level) return;
    const std::vector<EnemyHealthController*> enemies = level->GetComponentsInChildren<EnemyHealthController>(true);
    for (const EnemyHealthController* enemy : enemies)
        if (!enemy->isDead) return;
    if (!enemies.empty()) OnGatesOpen();
}

// Open once no enemy is left and the exit is armed; a tutorial door arms the exit earlier and
// is not a gate opening.
bool LevelSignals::GatesAreOpen() const {
    LevelManager* level = Level();
    if (!level || level->levelsData.numOfEnemies > 0) return false;
    const qf::GameObject* exit = level->levelsData.levelClearTrigger.Get();
    return exit && exit->ActiveSelf();
}

void LevelSignals::Update() {
    if (!gatesOpen && !cleared && GatesAreOpen()) OnGatesOpen();
    if (!gatesOpen || cleared) return;
    const qf::GameObject* hero = GameManager::Hero();
    if (!hero) return;
    const qf::Vector3 from = hero->transform->GetPosition();
    qf::GameObject* gate = NearestGateToOpen(from);
    pathTarget = gate;
    if (!gate || glm::length(Flat(gate->transform->GetPosition() - from)) < kPathEndsAt) {
        HidePath();
        return;
    }
    pathPhase = std::fmod(pathPhase + qf::Time::DeltaTime() * kPathSpeed, 1.0f);
    PlacePath(from, gate->transform->GetPosition());
}

void LevelSignals::OnGatesOpen() {
    gatesOpen = true;
    // An angel level is won at the angel, not at a gate.
    LevelManager* level = Level();
    if (!level || level->isAngleLevel || level->levelsData.Gate.empty()) return;
    if (gateBanner) {
        gateBanner->SetActive(true);
        if (auto* pop = gateBanner->GetComponent<qf::TweenAnimation>()) pop->Play();
        Invoke("HideGateBanner", kBannerSeconds, [this] { Show(gateBanner, false); });
    }
    // The level's hint has done its work.
    if (HudManager* hud = GameManager::Hud()) Show(hud->tutorialCanvas, false);
    for (size_t i = 0; i < level->levelsData.Gate.size() && i < kGatesThatOpen; ++i)
        if (qf::GameObject* gate = level->levelsData.Gate[i].Get()) DrawGateOpen(*gate);
}

// The leaves of the door swing open on their outer edges and glow; only their looks move, so the
// door's pieces and the kick that breaks them stay as they are.
void LevelSignals::DrawGateOpen(qf::GameObject& gate) {
    for (qf::Transform* piece : gate.transform->Children()) {
        auto* body = piece->gameObject->GetComponent<qf::Rigidbody>();
        auto* box = piece->gameObject->GetComponent<qf::BoxCollider>();
        if (!body || !box) continue;
        const float side = piece->GetLocalPosition().x < 0 ? -1.0f : 1.0f;
        const qf::Vector3 hinge{side * box->GetSize().x * 0.5f, 0, 0};
        const qf::Quaternion swing = qf::math::Euler({0, -side * kOpenDegrees, 0});
        for (qf::Transform* look : piece->Children()) {
            look->SetLocalPosition(hinge + swing * (look->GetLocalPosition() - hinge));
            look->SetLocalRotation(swing * look->GetLocalRotation());
            if (auto* renderer = look->gameObject->GetComponent<qf::MeshRenderer>())
                renderer->GetMaterial().emission = kGateGlow;
        }
    }
}

qf::GameObject* LevelSignals::NearestGateToOpen(const qf::Vector3& from) const {
    LevelManager* level = Level();
    if (!level) return nullptr;
    qf::GameObject* nearest = nullptr;
    float best = 0;
    for (size_t i = 0; i < level->levelsData.Gate.size() && i < kGatesThatOpen; ++i) {
        qf::GameObject* gate = level->levelsData.Gate[i].Get();
        if (!gate) continue;
        const float d = glm::length(Flat(gate->transform->GetPosition() - from));
        if (!nearest || d < best) {
            nearest = gate;
            best = d;
        }
    }
    return nearest;
}

// ---- the lit path ----------------------------------------------------------------------------

// Flat gold dots on the ground, made once; a light runs along them toward the gate.
void LevelSignals::MakePath() {
    auto material = std::make_shared<qf::Material>("GatePath", kPathGold);
    material->unlit = true;
    qf::GameObject* root = qf::Engine::Current().CreateGameObject("GatePath");
    pathDots.reserve(kPathDots);
    for (int i = 0; i < kPathDots; ++i) {
        qf::MeshRenderer* dot = qf::CreatePrimitive(qf::PrimitiveType::Cylinder, material, root->transform,
                                                    "Dot" + std::to_string(i), {0, 0, 0}, {0.34f, 0.01f, 0.34f});
        dot->castShadows = false;
        dot->receiveShadows = false;
        dot->gameObject->SetActive(false);
        pathDots.emplace_back(dot->gameObject);
    }
}

void LevelSignals::PlacePath(const qf::Vector3& from, const qf::Vector3& to) {
    const qf::Vector3 along = Flat(to - from);
    const float length = glm::length(along);
    // From a step ahead of the hero to just short of the gate.
    const float start = 0.9f, end = std::max(start, length - 0.9f);
    for (int i = 0; i < kPathDots; ++i) {
        qf::GameObject* dot = pathDots[static_cast<size_t>(i)].Get();
        if (!dot) continue;
        const float t = (static_cast<float>(i) + 0.5f) / kPathDots;
        const qf::Vector3 at = from + along * ((start + (end - start) * t) / std::max(length, 0.01f));
        // Above the platforms' paving, which stands a little proud of the ground.
        dot->transform->SetPosition({at.x, kPathHeight, at.z});
        // The dot under the running light is largest.
        const float d = std::fabs(t - pathPhase);
        const float glow = 1.0f - std::min(1.0f, std::min(d, 1.0f - d) * 4.0f);
        const float size = 0.55f + 0.35f * glow;
        dot->transform->SetLocalScale({size, 0.01f, size});
        if (!dot->ActiveSelf()) dot->SetActive(true);
    }
}

void LevelSignals::HidePath() {
    for (const qf::Handle<qf::GameObject>& dot : pathDots)
        if (dot && dot->ActiveSelf()) dot->SetActive(false);
}

bool LevelSignals::PathShown() const {
    for (const qf::Handle<qf::GameObject>& dot : pathDots)
        if (dot && dot->ActiveSelf()) return true;
    return false;
}

// ---- the win ---------------------------------------------------------------------------------

// The kick stored the win: the card says what was won while the hero walks on; it takes no
// taps, so nothing waits on it.
void LevelSignals::OnLevelClear() {
    cleared = true;
    HidePath();
    Show(gateBanner, false);
    PlayerPrefManager* prefs = Prefs();
    if (clearedCaption) clearedCaption->text = levelCaption + " cleared";
    if (clearedCoins && prefs)
        clearedCoins->text = "+" + std::to_string(std::max(0, prefs->GetTotalCoins() - coinsAtStart));
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(kickSound);
    if (lastLevelOfTheGame) {
        Show(endScreen, true);
        return;
    }
    HudManager* hud = GameManager::Hud();
    if (!hud) return;
    hud->OnlevelClear();
    qf::Handle<HudManager> owner(hud);
    Invoke("HideClearedPanel", kClearedSeconds, [owner] {
        if (owner && owner->levelClearedPannel) owner->levelClearedPannel->SetActive(false);
    });
}

// The hero's fall has its own sound, once per death (a dead hero takes no second hit).
void LevelSignals::OnPlayerDeath() {
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(sounds->DeathSound);
}

}  // namespace quiverfall
