// An enemy's coin drop: when the enemy dies its coins appear one after another where it stood
// and wait in the level's list until they are collected.
#pragma once

#include "engine/content/Content.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class SoundManager;

class CoinsManager : public qf::Component {
    QF_COMPONENT(CoinsManager)
public:
    static void Reflect(qf::TypeBuilder<CoinsManager>& t);

    qf::Handle<SoundManager> soundManager;
    qf::TemplateRef coinPrefab;
    int _numberOfCoins = 0;  // coins per death

    // The drop and its sound.
    void Die();

private:
    // One coin every 0.1 s (scaled).
    qf::Routine Drop();
};

}  // namespace quiverfall
