// Sequences a level's waves and gates: the next wave of the platform, the next platforms'
// waves, the gates and the exit once no enemy is left, and the win, stored once per level.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class LevelManager;

class EnemyWaveManager : public qf::Component {
    QF_COMPONENT(EnemyWaveManager)
public:
    static void Reflect(qf::TypeBuilder<EnemyWaveManager>& t);

    qf::Handle<LevelManager> levelManager;  // the level it sequences, given when it is built
    int numOfWaves = 0;                     // wave containers of the first platform
    int wave = 0;                           // the first-platform wave now running
    bool isClear = true;                    // until the win has been stored

    // Takes the level to sequence: its waves, gates, exit and count of enemies left.
    void Attach(LevelManager& level);

    // Called when the watched platform is found empty; each does nothing on a level of another
    // shape (the several-waves one falls through to the gate check).
    void SingleWave();
    void MultipleWaveSinglePlatform();
    void MultiplePlatformSingleWave();
    // Opens the first two gates and arms the exit once no enemy is left.
    void CheckAndHandleGates();
    // Stores the win and raises the level-clear event, once, and only when no enemy is left.
    void CheckAndHandleLevelClear();
    // Whether this level's win has been stored: only then does the kick walk the hero off and
    // does the exit load the next level.
    bool WinStored() const { return !isClear; }
    // Lets the hero touch gate `gateIndex`; an index past the last gate is ignored.
    void EnableGate(int gateIndex);
    // Activates a wave container that is not active yet.
    void ActivateEnemyWave(qf::GameObject* container);

private:
    LevelManager* Level() const;
};

}  // namespace quiverfall
