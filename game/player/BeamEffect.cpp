// The beam's bar and trigger, grown, held and faded by one routine.
#include "game/player/BeamEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace quiverfall {

void BeamEffect::MakeBeam() {
    if (beam) return;
    qf::GameObject* object = qf::Engine::Current().CreateGameObject("Beam");
    object->tag = tag;
    auto* bar = object->AddComponent<qf::MeshRenderer>();
    bar->mesh = qf::Mesh::Primitive(qf::PrimitiveType::Box);
    bar->castShadows = false;
    bar->receiveShadows = false;
    qf::Material& look = bar->GetMaterial();
    look.unlit = true;
    look.color = color;
    look.emission = color;
    auto* volume = object->AddComponent<qf::BoxCollider>();
    volume->SetTrigger(true);
    // A kinematic body lets the trigger meet static and moving colliders alike.
    auto* body = object->AddComponent<qf::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    object->SetActive(false);
    beam = object;
    renderer = bar;

    qf::GameObject* line = qf::Engine::Current().CreateGameObject("BeamAim");
    auto* thin = line->AddComponent<qf::MeshRenderer>();
    thin->mesh = qf::Mesh::Primitive(qf::PrimitiveType::Box);
    thin->castShadows = false;
    thin->receiveShadows = false;
    thin->GetMaterial().unlit = true;
    line->SetActive(false);
    aim = line;
    aimRenderer = thin;
    // On the effect's own object, so the sounds keep playing whichever bar shows.
    if (!GetComponent<qf::AudioSource>()) gameObject->AddComponent<qf::AudioSource>();
}

qf::GameObject* BeamEffect::BeamObject() const {
    return beam.Get();
}
qf::GameObject* BeamEffect::AimObject() const {
    return aim.Get();
}

bool BeamEffect::IsShowing() const {
    return beam && beam->ActiveSelf();
}
bool BeamEffect::IsAiming() const {
    return aim && aim->ActiveSelf();
}

void BeamEffect::Shoot(qf::Vector3 start, qf::Vector3 direction) {
    MakeBeam();
    if (IsAiming()) return;
    const qf::Vector3 way =
        glm::length(direction) > qf::math::kEpsilon ? qf::math::Normalized(direction) : transform->Forward();
    // A beam that would sweep onto another line is put out and aimed again, so no beam ever
    // reaches where its aim line did not show first.
    const bool sameLine = IsShowing() && OnTheLineShowing(start, way);
    if (IsShowing() && !sameLine && aimSeconds > 0) {
        currentLength = 0;
        beam->SetActive(false);
    }
    origin = start;
    heading = way;
    if (running) StopRoutine(running);
    running = StartRoutine(sameLine || aimSeconds <= 0 ? Run() : Aim());
}

// Whether a beam from `start` along `way` stays within the showing beam's width over its reach.
bool BeamEffect::OnTheLineShowing(qf::Vector3 start, qf::Vector3 way) const {
    const qf::Vector3 far = start + way * length;
    const qf::Vector3 showingFar = origin + heading * length;
    return glm::length(start - origin) <= width && glm::length(far - showingFar) <= width;
}

void BeamEffect::Stop() {
    if (running) StopRoutine(running);
    currentLength = 0;
    if (beam) beam->SetActive(false);
    if (aim) aim->SetActive(false);
}

void BeamEffect::PlaySound(const std::string& clip) {
    if (clip.empty()) return;
    auto* source = GetComponent<qf::AudioSource>();
    if (qf::AudioClipRef found = qf::SoundBank::Game().Find(clip); found && source) source->PlayOneShot(found);
}

// A thin line the whole length of the beam, brightening as the beam comes.
void BeamEffect::PlaceAim(float alpha) {
    aim->transform->SetPosition(origin + heading * (length * 0.5f));
    aim->transform->SetRotation(qf::math::LookRotation(heading));
    const float thin = std::max(0.1f, width * 0.3f);
    aim->transform->SetLocalScale({thin, thin * 0.5f, length});
    if (aimRenderer) {
        qf::Material& look = aimRenderer->GetMaterial();
        look.color = qf::Color{aimColor.r, aimColor.g, aimColor.b, aimColor.a * alpha};
        look.emission = qf::Color{aimColor.r * alpha, aimColor.g * alpha, aimColor.b * alpha, 1};
    }
}

qf::Routine BeamEffect::Aim() {
    PlaySound(chargeSound);
    PlaceAim(0.35f);
    aim->SetActive(true);
    for (float t = 0; t < aimSeconds; t += qf::Time::DeltaTime()) {
        // Blinks faster as the beam comes.
        const float blink = 0.5f + 0.5f * std::cos(t * (10 + 30 * t / aimSeconds));
        PlaceAim(0.35f + 0.65f * blink);
        co_await qf::NextFrame();
    }
    aim->SetActive(false);
    co_await Run();
}

void BeamEffect::OnDisable() {
    Stop();
}

void BeamEffect::OnDestroy() {
    if (beam) qf::Engine::Current().Destroy(beam.Get());
    if (aim) qf::Engine::Current().Destroy(aim.Get());
}

// The bar spans [0, along] from the origin; its trigger is the same box.
void BeamEffect::Place(float along, float alpha) {
    currentLength = along;
    const float shown = std::max(along, 0.01f);
    beam->transform->SetPosition(origin + heading * (shown * 0.5f));
    beam->transform->SetRotation(qf::math::LookRotation(heading));
    beam->transform->SetLocalScale({width, width, shown});
    if (renderer) {
        qf::Material& look = renderer->GetMaterial();
        look.color = qf::Color{color.r, color.g, color.b, color.a * alpha};
        look.emission = qf::Color{color.r * alpha, color.g * alpha, color.b * alpha, 1};
    }
}

qf::Routine BeamEffect::Run() {
    // Already showing: keep the reach it has and start the timing again from there. It is a new
    // beam all the same: its trigger is switched off and on, so what the last beam touched is
    // touched again, once.
    const bool showing = IsShowing();
    const float from = showing ? std::min(currentLength, length) : 0;
    if (from == 0) PlaySound(fireSound);
    if (showing) beam->SetActive(false);
    Place(from, 1);
    beam->SetActive(true);
    for (float t = growSeconds * from / length; t < growSeconds; t += qf::Time::DeltaTime()) {
        Place(length * std::min(1.0f, t / growSeconds), 1);
        co_await qf::NextFrame();
    }
    Place(length, 1);
    co_await qf::WaitForSeconds(holdSeconds);
    for (float t = 0; t < fadeSeconds; t += qf::Time::DeltaTime()) {
        Place(length, 1 - t / fadeSeconds);
        co_await qf::NextFrame();
    }
    currentLength = 0;
    beam->SetActive(false);
}

void BeamEffect::Reflect(qf::TypeBuilder<BeamEffect>& type) {
    type.Field("length", &BeamEffect::length)
        .Field("width", &BeamEffect::width)
        .Field("growSeconds", &BeamEffect::growSeconds)
        .Field("holdSeconds", &BeamEffect::holdSeconds)
        .Field("fadeSeconds", &BeamEffect::fadeSeconds)
        .Field("aimSeconds", &BeamEffect::aimSeconds)
        .Field("color", &BeamEffect::color)
        .Field("aimColor", &BeamEffect::aimColor)
        .Field("chargeSound", &BeamEffect::chargeSound)
        .Field("fireSound", &BeamEffect::fireSound)
        .Field("tag", &BeamEffect::tag)
        .Check("length", [](const BeamEffect& b) {
            return b.length > 0 && b.width > 0 ? std::string() : std::string("needs a length and a width above 0");
        });
}

}  // namespace quiverfall
