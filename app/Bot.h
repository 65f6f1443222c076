// The bot: a player of the game that lives in the engine, reads the scene and acts only through
// Input, with the stick and taps on controls by name, as a person would. It answers the consent
// form and the ad dialogs, taps Play, walks in, stands still so the hero shoots, steps out of
// landing points, beams, cracks and hazards, picks an ability, kicks the gate or reaches the
// angel, and takes (or declines) the revive. It prints one line for every level that ends.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qf {
class BoxCollider;
}

namespace quiverfall {
class EventHandler;
}

namespace quiverfall::app {

struct BotOptions {
    bool declineRevive = false;
    // A careless player: it sees no danger, so it neither steps out of it nor goes round it.
    bool careless = false;
    // Stop the run once this many levels have ended (0: play on).
    int levels = 0;
    FILE* out = stdout;
};

// How one level ended, as the bot's line gives it.
struct BotLevelResult {
    int stage = 0;
    int level = 0;  // 0-based index within the stage
    bool won = false;
    double seconds = 0;  // game time from the level's start
    float health = 0;
    int coins = 0;
    int revives = 0;
};

std::string FormatBotLine(const BotLevelResult& r);

class Bot final : public qf::EngineSystem {
public:
    explicit Bot(BotOptions options);

    // Before the UI system applies the frame's input (order 100), so what the bot queues from the
    // previous frame's scene acts in this frame, as a finger's events would.
    int Order() const override { return 50; }
    void BeginFrame() override;
    void SceneActivated() override;

    const std::vector<BotLevelResult>& Results() const { return results; }
    // What the bot saw go wrong while it played (each also printed as a "bot: check failed" line):
    // the time scale left at 0 after an ad that did not begin on a paused game, a revive offer
    // that never ends, stored progress that does not match a level's outcome.
    const std::vector<std::string>& Failures() const { return failures; }
    // How the revive offers the bot met went: opened, ended, and how each ended (the hero
    // revived by a watched ad, the rewarded one or the interstitial standing in for it; the offer
    // declined; or no ad to watch in the end). `retried`: offers whose watch was tapped again
    // because an ad did not load, failed to open or closed before its reward. Also the
    // full-screen ads shown, by format.
    struct OfferFigures {
        int opened = 0, ended = 0, watched = 0, declined = 0, noAd = 0, retried = 0;
    };
    const OfferFigures& Offers() const { return offers; }
    const std::array<int, 3>& AdsShown() const { return adsShown; }
    // The closing lines: levels, won, lost, revives, checks failed; then the revive offers and
    // the ads shown.
    std::string Summary() const;

private:
    // A patch the hero should not stand in: a disc, a strip of `radius` either side of the line
    // from `centre` to `end` (a beam's reach, a ball's low flight), or a box collider's turned box.
    struct Zone {
        qf::Vector3 centre{0};
        float radius = 0;
        const qf::BoxCollider* box = nullptr;
        bool strip = false;
        qf::Vector3 end{0};
        bool Contains(qf::Vector3 p, float margin) const;
    };
    void WatchLevel();
    void CheckAds();
    void CheckReviveOffer();
    void EndReviveOffer(double now);
    void CheckStoredProgress(bool won);
    void Fail(const std::string& what);
    void EndLevel(bool won);
    bool TapDialogs();
    bool TapIfReady(const char* control);
    void Steer();
    qf::Vector2 Dodge(qf::Vector3 hero);
    bool InDanger(qf::Vector3 point, float margin) const;
    void CollectZones(qf::Vector3 hero);
    void CollectBalls(qf::Vector3 hero);
    void CollectBeams();
    bool WalkTo(qf::Vector3 hero, qf::Vector3 goal);
    void SetStick(qf::Vector3 worldDirection);
    bool OnGround(qf::Vector3 point) const;

    BotOptions options;
    std::vector<BotLevelResult> results;
    std::vector<std::string> failures;

    // The checks.
    bool adShowing = false, adBeganPaused = false, adEndPending = false;
    float timeScaleBefore = 1;
    double adEndedAt = 0;
    OfferFigures offers;
    std::array<int, 3> adsShown{};
    bool offerOpen = false, offerDeclined = false, offerReported = false;
    double offerOpenedAt = 0, offerSince = 0;
    int offerRevives = 0;  // the level's revives when the offer opened
    int offerWatchTaps = 0;
    // The level being watched.
    qf::Handle<EventHandler> hub;
    BotLevelResult current;
    double levelStart = 0;
    bool levelOpen = false;
    bool levelEnded = false;
    bool angelMet = false;  // the angel's gift is chosen: on to the gate

    // Steering.
    qf::Vector2 lastStick{0};
    bool stickSent = false;
    std::vector<Zone> zones;
    std::vector<qf::Vector3> path;
    double lastTap = -1;
    double sceneStart = 0;
    qf::Vector3 lastPosition{0};
    double stuckSince = -1;
    double detourUntil = -1;
    qf::Vector3 detour{0};
    int aroundSide = 1;  // the side danger on the way is gone round on
    float closestToGoal = 1e9f;
    double closerSince = 0;
    float lastEnemyHealth = -1;
    double lastProgress = 0;
    double approachUntil = -1;
};

}  // namespace quiverfall::app
