// Damage numbers and the hit flash.
#include "game/screens/HitSignals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"

namespace quiverfall {

namespace {
// Turns a hit into a number over the enemy and a white flash on its meshes, and tints frozen
// enemies. ShowHit passes the damage to the DamageNumbers instance and the flash to a HitFlash
// that it adds when the enemy has none; ShowFrost adds a FrostTint in the same way. The Update
// methods then age the numbers and fade the flash, while a tint stays until it is switched off.
// Flash and tint write different material fields, emission and colour, so they can overlap.
constexpr qf::Vector3 kAboveTheHead{0, 2.2f, 0};
constexpr qf::Color kNumber{1.0f, 0.95f, 0.85f, 1};
}  // namespace

void DamageNumbers::Awake() {
    Instance = this;
}

void DamageNumbers::Show(const qf::Vector3& world, float damage) {
    if (labels.empty()) return;
    const int slot = next;
    // Wrapping at the smaller of pool size and label count keeps the index valid for both arrays:
    // with 16 labels, slot 15 is followed by 0.
    next = (next + 1) % std::min<int>(kPoolSize, static_cast<int>(labels.size()));
    qf::Text* label = labels[static_cast<size_t>(slot)].Get();
    if (!label) return;
    // Short enough for the string's own buffer: no allocation.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(std::lround(damage)));
    label->text = digits;
    // A little sideways spread, so quick hits do not print over each other.
    const float spread = static_cast<float>((slot % 3) - 1) * 0.35f;
    // Age 0 makes the slot live again, even if its old number was still rising.
    live[static_cast<size_t>(slot)] = {world + kAboveTheHead + qf::Vector3{spread, 0, 0}, 0};
    label->gameObject->SetActive(true);
}

int DamageNumbers::Showing() const {
    int n = 0;
    for (const Live& l : live) n += l.age < kSeconds ? 1 : 0;
    return n;
}

void DamageNumbers::Update() {
    const qf::Camera* cam = qf::Camera::Main();
    const float dt = qf::Time::DeltaTime();
    for (size_t i = 0; i < labels.size() && i < live.size(); ++i) {
        qf::Text* label = labels[i].Get();
        Live& l = live[i];
        if (!label || l.age >= kSeconds) continue;
        l.age += dt;
        // Without a main camera the label is hidden for the rest of this hit, since Update never
        // activates it again.
        if (l.age >= kSeconds || !cam) {
            label->gameObject->SetActive(false);
            continue;
        }
        const float t = l.age / kSeconds;
        const qf::Vector3 screen = cam->WorldToScreenPoint(l.world);
        if (auto* rect = label->gameObject->GetComponent<qf::RectTransform>()) {  // ids, not casts
            rect->PlaceAtScreenPoint({screen.x, screen.y});
            // The label is placed afresh from the world point, so this adds the whole rise for its
            // age, not a step: 55 units at t 0.5.
            rect->SetAnchoredPosition(rect->GetAnchoredPosition() + qf::Vector2{0, kRise * t});
        }
        // Pops in big, settles, fades over its last third.
        const float pop = t < 0.15f ? 1.4f - 0.4f * (t / 0.15f) : 1.0f;
        label->transform->SetLocalScale({pop, pop, 1});
        qf::Color c = kNumber;
        // At t 0.83 the alpha is 1 - 0.17 / 0.34 = 0.5.
        c.a = t < 0.66f ? 1.0f : 1.0f - (t - 0.66f) / 0.34f;
        label->color = c;
    }
}

void HitFlash::Prepare() {
    // Gathering again during a flash would store the brightened emission as the base.
    if (!renderers.empty()) return;
    // Once per enemy: its own materials, so the flash shows on it alone.
    for (qf::MeshRenderer* r : gameObject->GetComponentsInChildren<qf::MeshRenderer>(true)) {
        renderers.emplace_back(r);
        emissions.push_back(r->GetMaterial().emission);
    }
}

void HitFlash::Flash() {
    Prepare();
    left = kSeconds;
    Paint(1);
}

void HitFlash::Update() {
    if (left <= 0) return;
    left -= qf::Time::DeltaTime();
    // The last step clamps to 0, and Paint(0) puts the stored emission colour back.
    Paint(std::max(0.0f, left / kSeconds));
}

void HitFlash::Paint(float amount) {
    for (size_t i = 0; i < renderers.size(); ++i) {
        qf::MeshRenderer* r = renderers[i].Get();
        if (!r) continue;
        const qf::Color base = emissions[i];
        const float a = 0.75f * amount;
        // Each channel moves toward 1 by at most 0.75: a base of 0.2 peaks at 0.2 + 0.8 * 0.75 =
        // 0.8.
        r->GetMaterial().emission = {base.r + (1 - base.r) * a, base.g + (1 - base.g) * a, base.b + (1 - base.b) * a,
                                     1};
    }
}

void ShowHit(qf::GameObject& enemy, float damage) {
    if (DamageNumbers* numbers = DamageNumbers::Instance.Get()) numbers->Show(enemy.transform->GetPosition(), damage);
    HitFlash* flash = enemy.GetComponent<HitFlash>();
    if (!flash) flash = enemy.AddComponent<HitFlash>();
    flash->Flash();
}

void FrostTint::Show(bool on) {
    // As frozen starts false, the first call to get past this is a freeze, so the colours gathered
    // below are untinted.
    if (on == frozen) return;
    frozen = on;
    if (renderers.empty())
        for (qf::MeshRenderer* r : gameObject->GetComponentsInChildren<qf::MeshRenderer>(true)) {
            renderers.emplace_back(r);
            colors.push_back(r->GetMaterial().color);
        }
    constexpr qf::Color kFrost{0.72f, 0.9f, 1.0f, 1};
    for (size_t i = 0; i < renderers.size(); ++i) {
        qf::MeshRenderer* r = renderers[i].Get();
        if (!r) continue;
        const qf::Color c = colors[i];
        // Blends from the stored colour, not the current one, so repeated freezes do not add up:
        // red 0.2 becomes 0.2 + 0.52 * 0.6 = 0.512.
        r->GetMaterial().color = on ? qf::Color{c.r + (kFrost.r - c.r) * kShare, c.g + (kFrost.g - c.g) * kShare,
                                                c.b + (kFrost.b - c.b) * kShare, c.a}
                                    : c;
    }
}

void ShowFrost(qf::GameObject& enemy, bool frozen) {
    FrostTint* tint = enemy.GetComponent<FrostTint>();
    // A thaw needs no component on an enemy that never froze.
    if (!tint && !frozen) return;
    if (!tint) tint = enemy.AddComponent<FrostTint>();
    tint->Show(frozen);
}

}  // namespace quiverfall
