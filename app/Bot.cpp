// The bot's reading of the scene and its moves. It only reads game state (never calls an
// operation that changes it) and acts through Input, so a run it played replays without it.
#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/enemies/CrackController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyKindBase.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/AbilitiesState.h"
#include "game/player/AreaHazardEffect.h"
#include "game/player/BeamEffect.h"
#include "game/player/Destroy.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerController.h"
#include "game/scenes/GameplayHero.h"
#include "sdk/ads/AdsService.h"

namespace quiverfall::app {

namespace {

constexpr double kTapInterval = 0.3;  // unscaled seconds between two taps, as a quick thumb
constexpr double kLookSeconds = 0.5;  // a new screen is looked at before anything on it is tapped
constexpr float kHeroRadius = 0.5f;
constexpr float kHeroHeight = 2;
constexpr float kMarkerRadius = 1.6f;     // a thrown ball's splash around its landing marker
constexpr float kBallRadius = 0.4f;       // a thrown ball's reach either side of its flight
constexpr float kFlightSeconds = 1.2f;    // the longest a straight flyer stays out
constexpr double kStuckSeconds = 0.8;     // walking without getting anywhere
constexpr double kNoCloserSeconds = 2;    // walking round danger without getting nearer the goal
constexpr double kNoProgressSeconds = 5;  // standing and shooting without hurting anyone

float Flat(qf::Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

qf::Vector3 FlatDirection(qf::Vector3 v) {
    v.y = 0;
    const float length = Flat(v);
    return length > 1e-4f ? v / length : qf::Vector3(0);
}

// The ability the bot likes best first: more arrows, then the rest.
int AbilityRank(AllPlayerAbilities a) {
    constexpr std::array<AllPlayerAbilities, 10> order{AllPlayerAbilities::multipleForwardArrow,
                                                       AllPlayerAbilities::MultipleLeftRightArrow,
                                                       AllPlayerAbilities::AttackSpeed,
                                                       AllPlayerAbilities::BouncyArrow,
                                                       AllPlayerAbilities::FreezingArrow,
                                                       AllPlayerAbilities::AttackRange,
                                                       AllPlayerAbilities::FireCircle,
                                                       AllPlayerAbilities::SwordCircle,
                                                       AllPlayerAbilities::Heal,
                                                       AllPlayerAbilities::singleArrow};
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == a) return static_cast<int>(i);
    return static_cast<int>(order.size());
}

bool Alive(const EnemyHealthController& e) {
    return !e.isDead && e.gameObject->ActiveInHierarchy() && e.gameObject->CompareTag("enemy");
}

bool VisibleTarget(const IdentifyEnemy& finder) {
    const qf::Transform* target = finder.nearestEnemy.Get();
    if (!target) return false;
    const auto* enemy = target->gameObject->GetComponent<EnemyKindBase>();
    return enemy && enemy->isVisibleForCamera;
}

}  // namespace

bool Bot::Zone::Contains(qf::Vector3 p, float margin) const {
    if (strip) {
        const qf::Vector3 along{end.x - centre.x, 0, end.z - centre.z};
        const float length2 = glm::dot(along, along);
        const float t =
            length2 > 1e-6f
                ? std::clamp(glm::dot(qf::Vector3(p.x - centre.x, 0, p.z - centre.z), along) / length2, 0.0f, 1.0f)
                : 0.0f;
        return Flat(p - (centre + along * t)) <= radius + margin;
    }
    if (!box) return Flat(p - centre) <= radius + margin;
    const qf::Transform* t = box->transform;
    const qf::Vector3 local = t->InverseTransformPoint(p);
    const qf::Vector3 half = box->GetSize() * 0.5f;
    const qf::Vector3 c = box->GetCenter();
    const qf::Vector3 nearest = glm::clamp(local, c - half, c + half);
    return Flat(t->TransformPoint(nearest) - p) <= margin;
}

std::string FormatBotLine(const BotLevelResult& r) {
    char line[200];
    std::snprintf(line, sizeof line, "bot: stage %d level %d %s in %.1f s, health %.0f, coins %d, revives %d", r.stage,
                  r.level, r.won ? "won" : "lost", r.seconds, r.health, r.coins, r.revives);
    return line;
}

Bot::Bot(BotOptions o) : options(o) {
    zones.reserve(32);
    path.reserve(64);
}

void Bot::SceneActivated() {
    sceneStart = qf::Time::UnscaledTime();
}

void Bot::BeginFrame() {
    WatchLevel();
    CheckAds();
    CheckReviveOffer();
    if (options.levels > 0 && static_cast<int>(results.size()) >= options.levels) {
        qf::Engine::Current().RequestQuit();
        return;
    }
    if (TapDialogs()) return;
    Steer();
}

// ---- the level's outcome -------------------------------------------------------------------------

void Bot::WatchLevel() {
    EventHandler* now = EventHandler::Instance.Get();
    if (now == hub.Get()) return;
    if (levelOpen && !levelEnded) {
        // The scene went without an outcome (home from the pause panel, a reload).
        levelOpen = false;
    }
    hub = EventHandler::Instance;
    levelOpen = false;
    if (!now) return;
    GameManager* gm = GameManager::Current();
    if (!gm) return;
    current = {};
    current.stage = gm->currentStageForEvent;
    current.level = gm->levelNo - 1;
    levelStart = qf::Time::GameTimeExact();
    levelOpen = true;
    levelEnded = false;
    stuckSince = detourUntil = approachUntil = -1;
    closestToGoal = 1e9f;
    closerSince = levelStart;
    angelMet = false;
    lastEnemyHealth = -1;
    // Only a flag of the bot's own changes when these fire.
    now->OnlevelClear.Add(now, [this] { EndLevel(true); });
    now->OnLevelFailed.Add(now, [this] { EndLevel(false); });
    now->OnPlayerRevive.Add(now, [this] { ++current.revives; });
}

void Bot::Fail(const std::string& what) {
    failures.push_back(what);
    std::fprintf(options.out, "bot: check failed: %s\n", what.c_str());
    std::fflush(options.out);
}

std::string Bot::Summary() const {
    int won = 0, revives = 0;
    for (const BotLevelResult& r : results) {
        won += r.won;
        revives += r.revives;
    }
    char line[400];
    std::snprintf(
        line, sizeof line,
        "bot: %zu levels, %d won, %zu lost, %d revives, %zu checks failed\n"
        "bot: %d revive offers opened, %d ended (%d watched, %d declined, %d with no ad; %d after a failed ad); "
        "ads shown: %d interstitial, %d rewarded, %d app-open",
        results.size(), won, results.size() - static_cast<size_t>(won), revives, failures.size(), offers.opened,
        offers.ended, offers.watched, offers.declined, offers.noAd, offers.retried, adsShown[0], adsShown[1],
        adsShown[2]);
    return line;
}

// An ad must give the time scale back when it ends, unless the game was paused when it began
// (then the pause panel, the angel or another screen holds it).
void Bot::CheckAds() {
    const qf::sdk::AdsService* ads = qf::sdk::AdsService::Find();
    const bool showing = ads && ads->ShowLength() > 0;
    const double now = qf::Time::UnscaledTime();
    if (showing && !adShowing) {
        adBeganPaused = timeScaleBefore == 0;
        if (const qf::sdk::FullScreenAd* ad = ads->Showing()) ++adsShown.at(static_cast<size_t>(ad->Format()));
    }
    if (!showing && adShowing) {
        adEndPending = !adBeganPaused;
        adEndedAt = now;
    }
    adShowing = showing;
    if (!showing) timeScaleBefore = qf::Time::TimeScale();
    if (adEndPending && !showing && now - adEndedAt >= 0.25) {
        adEndPending = false;
        qf::UiSystem& ui = qf::UiSystem::Get();
        const bool pausedByGame =
            ui.FindControl("Resume") || ui.FindControl("AngelAttackPower") || ui.FindControl("ReturnToHomeConfirm");
        if (qf::Time::TimeScale() == 0 && !pausedByGame)
            Fail("the time scale is still 0 a quarter second after an ad that began on a running game");
    }
}

// The revive offer counts down five seconds, longer only while an ad is on screen. It is open
// while its panel is, the no-ads message after a failed ad included.
void Bot::CheckReviveOffer() {
    const bool open = qf::Engine::Current().Find("RevivePanel") != nullptr;
    const double now = qf::Time::UnscaledTime();
    if (open && !offerOpen) {
        ++offers.opened;
        offerOpenedAt = offerSince = now;
        offerRevives = current.revives;
        offerDeclined = offerReported = false;
        offerWatchTaps = 0;
    } else if (!open && offerOpen) {
        EndReviveOffer(now);
    }
    offerOpen = open;
    if (!open) return;
    const qf::sdk::AdsService* ads = qf::sdk::AdsService::Find();
    if (ads && ads->ShowLength() > 0) offerSince = now;  // an ad's watch does not count
    if (!offerReported && now - offerSince > 20) {
        offerReported = true;
        Fail("a revive offer has been open for 20 s with no ad on screen");
    }
}

// The hero's revive is raised before the panel closes, so the level's count tells a watched ad.
void Bot::EndReviveOffer(double now) {
    ++offers.ended;
    const char* how = "no ad";
    if (current.revives > offerRevives) {
        ++offers.watched;
        how = "watched";
    } else if (offerDeclined) {
        ++offers.declined;
        how = "declined";
    } else {
        ++offers.noAd;
    }
    if (offerWatchTaps > 1) ++offers.retried;
    std::fprintf(options.out, "bot: revive offer on stage %d level %d ended after %.1f s: %s, watch tapped %d times\n",
                 current.stage, current.level, now - offerOpenedAt, how, offerWatchTaps);
    std::fflush(options.out);
}

// After a level ends, the store holds the stage and level its outcome leads to: the next level
// (or the next stage after the last) on a win; on a loss the same stage, rewound to its block.
void Bot::CheckStoredProgress(bool won) {
    GameManager* gm = GameManager::Current();
    const PlayerPrefManager* prefs = GameManager::Store();
    if (!gm || !prefs) return;
    const LevelLoader* stage = gm->Stage(current.stage);
    if (!stage) return;
    const int storedStage = prefs->GetStageReached();
    const int storedLevel = prefs->GetStage(stage->stageName);
    char what[200];
    if (won) {
        const bool last = current.level + 1 >= gm->maximumLevel;
        const bool next = gm->Stage(current.stage + 1) != nullptr;
        if (!last && (storedStage != current.stage || storedLevel != current.level + 1)) {
            std::snprintf(what, sizeof what, "won stage %d level %d, but the store holds stage %d level %d",
                          current.stage, current.level, storedStage, storedLevel);
            Fail(what);
        } else if (last && next && storedStage != current.stage + 1) {
            std::snprintf(what, sizeof what, "won the last level of stage %d, but the store holds stage %d",
                          current.stage, storedStage);
            Fail(what);
        }
    } else {
        // The rewind: back to the start of the block of six the stage number shows (the first
        // block starts at index 2, past the two opening levels).
        const float block = prefs->GetStageDisplayTextUI();
        const int rewound = block == 1 ? 6 : block == 2 ? 12 : block == 3 ? 18 : 2;
        if (storedStage != current.stage || storedLevel != rewound) {
            std::snprintf(what, sizeof what,
                          "lost stage %d level %d in block %.0f, but the store holds stage %d level %d", current.stage,
                          current.level, block, storedStage, storedLevel);
            Fail(what);
        }
    }
}

void Bot::EndLevel(bool won) {
    if (!levelOpen || levelEnded) return;
    levelEnded = true;
    current.won = won;
    current.seconds = qf::Time::GameTimeExact() - levelStart;
    current.health = won ? HeroHealth().value_or(0) : 0;
    if (PlayerPrefManager* prefs = GameManager::Store()) current.coins = prefs->GetTotalCoins();
    results.push_back(current);
    std::fprintf(options.out, "%s\n", FormatBotLine(current).c_str());
    std::fflush(options.out);
    CheckStoredProgress(won);
}

// ---- dialogs and panels ----------------------------------------------------------------------------

bool Bot::TapIfReady(const char* control) {
    if (!qf::UiSystem::Get().CanTap(control)) return false;
    qf::Input::Get().QueueTap(control);
    lastTap = qf::Time::UnscaledTime();
    return true;
}

bool Bot::TapDialogs() {
    const double now = qf::Time::UnscaledTime();
    if (lastTap >= 0 && now - lastTap < kTapInterval) return false;
    if (now - sceneStart < kLookSeconds) return false;
    // An ad on screen is closed once it has been watched to the end (in the window it waits for
    // the player; headless it closes by itself).
    if (qf::sdk::AdsService* ads = qf::sdk::AdsService::Find(); ads && ads->ShowLength() > 0) {
        if (ads->ShowElapsed() >= ads->ShowLength() + 0.3) TapIfReady("AdClose");
        return true;
    }
    for (const char* control : {"ConsentAccept", "PrivacyKeep", "BackGameOver"})
        if (TapIfReady(control)) return true;
    if (TapIfReady(options.declineRevive ? "ExitRevive" : "ConfirmRevive")) {
        offerDeclined = options.declineRevive;
        offerWatchTaps += !options.declineRevive;
        return true;
    }
    // The slot machine: the best of the three offers, once the reels have settled.
    const AbilitiesState* best = nullptr;
    for (const AbilitiesState* reel : qf::Engine::Current().FindObjectsOfType<AbilitiesState>())
        if (qf::UiSystem::Get().CanTap(reel->gameObject->name) &&
            (!best || AbilityRank(reel->playerAbilities) < AbilityRank(best->playerAbilities)))
            best = reel;
    if (best && TapIfReady(best->gameObject->name.c_str())) return true;
    // The angel: healing when hurt, else more attack.
    const std::optional<float> health = HeroHealth();
    const PlayerPrefManager* prefs = GameManager::Store();
    const float full = prefs ? static_cast<float>(std::max(1, prefs->GetPlayerMaxHealth())) : 100.0f;
    const bool hurt = health && *health < 0.7f * full;
    if (TapIfReady(hurt ? "AngelHealPower" : "AngelAttackPower") ||
        TapIfReady(hurt ? "AngelAttackPower" : "AngelHealPower")) {
        angelMet = true;
        return true;
    }
    // The menu's Play and the cleared panel's Continue.
    return TapIfReady("Play");
}

// ---- moving ------------------------------------------------------------------------------------------

void Bot::SetStick(qf::Vector3 direction) {
    qf::Vector3 d = FlatDirection(direction);
    // In the isometric view the hero turns the stick by 45 degrees; turn it back.
    if (GameManager* gm = GameManager::Current(); gm && gm->isIsoView) d = qf::math::Euler({0, -45, 0}) * d;
    const qf::Vector2 stick{d.x, d.z};
    if (stickSent && glm::length(stick - lastStick) < 1e-3f) return;
    qf::Input::Get().QueueStick(stick);
    lastStick = stick;
    stickSent = true;
}

bool Bot::OnGround(qf::Vector3 point) const {
    qf::NavMeshHit hit;
    return qf::NavMesh::SamplePosition(point, hit, 1.5f) && Flat(hit.position - point) < 0.35f;
}

void Bot::CollectZones(qf::Vector3 hero) {
    zones.clear();
    if (options.careless) return;
    qf::Engine& engine = qf::Engine::Current();
    for (const ProjectileEnemiesBase* thrower : engine.FindObjectsOfType<ProjectileEnemiesBase>())
        for (const qf::Handle<qf::GameObject>& marker : thrower->Markers())
            if (const qf::GameObject* m = marker.Get(); m && m->ActiveInHierarchy())
                zones.push_back({m->transform->GetPosition(), kMarkerRadius});
    CollectBalls(hero);
    CollectBeams();
    auto boxesOf = [&](const qf::GameObject& object) {
        bool any = false;
        for (const qf::BoxCollider* box : object.GetComponentsInChildren<qf::BoxCollider>())
            if (box->IsInWorld()) {
                zones.push_back({{}, 0, box});
                any = true;
            }
        return any;
    };
    for (const char* tag : {"Beam", "Cone"})
        for (const qf::GameObject* beam : engine.FindGameObjectsWithTag(tag))
            if (beam->ActiveInHierarchy()) boxesOf(*beam);
    for (const CrackController* crack : engine.FindObjectsOfType<CrackController>())
        if (const qf::GameObject* c = crack->crack.Get(); c && c->ActiveInHierarchy()) boxesOf(*c);
    for (const AreaHazardEffect* hazard : engine.FindObjectsOfType<AreaHazardEffect>())
        if (!boxesOf(*hazard->gameObject)) zones.push_back({hazard->transform->GetPosition(), 1.5f});
}

// A straight flyer is dangerous along the rest of its line. A ball in flight is dangerous where
// its arc comes down to the hero's height, and also along the last stretch before that, where it
// is low enough to strike the hero: a marker tells where a ball lands, not what it passes on the
// way, so stepping out of a marker toward its thrower is no escape.
void Bot::CollectBalls(qf::Vector3 hero) {
    const float g = qf::Physics::GetGravity().y;
    if (g >= 0) return;
    // The time the ball is at `height` above its start on the way down (drop + v.y t + g t^2 / 2 = 0).
    auto downAt = [g](float drop, float vy) {
        const float disc = vy * vy - 2 * g * drop;
        return disc < 0 ? -1.0f : (-vy - std::sqrt(disc)) / g;
    };
    for (const Destroy* ball : qf::Engine::Current().FindObjectsOfType<Destroy>()) {
        const qf::Rigidbody* body = ball->rb.Get();
        if (!body || body->IsKinematic()) continue;
        const qf::Vector3 p = ball->transform->GetPosition(), v = body->GetVelocity();
        const qf::Vector3 flat{v.x, 0, v.z};
        if (!body->UsesGravity()) {
            // A straight flyer (an archer's arrow) goes on past the point it was aimed at.
            if (Flat(v) < 1) continue;
            Zone line{p, kBallRadius};
            line.strip = true;
            line.end = p + flat * kFlightSeconds;
            zones.push_back(line);
            continue;
        }
        const float land = downAt(p.y - hero.y, v.y);
        if (land <= 0 || land >= 4) continue;
        const qf::Vector3 landing = p + flat * land;
        zones.push_back({landing, kMarkerRadius * 0.8f});
        const float low = std::max(0.0f, downAt(p.y - hero.y - kHeroHeight, v.y));
        Zone flight{p + flat * low, kBallRadius};
        flight.strip = true;
        flight.end = landing;
        zones.push_back(flight);
    }
}

// A beam is dangerous along its whole reach from the moment its aim line shows, not only where
// its bar has grown to: the bar grows faster than the hero can step aside.
void Bot::CollectBeams() {
    for (const BeamEffect* beam : qf::Engine::Current().FindObjectsOfType<BeamEffect>()) {
        const qf::GameObject* shown = beam->IsAiming()    ? beam->AimObject()
                                      : beam->IsShowing() ? beam->BeamObject()
                                                          : nullptr;
        if (!shown) continue;
        // Both bars stand centred on their shown length along the beam's heading.
        const qf::Transform* t = shown->transform;
        const qf::Vector3 heading = t->Forward();
        const qf::Vector3 start = t->GetPosition() - heading * (t->GetLocalScale().z * 0.5f);
        Zone reach{start, beam->width * 0.5f};
        reach.strip = true;
        reach.end = start + heading * beam->length;
        zones.push_back(reach);
    }
}

bool Bot::InDanger(qf::Vector3 point, float margin) const {
    for (const Zone& z : zones)
        if (z.Contains(point, margin)) return true;
    return false;
}

// The way out of danger: the nearest safe ground among sixteen headings, two steps out.
qf::Vector2 Bot::Dodge(qf::Vector3 hero) {
    qf::Vector3 best{0};
    float bestScore = 1e9f;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 8;
        const qf::Vector3 d{std::sin(a), 0, std::cos(a)};
        for (float reach : {1.2f, 2.4f, 3.6f}) {
            const qf::Vector3 p = hero + d * reach;
            if (!OnGround(p)) break;
            if (InDanger(p, kHeroRadius + 0.3f)) continue;
            // Prefer short steps, and steps toward the middle of the ground (more room after).
            const float score = reach + (OnGround(p + d * 1.5f) ? 0 : 1.5f);
            if (score < bestScore) {
                bestScore = score;
                best = d;
            }
            break;
        }
    }
    return {best.x, best.z};
}

// Walks along the mesh toward `goal`; false when already there.
bool Bot::WalkTo(qf::Vector3 hero, qf::Vector3 goal) {
    if (Flat(goal - hero) < 0.6f) return false;
    qf::Vector3 next = goal;
    if (qf::NavMesh::IsBaked() && (qf::NavMesh::CalculatePath(hero, goal, path) || path.size() >= 2)) {
        next = path.back();
        for (size_t i = 1; i < path.size(); ++i)
            if (Flat(path[i] - hero) > 0.4f) {
                next = path[i];
                break;
            }
        // Past the mesh's end (a gate, the exit) the last stretch is straight.
        if (Flat(path.back() - hero) < 0.8f) next = goal;
    }
    qf::Vector3 heading = FlatDirection(next - hero);
    // Around danger on the way: the nearest heading whose next steps are safe.
    auto clear = [&](qf::Vector3 d) {
        for (float along = 0.5f; along <= 3.0f; along += 0.5f)
            if (InDanger(hero + d * along, kHeroRadius + 0.2f)) return false;
        return true;
    };
    const double now = qf::Time::GameTimeExact();
    // Going round on one side until the way is clear: choosing afresh each frame swings between
    // the two sides of a patch and gets nowhere. No nearer the goal for a while: the other side.
    const float toGoal = Flat(goal - hero);
    if (toGoal < closestToGoal - 0.3f) {
        closestToGoal = toGoal;
        closerSince = now;
    } else if (now - closerSince > kNoCloserSeconds) {
        aroundSide = -aroundSide;
        closestToGoal = toGoal;
        closerSince = now;
    }
    if (!clear(heading)) {
        for (int i = 1; i <= 8; ++i)
            for (int side : {aroundSide, -aroundSide}) {
                const qf::Vector3 d = qf::math::Euler({0, 22.5f * static_cast<float>(i * side), 0}) * heading;
                if (OnGround(hero + d) && clear(d)) {
                    heading = d;
                    aroundSide = side;
                    i = 9;
                    break;
                }
            }
    }
    // Walking into a wall: a short sideways detour.
    if (detourUntil > now)
        heading = detour;
    else if (Flat(hero - lastPosition) < 0.01f) {
        if (stuckSince < 0) stuckSince = now;
        if (now - stuckSince > kStuckSeconds) {
            detour = qf::math::Euler({0, 90, 0}) * heading;
            detourUntil = now + 0.6;
            stuckSince = -1;
        }
    } else {
        stuckSince = -1;
    }
    SetStick(heading);
    return true;
}

void Bot::Steer() {
    const qf::GameObject* heroObject = GameManager::Hero();
    const PlayerController* controller = heroObject ? heroObject->GetComponent<PlayerController>() : nullptr;
    LevelManager* level = GameManager::Level();
    if (!heroObject || !controller || !level || controller->isDead || qf::Time::TimeScale() == 0 ||
        controller->playerMovement == PlayerController::PlayerMovement::Dynamic) {
        SetStick(qf::Vector3(0));
        return;
    }
    const qf::Vector3 hero = heroObject->transform->GetPosition();
    CollectZones(hero);
    const double now = qf::Time::GameTimeExact();

    if (InDanger(hero, kHeroRadius)) {
        const qf::Vector2 away = Dodge(hero);
        SetStick({away.x, 0, away.y});
        lastPosition = hero;
        return;
    }

    // The enemies still standing, the nearest first.
    const EnemyHealthController* nearest = nullptr;
    float nearestDistance = 1e9f, health = 0;
    for (const EnemyHealthController* e : qf::Engine::Current().FindObjectsOfType<EnemyHealthController>()) {
        if (!Alive(*e)) continue;
        health += e->currentHealth;
        const float d = Flat(e->transform->GetPosition() - hero);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e;
        }
    }
    if (health != lastEnemyHealth) {
        lastEnemyHealth = health;
        lastProgress = now;
    }

    bool moving = false;
    if (nearest) {
        const IdentifyEnemy* finder = GameManager::Current()->playerEnemyFinder.Get();
        const bool shooting = finder && VisibleTarget(*finder);
        // Shooting but hurting nobody (arrows stopped by something): walk closer for a while.
        if (shooting && now - lastProgress > kNoProgressSeconds) {
            approachUntil = now + 1.5;
            lastProgress = now;
        }
        if (!shooting || approachUntil > now) moving = WalkTo(hero, nearest->transform->GetPosition());
    } else if (level->levelsData.numOfEnemies <= 0) {
        // Cleared: the angel on an angel level, else the nearest gate.
        const qf::GameObject* goal = nullptr;
        if (level->isAngleLevel && !angelMet) goal = qf::Engine::Current().FindWithTag("Angel");
        if (!goal) {
            float best = 1e9f;
            for (const qf::Handle<qf::GameObject>& gate : level->levelsData.Gate)
                if (const qf::GameObject* g = gate.Get(); g && g->ActiveInHierarchy()) {
                    const float d = Flat(g->transform->GetPosition() - hero);
                    if (d < best) {
                        best = d;
                        goal = g;
                    }
                }
        }
        if (goal) moving = WalkTo(hero, goal->transform->GetPosition());
    }
    if (!moving) SetStick(qf::Vector3(0));
    lastPosition = hero;
}

}  // namespace quiverfall::app
