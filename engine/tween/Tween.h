// Tweens: values, positions and scales animated over time with an ease, jumps, scale shakes and
// sequences, plus authored panel animations played by name. All tweens advance in the frame's
// Advance phase, in scaled time unless asked otherwise (so they stand still at time scale 0).
//
// A tween keeps running while its object is deactivated and ends quietly, calling nothing, once
// its target is destroyed. Handles are small values that read as inactive once the tween has
// completed or been killed; keeping one after that is harmless.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace qf {

class Transform;
class GameObject;
namespace tween {
struct TweenSlot;
enum class Kind : uint8_t;
}  // namespace tween

// ---- eases ------------------------------------------------------------------------------------

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The names authored content uses ("ease": "InOutCubic"), in value order.
constexpr std::array<std::string_view, 31> QfEnumNames(Ease*) {
    return {"Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
            "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
            "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
            "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
            "InBounce",  "OutBounce",  "InOutBounce"};
}

// The eased progress for t in 0..1: exactly 0 at 0 and exactly 1 at 1 (Back and Elastic
// overshoot in between).
float EaseValue(Ease ease, float t);
// "Linear", "InOutCubic", ... as written in authored content; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

enum class LoopType { Restart, Yoyo };
enum class Axis { X, Y, Z };
constexpr std::array<std::string_view, 2> QfEnumNames(LoopType*) {
    return {"Restart", "Yoyo"};
}
constexpr std::array<std::string_view, 3> QfEnumNames(Axis*) {
    return {"X", "Y", "Z"};
}

// ---- handles ----------------------------------------------------------------------------------

// A running tween. Setters return the handle so a tween is set up in one expression:
//     Tweens::Float(get, set, 0, 5).SetEase(Ease::Linear).SetTarget(this).OnComplete(done);
// Setup is read when the tween first advances; set it in the frame the tween is made.
class Tween {
public:
    Tween() = default;  // refers to no tween

    // Default OutQuad (Linear for shakes).
    Tween& SetEase(Ease ease);
    // Seconds before the tween begins; its start value is taken when it begins.
    Tween& SetDelay(float seconds);
    // Plays `loops` times (-1: until killed). Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of scaled time: keeps playing while the game is paused.
    Tween& SetUnscaledTime(bool unscaled = true);
    // The tween ends quietly once `target` is destroyed. Transform tweens target their transform.
    Tween& SetTarget(const Object* target);
    // Once, when it begins (after its delay).
    Tween& OnStart(std::function<void()> callback);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, after the final value has been applied.
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween where it stands; nothing is called afterwards. With `complete`, it first
    // jumps to its end and calls OnComplete. Completing from inside the tween's own callbacks
    // (or, for a sequence, from its parts' callbacks) ends it once, when that callback returns:
    // the end values applied, OnComplete called once, no callback run inside itself.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // True until it completes or is killed (also while paused or waiting for its delay).
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    friend class Tweens;
    Tween(uint32_t manager, uint32_t index, uint32_t generation)
        : manager(manager), index(index), generation(generation) {}
    // The slot behind the handle, or null once the tween is over.
    tween::TweenSlot* Resolve() const;

    uint32_t manager = 0;
    uint32_t index = 0;
    uint32_t generation = 0;
};

// Tweens played one after another (Append) or together (Join, Insert). A tween placed in a
// sequence stops running on its own; the sequence drives it. Loops of a sequence restart it.
class Sequence : public Tween {
public:
    Sequence() = default;
    // After everything placed so far.
    Sequence& Append(Tween tween);
    // At the same time as the tween appended last.
    Sequence& Join(Tween tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Length in seconds of one play, delays of the parts included.
    float Duration() const;

private:
    friend class TweenManager;
    friend class Tweens;
    using Tween::Tween;
};

// ---- making tweens ----------------------------------------------------------------------------

class Tweens {
public:
    // A value read through `get` when the tween begins and written through `set` at every step.
    // When they reach into a component, SetTarget(component) so the tween ends along with it.
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    // Whole numbers: the value is rounded to the nearest integer at every step.
    static Tween Int(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    static Tween Vector(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);

    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    // One coordinate of the world or local position; the other two are left to other code.
    static Tween MoveAxis(Transform& transform, Axis axis, float end, float duration);
    static Tween LocalMoveAxis(Transform& transform, Axis axis, float end, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    static Tween ScaleAxis(Transform& transform, Axis axis, float end, float duration);
    // Hops to a world position: `jumps` arcs of `height` above the straight path.
    static Tween Jump(Transform& transform, Vector3 end, float height, int jumps, float duration);
    // Shakes the local scale around its value at the start and returns to it. About `vibrato`
    // shakes per second; each turns away from the last by up to `randomness` degrees; with
    // `fadeOut` the shakes weaken to nothing by the end.
    static Tween ShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Sequence NewSequence();

    // Kills every tween whose target is `target` (transform tweens: its transform); the number
    // killed.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(const GameObject& object, bool complete = false);
    // Tweens running on their own (parts of sequences not counted).
    static size_t ActiveCount();

private:
    friend class Sequence;
    static Tween Make(tween::Kind kind, float duration);
    static Tween MakeOn(Transform& transform, tween::Kind kind, float duration);
};

// Steps every tween once per frame. Tweens are kept in reused slots, so a frame of updates
// allocates nothing.
class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    // The running engine's tween manager, created on first use.
    static TweenManager& Get();
    // The live manager, or null (no engine, or no tween made yet).
    static TweenManager* Find();

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    size_t ActiveCount() const;

    // The slots themselves, for the library's own files (engine/tween/internal).
    struct Pool;
    Pool& Slots() { return *pool; }

private:
    std::unique_ptr<Pool> pool;
};

// ---- authored animations ----------------------------------------------------------------------

// Anything with an opacity that a fade can drive (an image, a text, a panel group). Components
// that implement it are found by the fade presets on their object.
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class TweenAnimation;

// Named tween presets that TweenAnimation plays. Built in: "ScaleIn" (from 0 to the authored
// scale), "ScaleOut" (to 0), "Pulse" (up by `amount` and back within each loop), "Shake" (a
// scale shake of strength `amount`), "MoveBy" (a local move by `offset`), "FadeIn" (alpha from 0
// to the authored alpha) and "FadeOut" (alpha to 0). Game code may add its own.
class TweenPresets {
public:
    using Factory = std::function<Tween(TweenAnimation& animation)>;
    static void Register(std::string_view name, Factory factory);
    static const Factory* Find(std::string_view name);
};

// An authored animation of a panel or a container: plays a named preset on its own object.
class TweenAnimation final : public Component {
    QF_COMPONENT(TweenAnimation)
public:
    std::string preset = "ScaleIn";
    float duration = 0.5f;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: until stopped
    LoopType loopType = LoopType::Restart;
    float amount = 0.1f;  // how much Pulse and Shake change the scale
    Vector3 offset{0};    // MoveBy distance, in local units
    bool playOnEnable = false;
    bool unscaledTime = false;  // keeps playing on a paused screen

    // Starts the preset from the authored pose (replacing a play in progress). An unknown preset
    // or a fade without an AlphaTarget is reported and plays nothing.
    void Play();
    // Kills the play and puts the object back into its authored pose.
    void Stop();
    bool IsPlaying() const { return tween.IsActive(); }

    // The pose the presets start from: taken at the first Play.
    Vector3 AuthoredScale() const { return authoredScale; }
    Vector3 AuthoredPosition() const { return authoredPosition; }
    float AuthoredAlpha() const { return authoredAlpha; }
    AlphaTarget* FindAlphaTarget() const;

    TweenAnimation() = default;
    // A copy has the authored settings, not the original's play.
    TweenAnimation(const TweenAnimation& other);

    // Template fields under the names above; methods Play and Stop for authored bindings.
    static void Reflect(TypeBuilder<TweenAnimation>& type);

    void OnEnable() override;
    void OnDestroy() override;

private:
    void CapturePose();
    void RestorePose();
    Tween tween;
    bool poseCaptured = false;
    Vector3 authoredScale{1};
    Vector3 authoredPosition{0};
    float authoredAlpha = 1;
};

// Makes TweenAnimation known to templates. Called once by the program at start.
void RegisterTweenTypes();

}  // namespace qf
