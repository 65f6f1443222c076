// The UI service: lays out every canvas at the start of the frame and before drawing, routes
// pointer presses to the top-most element under them, resolves scripted taps, and hands the
// renderer the ordered list of what to draw.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace qf {

class Engine;
class Canvas;
class Graphic;
class Image;
class Text;
class Selectable;
class Input;

// One thing to draw: an image or a text with its rectangle on screen (pixels, bottom-left
// origin). The renderer reads the rest (sprite, fill, string, alignment) from the component.
struct UiDrawItem {
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    Rect rect;
    Color color;
    // Pixels per canvas unit at this element (multiply a text's font size by its y).
    Vector2 scale{1};
};

// A canvas's items in drawing order: parents before children, siblings in order; later items
// are drawn over earlier ones.
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::vector<UiDrawItem> items;
};

// Maps a world point to the screen: x, y in pixels (bottom-left origin), z the distance in
// front of the camera (negative behind it). The camera service plugs itself in here.
using WorldToScreenFunction = std::function<Vector3(Vector3 world)>;

class UiSystem final : public EngineSystem {
public:
    // Adds the UI system and the Input service to the engine unless present.
    static UiSystem& Install(Engine& engine);
    // The running engine's UI system, installed on first use.
    static UiSystem& Get();

    UiSystem();
    ~UiSystem() override;

    // After the window's events (lower orders) in the frame's first phase.
    int Order() const override { return 100; }
    void BeginFrame() override;

    // The screen in pixels; 1080 x 1920 until the window says otherwise.
    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return screenSize; }
    // How far in from each screen edge the safe area begins (status bar, camera hole, rounded
    // corners), pixels; none until the platform or a setting says. Negative insets count as 0.
    void SetSafeInsets(UiInsets pixels);
    UiInsets SafeInsets() const { return safeInsets; }
    // The safe part of the screen, pixels; where insets would leave nothing, the whole screen.
    Rect SafeRect() const;
    // The part of a laid-out element's own rectangle inside the safe area, in its local units
    // (its whole rectangle when it lies outside the safe area).
    Rect SafePartOf(const RectTransform& element) const;

    // World-to-screen through the main camera once one is plugged in; without it the point's
    // x and y are returned with z 0.
    void SetWorldToScreen(WorldToScreenFunction function) { worldToScreen = std::move(function); }
    Vector3 WorldToScreen(Vector3 world) const;

    // Computes every element's rectangle now (normally done by the frame).
    void Layout();
    // Lays out and returns what to draw, canvases in ascending sorting order. Valid until the
    // next call; hidden items (inactive objects, disabled components, zero alpha) are left out.
    const std::vector<UiCanvasDraw>& CollectDrawList();

    // The element that takes a press at this screen point: the top-most button, slider or
    // joystick, or the graphic that blocks it; null over empty screen.
    RectTransform* HitTest(Vector2 screenPoint) const;
    // The top-most pressable element at the point, when nothing above it blocks it.
    Selectable* SelectableAt(Vector2 screenPoint) const;
    // An active control (button, slider or joystick) by object name, top-most first.
    Selectable* FindControl(std::string_view name) const;
    // Presses and releases at the control's centre, as a finger would; false (with a warning)
    // when no such control is active or something else covers it.
    bool Tap(std::string_view controlName);
    // Whether a tap on the control now would press it: active, interactable and on top at its
    // centre (as of the last layout).
    bool CanTap(std::string_view controlName) const;

    Input& GetInput() const { return *input; }

    // Kept by the canvases themselves.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // A selectable that went away while pressed loses its press.
    void Forget(Selectable& selectable);

private:
    struct Node {
        RectTransform* rect;
        Graphic* graphic;        // shown on this node, if any
        Selectable* selectable;  // pressable element on this node
        int owner;               // the nearest node at or above with a selectable, or -1
        uint16_t canvas;         // index into the sorted canvases
        bool blocks;             // a graphic that takes presses
    };
    void LayoutCanvas(Canvas& canvas, uint16_t canvasIndex);
    void LayoutChildren(const RectTransform& parent, int owner, uint16_t canvasIndex);
    void AddNode(RectTransform& rect, int& owner, uint16_t canvasIndex);
    const Node* HitNode(Vector2 screenPoint) const;
    void Place(RectTransform& rect, const RectTransform* parent);
    void RoutePointers();
    void ResolveTaps();
    void PushStickToJoysticks();
    bool HeldByAnotherPointer(const Selectable& selectable, int pointerId) const;
    void Press(int pointerId, Vector2 point);
    void Move(int pointerId, Vector2 point);
    void Release(int pointerId, Vector2 point);
    void SortCanvases();

    Input* input = nullptr;
    Vector2 screenSize{1080, 1920};
    UiInsets safeInsets;
    WorldToScreenFunction worldToScreen;
    std::vector<Canvas*> canvases;
    bool canvasesDirty = false;
    std::vector<Node> nodes;  // every laid-out element of every canvas, bottom to top
    std::vector<UiCanvasDraw> drawList;
    std::vector<Selectable*> pressed;  // per pointer id
    uint64_t layoutStamp = 0;
    bool relayout = false;  // a callback may have changed the UI since the last layout
};

}  // namespace qf
