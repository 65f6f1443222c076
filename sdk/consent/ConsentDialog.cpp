// The consent dialog's layout, in canvas units of the portrait reference screen.
#include "sdk/consent/ConsentDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilders.h"

namespace qf::sdk {

namespace {

// The element's name is what a tap by name looks for, so renaming a button breaks scripted taps.
// The caption box is 660 by 120 inside 700 by 150, which leaves 20 units at each side and 15 above
// and below.
void AnswerButton(Engine& engine, Transform* card, const char* name, const char* caption, Vector2 position, Color color,
                  std::function<void()> onClick) {
    RectTransform* rect = Element(engine, card, name, {700, 150}, position);
    WithImage(rect, "RoundedRect", color);
    Label(engine, rect->transform, "Label", caption, {660, 120}, {0, 0}, 52);
    rect->gameObject->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
}

}  // namespace

// Lays out one of two cards and reports a press through `onAnswer`. A press closes nothing here:
// the form stays up until the owner destroys this object, as ConsentService does in CloseDialog.
ConsentDialog::ConsentDialog(bool consentForm, const std::function<void(std::string_view)>& onAnswer) {
    Engine& engine = Engine::Current();
    GameObject* top = engine.CreateGameObject(kRoot);
    // If a scene load took the root away, the service would still count the form as showing, with
    // no button left to end it and later forms held back.
    engine.DontDestroyOnLoad(top);
    top->AddComponent<Canvas>()->sortingOrder = 900;  // above the game, below an ad
    root = top;

    // The cover takes every press, so nothing of the game below can be tapped.
    RectTransform* cover = Stretch(engine, top->transform, "ConsentCover");
    WithImage(cover, "", Color(0.02f, 0.03f, 0.06f, 0.8f));

    RectTransform* card = Element(engine, cover->transform, "ConsentCard", {920, 1080}, {0, 0});
    WithImage(card, "Panel", Color(0.96f, 0.95f, 0.92f, 1));
    const Color ink(0.12f, 0.12f, 0.16f, 1);
    const Color blue(0.16f, 0.4f, 0.75f, 1);
    const Color grey(0.45f, 0.47f, 0.52f, 1);
    if (consentForm) {
        Label(engine, card->transform, "Title", "Your privacy", {840, 110}, {0, 420}, 72)->color = ink;
        Label(engine, card->transform, "Body1", "Quiverfall and its ad partners use", {840, 70}, {0, 270}, 42)->color =
            ink;
        Label(engine, card->transform, "Body2", "your device's data to show ads", {840, 70}, {0, 210}, 42)->color = ink;
        Label(engine, card->transform, "Body3", "that fit you and to measure them.", {840, 70}, {0, 150}, 42)->color =
            ink;
        Label(engine, card->transform, "Body4", "You can change this in the menu.", {840, 70}, {0, 60}, 38)->color =
            grey;
        // `onAnswer` is a reference that may be gone once the constructor returns, so each handler
        // captures its own copy of the function.
        auto answer = onAnswer;
        AnswerButton(engine, card->transform, "ConsentAccept", "Consent", {0, -170}, blue,
                     [answer] { answer("accept"); });
        // The buttons are 190 units apart and 150 high, so a gap of 40 stays between them.
        AnswerButton(engine, card->transform, "ConsentRefuse", "Do not consent", {0, -360}, grey,
                     [onAnswer] { onAnswer("refuse"); });
    } else {
        Label(engine, card->transform, "Title", "Privacy options", {840, 110}, {0, 420}, 72)->color = ink;
        Label(engine, card->transform, "Body1", "You gave consent to personalised ads.", {840, 70}, {0, 250}, 40)
            ->color = ink;
        // A sentence is cut by hand into one label per line; a longer text needs a new split and
        // new positions.
        Label(engine, card->transform, "Body2", "Withdraw it, and the game asks again", {840, 70}, {0, 170}, 40)
            ->color = ink;
        Label(engine, card->transform, "Body3", "at its next launch.", {840, 70}, {0, 100}, 40)->color = ink;
        auto answer = onAnswer;
        AnswerButton(engine, card->transform, "PrivacyKeep", "Keep consent", {0, -170}, blue,
                     [answer] { answer("keep"); });
        AnswerButton(engine, card->transform, "PrivacyWithdraw", "Withdraw consent", {0, -360}, grey,
                     [onAnswer] { onAnswer("withdraw"); });
    }
}

// An empty handle or an engine already gone means there is nothing left to destroy; asking for the
// current engine during shutdown must be avoided.
ConsentDialog::~ConsentDialog() {
    if (root && Engine::Exists()) Engine::Current().Destroy(root.Get());
}

}  // namespace qf::sdk
