// What the HUD tells the player about the level's end: the "Gate open" banner once the last
// enemy is down, the open gates drawn swung open and lit, a lit path from the hero to the
// nearest open gate, the hints put away, the short cleared card with the coins the level earned,
// and after the last level of the last stage the end screen.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class GameManager;
class LevelManager;

// "Duskmarch, level 3": the one way the HUD, the failed and the cleared panels name a level.
std::string LevelCaption(const std::string& stageName, int levelNo);

class LevelSignals : public qf::Component {
    QF_COMPONENT(LevelSignals)
public:
    // ---- set by the HUD's builder ----
    qf::Handle<qf::GameObject> gateBanner;  // "Gate open"
    qf::Handle<qf::GameObject> endScreen;   // "You cleared every stage"
    qf::Handle<qf::Text> clearedCaption, clearedCoins;
    qf::Handle<qf::Text> stageName, bannerStage;  // the top bar's and the start banner's stage by name
    qf::ClipRef kickSound;                        // the gate kick, played with the win it stores

    static constexpr int kPathDots = 9;
    static constexpr size_t kGatesThatOpen = 2;  // a level opens its first gate, and its second if it has one
    static constexpr float kBannerSeconds = 1.8f;
    static constexpr float kClearedSeconds = 1.6f;
    // The path goes once the hero is this close to the gate (metres).
    static constexpr float kPathEndsAt = 1.6f;

    // True from the moment the gates open.
    bool GatesOpen() const { return gatesOpen; }
    // The gate the path leads to (the nearest of those the level opens), or null.
    qf::GameObject* PathTarget() const { return pathTarget.Get(); }
    bool PathShown() const;

    void Start() override;
    void Update() override;

private:
    void OnGatesOpen();
    void OnLevelClear();
    void OnPlayerDeath();
    void OnEnemyDeath();
    void DrawGateOpen(qf::GameObject& gate);
    void MakePath();
    void PlacePath(const qf::Vector3& from, const qf::Vector3& to);
    void HidePath();
    qf::GameObject* NearestGateToOpen(const qf::Vector3& from) const;
    bool GatesAreOpen() const;
    LevelManager* Level() const;

    std::string levelCaption;  // read at the start: the win moves the stored stage on
    bool gatesOpen = false;
    bool cleared = false;
    bool lastLevelOfTheGame = false;
    int coinsAtStart = 0;
    float pathPhase = 0;
    qf::Handle<qf::GameObject> pathTarget;
    std::vector<qf::Handle<qf::GameObject>> pathDots;
};

}  // namespace quiverfall
