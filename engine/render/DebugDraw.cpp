// Per-frame debug lines, the overlay switches and the registered tuning values.
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {
// Keeps three process-wide stores: the frame's debug lines, the named overlays and the tuning
// values. Lines pass through DebugDraw::Line, which drops them unless collecting is on, so Box and
// Sphere need no check of their own. In a frame, EmitOverlays adds the lines of the overlays that
// are on, Lines hands them out and ClearLines empties the list. Nothing is locked, so calls must
// not overlap between threads.
std::vector<DebugLine>& LineList() {
    static std::vector<DebugLine> lines;
    return lines;
}
bool collecting = false;
}  // namespace

void DebugDraw::SetCollecting(bool on) {
    collecting = on;
    if (!on) LineList().clear();
}

bool DebugDraw::IsCollecting() {
    return collecting;
}

void DebugDraw::Line(Vector3 from, Vector3 to, Color color) {
    if (collecting) LineList().push_back({from, to, color});
}

void DebugDraw::Box(const Aabb& box, Color color) {
    Vector3 lo = box.Min(), hi = box.Max();
    auto corner = [&](int i) { return Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    // Bits 1, 2 and 4 of a corner's index choose the high x, y and z. Joining only from a clear
    // bit draws each of the 12 edges once: corner 0 goes to 1, 2 and 4, corner 7 to none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Line(corner(i), corner(i | bit), color);
}

void DebugDraw::Sphere(Vector3 center, float radius, Color color) {
    const int segments = 24;
    for (int axis = 0; axis < 3; ++axis)
        for (int s = 0; s < segments; ++s) {
            auto point = [&](int k) {
                float a = 6.2831853f * float(k) / segments;
                Vector3 p{0};
                // Axis 0 fills y and z, giving the circle around the x axis; the remainder wraps
                // the other two.
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return center + p;
            };
            Line(point(s), point(s + 1), color);
        }
}

const std::vector<DebugLine>& DebugDraw::Lines() {
    return LineList();
}
void DebugDraw::ClearLines() {
    LineList().clear();
}

std::vector<DebugDraw::Overlay>& DebugDraw::Overlays() {
    static std::vector<Overlay> overlays;
    return overlays;
}

void DebugDraw::AddOverlay(std::string name, std::function<void()> emit, bool on) {
    auto& list = Overlays();
    for (Overlay& o : list)
        if (o.name == name) {
            // Only the function is replaced: the overlay keeps its current switch, and `on` counts
            // only for a new name.
            o.emit = std::move(emit);
            return;
        }
    list.push_back({std::move(name), std::move(emit), on});
}

void DebugDraw::RemoveOverlay(const std::string& name) {
    std::erase_if(Overlays(), [&](const Overlay& o) { return o.name == name; });
}

void DebugDraw::SetOverlayOn(const std::string& name, bool on) {
    for (Overlay& o : Overlays())
        if (o.name == name) o.on = on;
}

bool DebugDraw::IsOverlayOn(const std::string& name) {
    for (const Overlay& o : Overlays())
        if (o.name == name) return o.on;
    return false;
}

void DebugDraw::EmitOverlays() {
    // An overlay's function must not add or remove overlays, as that would invalidate this loop.
    for (const Overlay& o : Overlays())
        if (o.on && o.emit) o.emit();
}

std::vector<TuningValue>& DebugTuning::Values() {
    static std::vector<TuningValue> values;
    return values;
}

void DebugTuning::Add(TuningValue value) {
    auto& list = Values();
    for (TuningValue& v : list)
        if (v.name == value.name) {
            v = std::move(value);
            return;
        }
    list.push_back(std::move(value));
}

void DebugTuning::AddFloat(std::string name, float* value, float min, float max) {
    Add({std::move(name), [value] { return *value; }, [value](float v) { *value = v; }, min, max, false});
}

void DebugTuning::Remove(const std::string& name) {
    std::erase_if(Values(), [&](const TuningValue& v) { return v.name == name; });
}

}  // namespace qf
