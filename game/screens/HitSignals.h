// What a hit on an enemy shows: the damage as a number that rises over the enemy and fades, and
// a brief white flash of the enemy itself; and the frost on a frozen one. The numbers come from a pool made with the
// HUD, so a hit allocates nothing.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class DamageNumbers : public qf::Component {
    QF_COMPONENT(DamageNumbers)
public:
    static inline qf::Handle<DamageNumbers> Instance;

    static constexpr int kPoolSize = 16;
    static constexpr float kSeconds = 0.7f;
    static constexpr float kRise = 110;  // canvas units over its life

    // The labels of the pool, made by the HUD's builder under its layer.
    std::vector<qf::Handle<qf::Text>> labels;

    // Shows `damage` over the world point; the oldest number makes room when all are up.
    void Show(const qf::Vector3& world, float damage);
    // Numbers on screen now.
    int Showing() const;

    void Awake() override;
    void Update() override;

private:
    struct Live {
        qf::Vector3 world{0};
        float age = kSeconds;  // at kSeconds the label is free
    };
    std::array<Live, kPoolSize> live{};
    int next = 0;
};

// Flashes the renderers of an enemy white for a moment; an enemy makes it when it starts, or at
// its first hit at the latest.
class HitFlash : public qf::Component {
    QF_COMPONENT(HitFlash)
public:
    static constexpr float kSeconds = 0.12f;
    // Gathers the enemy's renderers and gives each its own material, so no hit has to.
    void Prepare();
    void Flash();
    void Update() override;

private:
    void Paint(float amount);
    std::vector<qf::Handle<qf::MeshRenderer>> renderers;
    std::vector<qf::Color> emissions;  // each renderer's own light, put back after the flash
    float left = 0;
};

// The ice on a frozen enemy: its colours turned toward a pale frost blue until it thaws.
class FrostTint : public qf::Component {
    QF_COMPONENT(FrostTint)
public:
    static constexpr float kShare = 0.6f;  // how far each colour moves toward the frost
    void Show(bool frozen);
    bool Frozen() const { return frozen; }

private:
    std::vector<qf::Handle<qf::MeshRenderer>> renderers;
    std::vector<qf::Color> colors;  // each renderer's own colour, put back at the thaw
    bool frozen = false;
};

// Both, for one hit of `damage` on the enemy object.
void ShowHit(qf::GameObject& enemy, float damage);
// The frost on an enemy as it freezes and as it thaws.
void ShowFrost(qf::GameObject& enemy, bool frozen);

}  // namespace quiverfall
