// The ad overlay's layout, in canvas units of the portrait reference screen.
#include "sdk/ads/AdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilders.h"

namespace qf::sdk {

namespace {

// Builds a full-screen ad out of ordinary UI objects and keeps its countdown current. The
// constructor creates the whole tree once, hands the click and close callbacks to two buttons, and
// calls Update to fill in the first text. From then on the owner passes elapsed time to Update,
// which moves the ring and rewrites the text when it changes. The destructor removes the tree
// through its root.
const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial ad";
        case AdFormat::Rewarded:
            return "Rewarded ad";
        case AdFormat::AppOpen:
            return "App-open ad";
    }
    return "Ad";
}

// Gives each format its own card colour, so the kind of ad shows at a glance; a value outside the
// enum falls back to white.
Color CardColor(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return {0.16f, 0.36f, 0.62f, 1};
        case AdFormat::Rewarded:
            return {0.55f, 0.28f, 0.62f, 1};
        case AdFormat::AppOpen:
            return {0.18f, 0.5f, 0.38f, 1};
    }
    return Color::White();
}

}  // namespace

AdOverlay::AdOverlay(AdFormat format, const std::string& unitId, double showSeconds, std::function<void()> onClose,
                     std::function<void()> onClick)
    : format(format), showSeconds(showSeconds) {
    Engine& engine = Engine::Current();
    GameObject* top = engine.CreateGameObject(kRoot);
    // Without this a scene load during the ad would take the overlay away while its owner still
    // counts the show as running.
    engine.DontDestroyOnLoad(top);
    auto* canvas = top->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;  // above every game canvas
    root = top;

    // The cover takes every press, so nothing of the game below can be tapped.
    RectTransform* cover = Stretch(engine, top->transform, "AdCover");
    WithImage(cover, "", Color(0.02f, 0.02f, 0.05f, 0.92f));

    RectTransform* card = Element(engine, cover->transform, kCard, {900, 1300}, {0, 40});
    WithImage(card, "Panel", CardColor(format));
    card->gameObject->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    Label(engine, card->transform, "AdTitle", Title(format), {820, 140}, {0, 480}, 84);
    Label(engine, card->transform, "AdUnit", unitId, {820, 80}, {0, 380}, 34)->color = Color(1, 1, 1, 0.7f);
    Label(engine, card->transform, "AdBody", "Quiverfall test ad", {820, 120}, {0, 120}, 60);
    // Shares its position with the countdown label below, so the number stands inside the ring.
    RectTransform* ring = Element(engine, card->transform, "AdProgress", {320, 320}, {-0.0f, -260});
    progress = WithImage(ring, "Ring", Color(1, 0.85f, 0.3f, 1));
    progress->type = Image::Type::Filled;
    progress->fillMethod = Image::FillMethod::Radial360;
    progress->fillOrigin = 2;
    countdown = Label(engine, card->transform, kCountdown, "", {820, 120}, {0, -260}, 72);

    // Hung on the cover rather than the card, which keeps the close button apart from the card's
    // own click button.
    RectTransform* close = Element(engine, cover->transform, kClose, {150, 150}, {400, 820});
    WithImage(close, "Circle", Color(0.1f, 0.1f, 0.12f, 0.9f));
    Label(engine, close->transform, "Label", "X", {120, 120}, {0, 0}, 70);
    close->gameObject->AddComponent<Button>()->onClick.AddListener(std::move(onClose));
    // Room for the countdown texts up front, so later changes reuse the buffer.
    text.reserve(64);
    // shownSeconds starts at -1, so this first call passes the change check and writes the full
    // length, such as 5.
    Update(0, false);
}

AdOverlay::~AdOverlay() {
    // At shutdown the engine may already be gone, and the handle may have lost its object; either
    // way there is nothing to destroy.
    if (root && Engine::Exists()) Engine::Current().Destroy(root.Get());
}

void AdOverlay::Update(double elapsed, bool watched) {
    // Runs from full to empty: 2 of 5 seconds gives 0.6. The clamp holds it at 0 when the ad stays
    // open after the watch.
    if (progress) progress->SetFillAmount(static_cast<float>(std::max(0.0, 1.0 - elapsed / showSeconds)));
    // Rounded up, so 0.8 seconds left still shows 1, and 0 appears only when the full time has
    // passed.
    int left = static_cast<int>(std::ceil(std::max(0.0, showSeconds - elapsed)));
    if (left == shownSeconds && watched == shownWatched) return;
    shownSeconds = left;
    shownWatched = watched;
    if (!countdown) return;
    if (watched) {
        text = format == AdFormat::Rewarded ? "Reward earned" : "Done";
    } else {
        text = std::to_string(left);
    }
    countdown->text = text;
}

}  // namespace qf::sdk
