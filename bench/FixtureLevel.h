// The first level of a test fixture's yard played headless for a level benchmark: the game's
// assets with the yard laid over them in a folder of its own, a fresh engine with every type,
// silent audio and a fixed seed. The folder goes, and the game's own assets come back, with it.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"

namespace qf::bench {

class FixtureLevel {
public:
    // `yard` names a folder of tests/fixtures ("melee", "ranged"). With a `crowd` above 0 the
    // yard's first wave holds that many enemies instead, its own kinds in turn on a grid.
    explicit FixtureLevel(const char* yard, int crowd = 0);
    ~FixtureLevel();
    FixtureLevel(const FixtureLevel&) = delete;
    FixtureLevel& operator=(const FixtureLevel&) = delete;

    Engine& engine() { return *running; }
    void Frame() { running->RunFrame(1.0f / 60); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Health no blow can use up, for the enemies and the hero, so the fight goes on.
    void MakeEndless();
    // Every enemy's health endless again (the level hands out its own a while after they come).
    void MakeEnemiesEndless();
    // What the level still counts, or -1 without one.
    double EnemiesLeft() const;
    // Pairs of colliders touching after the last physics step.
    double TouchingPairs();

private:
    std::filesystem::path root;
    std::optional<Engine> running;  // goes before the folder
};

}  // namespace qf::bench
