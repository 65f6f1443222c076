// Layout, press routing, scripted taps and the draw list of every canvas.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace qf {
namespace {
// Scripted taps use a pointer of their own so they never disturb a held finger.
constexpr int kTapPointer = Input::kMaxPointers - 1;
}  // namespace

// Can be called repeatedly: an existing system is returned unchanged, and an Input service that is
// already there is reused. The input pointer is filled in before the system is handed out, because
// the frame code uses it without a null check.
UiSystem& UiSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<UiSystem>()) return *existing;
    Input* input = engine.GetService<Input>();
    if (!input) input = &engine.EmplaceService<Input>();
    UiSystem& ui = engine.EmplaceService<UiSystem>();
    ui.input = input;
    return ui;
}

UiSystem& UiSystem::Get() {
    return Install(Engine::Current());
}

// The reserved sizes are starting capacities, not limits. The pressed table does have a fixed
// size, one slot per pointer id, and is indexed directly, so ids must stay below
// Input::kMaxPointers.
UiSystem::UiSystem() {
    nodes.reserve(512);
    canvases.reserve(16);
    pressed.assign(Input::kMaxPointers, nullptr);
}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vector2 pixels) {
    // A size without area is ignored and the last good one stays in use, so layout keeps a
    // positive screen size.
    if (pixels.x > 0 && pixels.y > 0) screenSize = pixels;
}

void UiSystem::SetSafeInsets(UiInsets pixels) {
    safeInsets = {std::max(pixels.top, 0.0f), std::max(pixels.bottom, 0.0f), std::max(pixels.left, 0.0f),
                  std::max(pixels.right, 0.0f)};
}

Rect UiSystem::SafeRect() const {
    Rect r{{safeInsets.left, safeInsets.bottom}, {screenSize.x - safeInsets.right, screenSize.y - safeInsets.top}};
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return {Vector2(0), screenSize};
    return r;
}

Vector3 UiSystem::WorldToScreen(Vector3 world) const {
    return worldToScreen ? worldToScreen(world) : Vector3(world.x, world.y, 0);
}

// ---- canvases ---------------------------------------------------------------------------------

void UiSystem::Register(Canvas& canvas) {
    // Registering the same canvas twice keeps one entry, so its elements are not laid out and
    // drawn twice.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
    canvasesDirty = true;
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
    // Its elements must not take presses: the next press lays out first.
    relayout = true;
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
}

// ---- layout -----------------------------------------------------------------------------------

void UiSystem::Layout() {
    ++layoutStamp;
    nodes.clear();
    SortCanvases();
    // The index handed down is the canvas's place after sorting; CollectDrawList later uses it to
    // pick the draw list entry.
    for (size_t i = 0; i < canvases.size(); ++i) LayoutCanvas(*canvases[i], static_cast<uint16_t>(i));
    relayout = false;
}

void UiSystem::LayoutCanvas(Canvas& canvas, uint16_t canvasIndex) {
    RectTransform* root = canvas.GetRectTransform();
    if (!root || !canvas.IsActiveAndEnabled()) return;
    // A canvas inside another one is laid out as an ordinary element of the outer canvas.
    for (const GameObject* o = canvas.gameObject->Parent(); o; o = o->Parent())
        if (auto* outer = o->GetComponent<Canvas>(); outer && outer->IsActiveAndEnabled()) return;
    float scale = canvas.ScaleFactor();
    // Converts pixels to canvas units: 1080 x 1920 pixels at scale 2 is a root of 540 x 960 units.
    Vector2 size = screenSize / scale;
    // Local rectangles are measured from the pivot, so with the pivot in the middle that root runs
    // from (-270, -480) to (270, 480).
    root->localRect = {-root->pivot * size, (Vector2(1) - root->pivot) * size};
    root->screenScale = Vector2(scale);
    root->screenOrigin = root->pivot * screenSize;
    root->screenRect = {Vector2(0), screenSize};
    root->layoutFrame = layoutStamp;
    int owner = -1;
    AddNode(*root, owner, canvasIndex);
    LayoutChildren(*root, owner, canvasIndex);
}

// Walks depth first and adds each parent before its children, which gives the bottom-to-top node
// order that hit testing and drawing rely on. An inactive object is skipped together with
// everything under it.
void UiSystem::LayoutChildren(const RectTransform& parent, int owner, uint16_t canvasIndex) {
    for (Transform* child : parent.transform->Children()) {
        GameObject* object = child->gameObject;
        if (!object->ActiveInHierarchy()) continue;
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) continue;  // not a screen element: nothing under it is laid out
        Place(*rect, &parent);
        // Each child gets its own copy, so a selectable found in one branch does not become the
        // owner of its siblings.
        int childOwner = owner;
        AddNode(*rect, childOwner, canvasIndex);
        LayoutChildren(*rect, childOwner, canvasIndex);
    }
}

// Needs the parent's screen placement from this layout, since it converts the safe corners into
// the parent's local units. The corners are sorted per axis because a negative scale swaps them.
Rect UiSystem::SafePartOf(const RectTransform& parent) const {
    Rect safe = SafeRect();
    Vector2 a = parent.ScreenToLocal(safe.min), b = parent.ScreenToLocal(safe.max);
    Rect r{glm::max(parent.localRect.min, glm::min(a, b)), glm::min(parent.localRect.max, glm::max(a, b))};
    if (r.max.x < r.min.x || r.max.y < r.min.y) return parent.localRect;  // the parent lies outside it
    return r;
}

// Works from the parent's finished placement, so parents must be placed first. Anchors mark a span
// of the parent and sizeDelta is added to it: in a parent 1080 wide, anchors 0 and 1 with
// sizeDelta -40 give a width of 1040, while both anchors at 0.5 with sizeDelta 200 give 200. The
// anchored position then shifts the pivot from its place within the span.
void UiSystem::Place(RectTransform& rect, const RectTransform* parent) {
    Rect pr = rect.keepInSafeArea ? SafePartOf(*parent) : parent->localRect;
    Vector2 parentSize = pr.Size();
    Vector2 aMin = pr.min + rect.anchorMin * parentSize;
    Vector2 aMax = pr.min + rect.anchorMax * parentSize;
    Vector2 size = (aMax - aMin) + rect.sizeDelta;
    Vector2 pivotInParent = aMin + (aMax - aMin) * rect.pivot + rect.GetAnchoredPosition();
    Vector3 localScale = rect.transform->GetLocalScale();

    rect.localRect = {-rect.pivot * size, (Vector2(1) - rect.pivot) * size};
    rect.screenScale = parent->screenScale * Vector2(localScale.x, localScale.y);
    rect.screenOrigin = parent->screenOrigin + parent->screenScale * pivotInParent;
    Vector2 a = rect.LocalToScreen(rect.localRect.min), b = rect.LocalToScreen(rect.localRect.max);
    rect.screenRect = {glm::min(a, b), glm::max(a, b)};
    rect.layoutFrame = layoutStamp;
}

// The owner goes in as the nearest selectable node above and comes out as this node's own index if
// it has a selectable, ready to be passed to its children.
void UiSystem::AddNode(RectTransform& rect, int& owner, uint16_t canvasIndex) {
    Graphic* graphic = rect.graphic;
    Selectable* selectable = rect.selectable;
    int index = static_cast<int>(nodes.size());
    if (selectable) owner = index;
    bool blocks = graphic && graphic->raycastTarget;
    nodes.push_back({&rect, graphic, selectable, owner, canvasIndex, blocks});
}

// ---- presses ----------------------------------------------------------------------------------

const UiSystem::Node* UiSystem::HitNode(Vector2 p) const {
    // Nodes run bottom to top, so the first match from the end is the top-most one. A selectable
    // catches presses even without a graphic.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if ((it->blocks || it->selectable) && it->rect->screenRect.Contains(p)) return &*it;
    return nullptr;
}

RectTransform* UiSystem::HitTest(Vector2 screenPoint) const {
    const Node* hit = HitNode(screenPoint);
    return hit ? hit->rect : nullptr;
}

// Only the top-most hit counts: a blocking graphic with no selectable at or above it gives null,
// and so does a control that is not interactable, rather than letting the press fall through.
Selectable* UiSystem::SelectableAt(Vector2 screenPoint) const {
    const Node* hit = HitNode(screenPoint);
    if (!hit || hit->owner < 0) return nullptr;
    // A press on a button's label or icon belongs to the button.
    Selectable* s = nodes[hit->owner].selectable;
    return s && s->IsInteractable() ? s : nullptr;
}

// When several active controls share a name, the one drawn last wins, as the search runs from the
// top.
Selectable* UiSystem::FindControl(std::string_view name) const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->selectable && it->selectable->IsActiveAndEnabled() && it->selectable->gameObject->name == name)
            return it->selectable;
    return nullptr;
}

void UiSystem::Forget(Selectable& selectable) {
    for (Selectable*& s : pressed)
        if (s == &selectable) {
            // Cleared before the callback, so a nested Forget does not cancel the same press
            // twice.
            s = nullptr;
            selectable.OnPointerCancel();
        }
    // The nodes stay in place with an empty selectable; removing them would shift the indices that
    // owner refers to.
    for (Node& n : nodes)
        if (n.selectable == &selectable) n.selectable = nullptr;
    relayout = true;
}

bool UiSystem::HeldByAnotherPointer(const Selectable& selectable, int pointerId) const {
    for (int i = 0; i < Input::kMaxPointers; ++i)
        if (i != pointerId && pressed[i] == &selectable) return true;
    return false;
}

void UiSystem::Press(int pointerId, Vector2 point) {
    if (relayout) Layout();
    Selectable* target = SelectableAt(point);
    if (target && target->FollowsOneFinger() && HeldByAnotherPointer(*target, pointerId)) target = nullptr;
    // Stored before OnPointerDown, so if that callback disables the control, Forget finds the
    // press and cancels it. A null target makes the later moves and release of this pointer do
    // nothing.
    pressed[pointerId] = target;
    if (target) {
        target->OnPointerDown(point);
        relayout = true;
    }
}

void UiSystem::Move(int pointerId, Vector2 point) {
    // Moves go to the element that took the press, with no new hit test, so a drag may leave its
    // rectangle.
    if (Selectable* target = pressed[pointerId]) {
        target->OnPointerMove(point);
        relayout = true;
    }
}

void UiSystem::Release(int pointerId, Vector2 point) {
    Selectable* target = pressed[pointerId];
    if (!target) return;
    // Earlier events may have moved or hidden elements, and the inside test below needs current
    // rectangles.
    if (relayout) Layout();
    // Cleared before the callback, so a click handler that disables its own button does not also
    // cause a cancel. Inside is true only if this control is still interactable and on top at the
    // release point.
    pressed[pointerId] = nullptr;
    target->OnPointerUp(point, SelectableAt(point) == target);
    relayout = true;
}

void UiSystem::RoutePointers() {
    for (const PointerEvent& e : input->FramePointerEvents()) {
        if (e.phase == PointerPhase::Down)
            Press(e.pointerId, e.position);
        else if (e.phase == PointerPhase::Move)
            Move(e.pointerId, e.position);
        else
            Release(e.pointerId, e.position);
    }
}

bool UiSystem::Tap(std::string_view controlName) {
    Layout();
    Selectable* control = FindControl(controlName);
    if (!control) {
        PlatformLog::Warning("tap \"" + std::string(controlName) + "\": no active control of that name");
        return false;
    }
    Vector2 centre = control->GetRectTransform()->ScreenRect().Center();
    // Looked up before the press, because the click may hide or move the very elements being asked
    // about.
    Selectable* reached = SelectableAt(centre);
    // The press goes ahead even when something else is on top; that element then receives it, just
    // as with a finger.
    Press(kTapPointer, centre);
    Release(kTapPointer, centre);
    if (reached == control) return true;
    PlatformLog::Warning(
        "tap \"" + std::string(controlName) +
        "\": " + (reached ? "covered by \"" + reached->gameObject->name + "\"" : std::string("not tappable here")));
    return false;
}

bool UiSystem::CanTap(std::string_view controlName) const {
    Selectable* control = FindControl(controlName);
    return control && control->IsInteractable() &&
           SelectableAt(control->GetRectTransform()->ScreenRect().Center()) == control;
}

void UiSystem::ResolveTaps() {
    for (const std::string& name : input->FrameTaps()) Tap(name);
}

void UiSystem::PushStickToJoysticks() {
    // On other frames the joysticks keep the value they already have.
    if (!input->StickSetThisFrame()) return;
    // A copy, because each joystick's SetValue reports back to Input while the loop is still
    // running.
    Vector2 value = input->JoystickValue();
    for (const Node& n : nodes)
        if (auto* joystick = TypeCast<Joystick>(n.selectable); joystick && joystick->IsActiveAndEnabled())
            joystick->SetValue(value);
}

// The order matters: input is gathered first, then rectangles are laid out so that presses have
// something to hit. Stick values come before pointer events, so a finger that moves a joystick in
// the same frame has the last word.
void UiSystem::BeginFrame() {
    input->BeginFrame(Engine::Exists() ? Engine::Current().GetTime().unscaledTime : 0.0);
    Layout();
    PushStickToJoysticks();
    RoutePointers();
    ResolveTaps();
    // Game code this frame reads rectangles that already show what the presses changed.
    if (relayout) Layout();
}

// ---- drawing ----------------------------------------------------------------------------------

const std::vector<UiCanvasDraw>& UiSystem::CollectDrawList() {
    // Lays out again because game code may have changed the UI since the frame began; this also
    // makes the node indices match the canvas order used below.
    Layout();
    if (drawList.size() < canvases.size()) drawList.resize(canvases.size());
    for (size_t i = 0; i < drawList.size(); ++i) {
        // Clearing keeps the memory of the list for the items of this frame.
        drawList[i].items.clear();
        drawList[i].canvas = i < canvases.size() ? canvases[i] : nullptr;
        drawList[i].sortingOrder = i < canvases.size() ? canvases[i]->sortingOrder : 0;
    }
    for (const Node& n : nodes) {
        const Graphic* g = n.graphic;
        if (!g || g->color.a <= 0) continue;
        UiDrawItem item;
        item.rect = n.rect->screenRect;
        item.color = g->color;
        item.scale = n.rect->screenScale;
        // This flag alone decides the cast, so a graphic that is not a text must be an Image.
        if (g->IsText()) {
            item.text = static_cast<const Text*>(g);
            if (item.text->text.empty()) continue;
        } else {
            item.image = static_cast<const Image*>(g);
            if (item.image->type == Image::Type::Filled && item.image->FillAmount() <= 0) continue;
            // Stretched to less than nothing (a bar's inset fill at 0), an image shows nothing;
            // its screen rectangle, folded over, would show a sliver.
            const Vector2 own = n.rect->LocalRect().Size();
            // The unsorted local size is tested: a fill with both anchors at 0 and sizeDelta.x -8
            // is -8 wide here, but Place sorted its screen corners into a rectangle with positive
            // width.
            if (own.x <= 0 || own.y <= 0) continue;
        }
        drawList[n.canvas].items.push_back(item);
    }
    // Canvases that went away leave empty entries at the end; drop them from the view.
    while (drawList.size() > canvases.size()) drawList.pop_back();
    return drawList;
}

}  // namespace qf
