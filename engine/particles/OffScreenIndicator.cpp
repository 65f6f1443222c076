// The off-screen indicator: the registered objects with their styles, and where an arrow for one
// of them goes on the screen's edge.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/particles/Particles.h"

namespace qf {

// Keeps the list of tracked transforms with a style index each, and works out where an arrow for a
// target belongs. Create and Find share one instance held by the engine. A drawing pass would walk
// the pruned list, look up each entry's style, project the target and hand the screen point to the
// placement function, which is static and touches none of the stored state.
OffScreenIndicator& OffScreenIndicator::Create() {
    if (OffScreenIndicator* existing = Find()) return *existing;
    return Engine::Current().EmplaceService<OffScreenIndicator>();
}

OffScreenIndicator* OffScreenIndicator::Find() {
    return Engine::Exists() ? Engine::Current().GetService<OffScreenIndicator>() : nullptr;
}

void OffScreenIndicator::Register(Transform& target, int style) {
    for (IndicatorTarget& t : targets) {
        if (t.target.Get() == &target) {
            t.style = style;
            return;
        }
    }
    targets.push_back({Handle<Transform>(&target), style});
}

void OffScreenIndicator::Unregister(const Transform& target) {
    std::erase_if(targets, [&](const IndicatorTarget& t) { return t.target.Get() == &target; });
}

bool OffScreenIndicator::IsRegistered(const Transform& target) const {
    return std::any_of(targets.begin(), targets.end(),
                       [&](const IndicatorTarget& t) { return t.target.Get() == &target; });
}

// Pruning happens on this call alone, so until then a destroyed object's entry stays in the list
// with an empty handle. The reference shows later registrations too, and iterators into it do not
// survive them.
const std::vector<IndicatorTarget>& OffScreenIndicator::Targets() {
    std::erase_if(targets, [](const IndicatorTarget& t) { return !t.target; });
    return targets;
}

void OffScreenIndicator::SetStyle(int index, IndicatorStyle style) {
    if (index < 0) return;
    // Indices skipped over get default styles: setting index 3 on a list of one grows it to four,
    // with 1 and 2 at their defaults.
    if (static_cast<size_t>(index) >= styles.size()) styles.resize(static_cast<size_t>(index) + 1);
    styles[static_cast<size_t>(index)] = style;
}

const IndicatorStyle& OffScreenIndicator::Style(int index) const {
    // The list starts with one style and never shrinks, so front() is valid here.
    if (index < 0 || static_cast<size_t>(index) >= styles.size()) return styles.front();
    return styles[static_cast<size_t>(index)];
}

IndicatorPlacement OffScreenIndicator::Place(Vector3 screenPoint, Vector2 screenSize, float margin) {
    const Vector2 centre = screenSize * 0.5f;
    const Vector2 point{screenPoint.x, screenPoint.y};
    const bool behind = screenPoint.z < 0;
    Vector2 d = point - centre;
    // Behind the camera the projection comes out mirrored through the centre.
    if (behind) d = -d;
    // A target at the centre has no direction to normalise or divide by, so straight down is
    // chosen.
    if (glm::length(d) < 1e-4f) d = {0, -1};
    const float angle = glm::degrees(std::atan2(d.y, d.x));
    const bool inside = !behind && point.x >= margin && point.x <= screenSize.x - margin && point.y >= margin &&
                        point.y <= screenSize.y - margin;
    if (inside) return {true, point, angle};
    // The inset rectangle's half size, held at zero when the margin exceeds half the screen.
    const Vector2 half = glm::max(centre - Vector2{margin}, Vector2{0});
    float scale = std::numeric_limits<float>::max();
    if (std::abs(d.x) > 1e-6f) scale = std::min(scale, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) scale = std::min(scale, half.y / std::abs(d.y));
    // The smaller scale belongs to the edge met first. With an 800 x 600 screen, margin 50 and a
    // point at (1200, 700), d is (800, 400), the scales are 0.4375 and 0.625, and the arrow lands
    // at (750, 475).
    return {false, centre + d * scale, angle};
}

}  // namespace qf
