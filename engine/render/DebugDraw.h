// Debug drawing and tuning for the F1 panel: lines drawn over the scene for one frame, named
// overlays that emit such lines while switched on (physics colliders, the navigation mesh), and
// tuning values shown as sliders. Nothing here needs a window: headless runs simply never draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/core/Math.h"

namespace qf {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

class DebugDraw {
public:
    // Lines are kept only while a renderer draws them (so headless runs gather nothing).
    static void SetCollecting(bool collecting);
    static bool IsCollecting();
    // A line for the current frame only (cleared after drawing).
    static void Line(Vector3 from, Vector3 to, Color color = {0.2f, 1, 0.3f, 1});
    static void Box(const Aabb& box, Color color = {0.2f, 1, 0.3f, 1});
    // Three circles around the centre, one in each axis plane.
    static void Sphere(Vector3 center, float radius, Color color = {0.2f, 1, 0.3f, 1});
    static const std::vector<DebugLine>& Lines();
    static void ClearLines();

    // An overlay: while switched on in the panel, `emit` is called once a frame before drawing
    // and adds its lines through the calls above. Registering a name again replaces it.
    static void AddOverlay(std::string name, std::function<void()> emit, bool on = false);
    static void RemoveOverlay(const std::string& name);
    static void SetOverlayOn(const std::string& name, bool on);
    static bool IsOverlayOn(const std::string& name);
    // Calls every overlay that is switched on.
    static void EmitOverlays();

    struct Overlay {
        std::string name;
        std::function<void()> emit;
        bool on = false;
    };
    static std::vector<Overlay>& Overlays();
};

// A value the game offers for tuning in the panel: read and written through the two functions.
struct TuningValue {
    std::string name;
    std::function<float()> get;
    std::function<void(float)> set;
    float min = 0;
    float max = 1;
    bool wholeNumbers = false;
};

class DebugTuning {
public:
    // Registering a name again replaces it.
    static void Add(TuningValue value);
    // A float the caller keeps alive for as long as it is registered.
    static void AddFloat(std::string name, float* value, float min, float max);
    static void Remove(const std::string& name);
    static std::vector<TuningValue>& Values();
};

}  // namespace qf
