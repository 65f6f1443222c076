// Authored panel and container animations: the preset registry and the component that plays one
// preset on its object.
#include <map>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace qf {

// Turns a preset name into a running tween on the component's own object. Play kills the previous
// tween, captures the authored pose if that has not happened yet, restores it, and looks the name
// up in the registry. The factory found there builds the tween, and Play then sets delay, loops,
// time mode and target on the returned handle. The built-in factories read the captured pose, so
// the capture has to come before the factory call. Stop puts the pose back as well, while
// destruction only kills the tween.
void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& type) {
    type.Field("preset", &TweenAnimation::preset)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("amount", &TweenAnimation::amount)
        .Field("offset", &TweenAnimation::offset)
        .Field("playOnEnable", &TweenAnimation::playOnEnable)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Method("Play", &TweenAnimation::Play)
        .Method("Stop", &TweenAnimation::Stop);
}

namespace {

// The map is built on the first call, so registering from another file's static initialiser works
// whatever the initialisation order. `std::less<>` lets Find search by string_view without making
// a string.
std::map<std::string, TweenPresets::Factory, std::less<>>& Factories() {
    static std::map<std::string, TweenPresets::Factory, std::less<>> factories;
    return factories;
}

Tween Fade(TweenAnimation& a, float from, float to) {
    AlphaTarget* target = a.FindAlphaTarget();
    // The empty handle reads as inactive, which is how Play notices that there is nothing to fade
    // and reports it.
    if (!target) return {};
    // A negative `from` leaves the current alpha as the start: FadeOut passes -1, while FadeIn
    // passes 0 and turns the object transparent at once, before any delay.
    if (from >= 0) target->SetAlpha(from);
    // The faded component may go before the object does; the handle notices.
    Handle<Component> holder(dynamic_cast<Component*>(target));
    auto alpha = [holder]() -> AlphaTarget* { return TypeCast<AlphaTarget>(holder.Get()); };
    return Tweens::Float([alpha] { return alpha() ? alpha()->GetAlpha() : 0.0f; },
                         [alpha](float v) {
                             if (AlphaTarget* t = alpha()) t->SetAlpha(v);
                         },
                         to, a.duration)
        .SetEase(a.ease);
}

// Both Register and Find come through here first, so the built-ins are in place before a game
// preset is stored. Register then assigns, and a game preset under a built-in name replaces the
// built-in.
void RegisterBuiltIns() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& f = Factories();
    f.try_emplace("ScaleIn", [](TweenAnimation& a) {
        // Applied immediately so the object does not show at full size during the delay. The tween
        // reads its start scale only when it begins, and finds this zero.
        a.transform->SetLocalScale(Vector3{0});
        return Tweens::Scale(*a.transform, a.AuthoredScale(), a.duration).SetEase(a.ease);
    });
    f.try_emplace("ScaleOut", [](TweenAnimation& a) {
        return Tweens::Scale(*a.transform, Vector3{0}, a.duration).SetEase(a.ease);
    });
    f.try_emplace("Pulse", [](TweenAnimation& a) -> Tween {
        // One loop is the way up and back: a duration of 0.5 and an amount of 0.1 give 0.25 s up
        // to 1.1 times the authored scale and 0.25 s down again.
        float half = a.duration / 2;
        Sequence pulse = Tweens::NewSequence();
        pulse.Append(Tweens::Scale(*a.transform, a.AuthoredScale() * (1 + a.amount), half).SetEase(a.ease))
            .Append(Tweens::Scale(*a.transform, a.AuthoredScale(), half).SetEase(a.ease));
        return pulse;
    });
    // The component's `ease` is not applied here; the shake keeps its own default.
    f.try_emplace("Shake", [](TweenAnimation& a) { return Tweens::ShakeScale(*a.transform, a.duration, a.amount); });
    f.try_emplace("MoveBy", [](TweenAnimation& a) {
        return Tweens::LocalMove(*a.transform, a.AuthoredPosition() + a.offset, a.duration).SetEase(a.ease);
    });
    f.try_emplace("FadeIn", [](TweenAnimation& a) { return Fade(a, 0, a.AuthoredAlpha()); });
    f.try_emplace("FadeOut", [](TweenAnimation& a) { return Fade(a, -1, 0); });
}

}  // namespace

void TweenPresets::Register(std::string_view name, Factory factory) {
    RegisterBuiltIns();
    Factories()[std::string(name)] = std::move(factory);
}

const TweenPresets::Factory* TweenPresets::Find(std::string_view name) {
    RegisterBuiltIns();
    auto it = Factories().find(name);
    // Map nodes do not move, so the pointer stays valid while other presets are added.
    return it == Factories().end() ? nullptr : &it->second;
}

// ---- the component ----------------------------------------------------------------------------

TweenAnimation::TweenAnimation(const TweenAnimation& other)
    : Component(other),
      preset(other.preset),
      duration(other.duration),
      delay(other.delay),
      ease(other.ease),
      loops(other.loops),
      loopType(other.loopType),
      amount(other.amount),
      offset(other.offset),
      playOnEnable(other.playOnEnable),
      unscaledTime(other.unscaledTime) {}

AlphaTarget* TweenAnimation::FindAlphaTarget() const {
    return gameObject->GetComponent<AlphaTarget>();
}

void TweenAnimation::CapturePose() {
    // Only the first call records. A later one could read a pose that a running tween has half
    // changed. A copied component starts with the flag unset and captures its own pose.
    if (poseCaptured) return;
    poseCaptured = true;
    authoredScale = transform->GetLocalScale();
    authoredPosition = transform->GetLocalPosition();
    if (AlphaTarget* alpha = FindAlphaTarget()) authoredAlpha = alpha->GetAlpha();
}

void TweenAnimation::RestorePose() {
    // Without a capture the fields hold only defaults, and Stop before any Play would move the
    // object to the local origin at scale 1.
    if (!poseCaptured) return;
    transform->SetLocalScale(authoredScale);
    transform->SetLocalPosition(authoredPosition);
    if (AlphaTarget* alpha = FindAlphaTarget()) alpha->SetAlpha(authoredAlpha);
}

void TweenAnimation::Play() {
    tween.Kill();
    CapturePose();
    // Undoes whatever the last play left behind; after a ScaleOut, for example, a MoveBy would
    // otherwise run at scale zero.
    RestorePose();
    const TweenPresets::Factory* factory = TweenPresets::Find(preset);
    if (!factory) {
        PlatformLog::Error("Tween animation on '" + gameObject->name + "': no preset named '" + preset + "'");
        return;
    }
    tween = (*factory)(*this);
    if (!tween.IsActive()) {
        PlatformLog::Error("Tween animation on '" + gameObject->name + "': preset '" + preset +
                           "' has nothing to animate (a fade needs an image, text or panel group)");
        return;
    }
    // Set after the factory returns, so these values replace any delay, loops, time mode or target
    // the factory chose itself.
    tween.SetDelay(delay).SetLoops(loops, loopType).SetUnscaledTime(unscaledTime).SetTarget(this);
}

void TweenAnimation::Stop() {
    tween.Kill();
    RestorePose();
}

void TweenAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void TweenAnimation::OnDestroy() {
    // Unlike Stop, this leaves the object in the pose the tween had reached.
    tween.Kill();
}

}  // namespace qf
