// The demo scene: a walled yard with trees, rocks, crates, a gate, three enemies and coins; the
// hero runs where the stick points, shoots arrows on the button and wears a health bar.
#include "engine/render/demo/DemoScene.h"

#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pose.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

namespace qf::demo {

namespace {

// Builds a small playable yard from primitive meshes and a UI made in code, and brings it to life
// with three components. The build runs world, hero, camera, then UI: the camera copies its
// background from the fog that the world step sets, and the UI step needs the finished hero so
// that it can store handles to its images there. After that the hero polls the stick each frame,
// while button listeners call its shot or switch the time scale. Cooldown and health stay in the
// hero, which pushes them to the UI as fill amounts through those handles.
std::shared_ptr<Material> Mat(const char* name, Color c, Color emission = Color::Black()) {
    auto m = std::make_shared<Material>(name, c);
    m->emission = emission;
    return m;
}

// Flies straight ahead and is gone after its life.
class DemoArrow final : public Component {
    QF_COMPONENT(DemoArrow)
public:
    // Speed and life together set the range: 14 units a second for 1.4 seconds is about 19.6
    // units. Nothing here tests for hits, so time alone ends the flight.
    float speed = 14;
    float life = 1.4f;
    void Update() override {
        transform->Translate(transform->Forward() * speed * Time::DeltaTime());
        life -= Time::DeltaTime();
        // Destruction comes last, so this method doesn't touch the transform or the life again
        // once the object is given up.
        if (life <= 0) Engine::Current().Destroy(gameObject);
    }
};

// Turns its object and bobs it up and down. The height is computed afresh from the game clock
// instead of being added to, so rounding can't make it drift.
class DemoSpinner final : public Component {
    QF_COMPONENT(DemoSpinner)
public:
    float degreesPerSecond = 120;
    // An offset in radians inside the sine, so that objects sharing the same clock don't rise and
    // fall together.
    float bobPhase = 0;
    void Update() override {
        transform->Rotate({0, degreesPerSecond * Time::DeltaTime(), 0}, true);
        Vector3 p = transform->GetPosition();
        // Replaces whatever height the object was placed at: y swings between 0.48 and 0.72. At 3
        // radians a second one full bob takes about 2.1 seconds.
        p.y = 0.6f + 0.12f * std::sin(Time::GameTime() * 3 + bobPhase);
        transform->SetPosition(p);
    }
};

// Runs where the stick points, faces where it runs, shoots on request.
class DemoHero final : public Component {
    QF_COMPONENT(DemoHero)
public:
    float speed = 5;
    // Seconds until the next shot is allowed. Shoot sets it to 0.6 and Update counts it down,
    // stopping at zero.
    float cooldown = 0;
    // These three are filled in by BuildUi after the component exists. Each use tests the result
    // of Get, so the hero also runs without the UI.
    Handle<Image> cooldownRing;
    Handle<Image> healthFill;
    Handle<RectTransform> healthBar;

    // Fires one arrow unless the last shot is still cooling down, in which case the request is
    // dropped and not queued. Besides making the arrow it restarts the attack pose and takes a
    // little health.
    void Shoot() {
        if (cooldown > 0) return;
        cooldown = 0.6f;
        // Zero restarts the attack pose, which Update shows while this clock is below 0.6.
        attackTime = 0;
        GameObject* arrow = Engine::Current().CreateGameObject("Arrow");
        // The arrow starts 1.2 above the hero's origin and 0.6 ahead of it, and copies the hero's
        // rotation. DemoArrow flies along its own forward axis, so this rotation is what aims the
        // shot.
        arrow->transform->SetPositionAndRotation(
            transform->GetPosition() + Vector3(0, 1.2f, 0) + transform->Forward() * 0.6f, transform->GetRotation());
        auto wood = Mat("Arrow", {0.55f, 0.36f, 0.2f});
        // The quarter turn about X lays the upright cylinder along the arrow's forward axis; the
        // tip below gets the same turn and sits 0.5 further ahead.
        CreatePrimitive(PrimitiveType::Cylinder, wood, arrow->transform, "Shaft", {0, 0, 0}, {0.06f, 0.45f, 0.06f},
                        {90, 0, 0});
        CreatePrimitive(PrimitiveType::Cone, Mat("Tip", {0.9f, 0.95f, 1}, {0.4f, 0.5f, 0.6f}), arrow->transform, "Tip",
                        {0, 0, 0.5f}, {0.16f, 0.22f, 0.16f}, {90, 0, 0});
        arrow->AddComponent<DemoArrow>();
        // Each shot costs 0.1 but never takes the bar below 0.15. Update gives back 0.05 a second,
        // so one shot is made good in two seconds.
        health = std::max(0.15f, health - 0.1f);  // the demo's bar shows something happening
    }

    // Moves the hero first, then advances the timers and picks the pose from them. The ring is set
    // after the cooldown has been counted down, so it shows this frame's value.
    void Update() override {
        float dt = Time::DeltaTime();
        Vector2 stick = Input::Get().JoystickValue();
        // Stick up becomes world +Z, with no turn by the camera's heading. This fits the gameplay
        // camera, whose yaw is zero; a camera with another yaw would need the move rotated to
        // match.
        Vector3 move{stick.x, 0, stick.y};
        // A small dead zone. It also keeps a zero vector away from LookRotation, which has no
        // direction to face in that case.
        bool running = glm::length(move) > 0.05f;
        if (running) {
            // The stick's length scales the speed: half a push gives 2.5 units a second, a full
            // one 5.
            Vector3 p = transform->GetPosition() + move * speed * dt;
            // These limits are what keeps the hero in the yard; no collision is tested here. The
            // side walls' inner faces are at 12 and the end walls' at 14.5, so the body stops 1.5
            // and 1 short of them. Change them together with the walls in BuildWorld.
            p.x = glm::clamp(p.x, -10.5f, 10.5f);
            p.z = glm::clamp(p.z, -13.5f, 13.5f);
            transform->SetPosition(p);
            // The turn is limited to 720 degrees a second, so facing about takes a quarter of a
            // second while the movement itself changes direction at once.
            transform->SetRotation(math::RotateTowards(transform->GetRotation(), math::LookRotation(move), 720 * dt));
        }
        cooldown = std::max(0.0f, cooldown - dt);
        attackTime += dt;
        // The pose clock runs faster when running than when idle and is not reset between the two,
        // so a change of state carries on from the current time.
        poseTime += dt * (running ? 1.5f : 0.4f);
        if (PoseDriver* pose = GetComponent<PoseDriver>()) {
            // An attack outranks running and idling for 0.6 seconds, though the hero keeps moving
            // meanwhile. Its time is passed as a fraction from 0 up to 1, unlike the running clock
            // given to the other states.
            if (attackTime < 0.6f)
                pose->SetState("Attack", attackTime / 0.6f);
            else
                pose->SetState(running ? "Run" : "Idle", poseTime);
        }
        // The ring is empty right after a shot and full when ready: a cooldown of 0.6 gives 0, 0.3
        // gives 0.5 and 0 gives 1. The 0.6 must match the value set in Shoot.
        if (Image* ring = cooldownRing.Get()) ring->SetFillAmount(1 - cooldown / 0.6f);
        health = std::min(1.0f, health + dt * 0.05f);
    }

    // Runs after the hero has moved in Update, so the bar is placed from this frame's position and
    // doesn't trail behind.
    void LateUpdate() override {
        if (Image* fill = healthFill.Get()) fill->SetFillAmount(health);
        if (RectTransform* bar = healthBar.Get()) {
            // The point 2.4 above the feet clears the head, whose centre is at 1.78 for a hero of
            // size 1.
            Vector3 s = UiSystem::Get().WorldToScreen(transform->GetPosition() + Vector3(0, 2.4f, 0));
            bar->PlaceAtScreenPoint(Vector2(s));
        }
    }

private:
    // Starts well past 0.6 so that the hero doesn't open the scene in the attack pose.
    float attackTime = 10;
    float poseTime = 0;
    float health = 0.8f;
};

// Makes an empty joint at the pivot and hangs the mesh from it, then returns the joint. Rotating
// the joint swings the limb from its end; rotating the mesh would spin it about its middle. For an
// arm the joint is at height 1.32 and the mesh centre 0.3 below, at 1.02.
Transform* Limb(Transform* parent, const char* name, Vector3 pivot, Vector3 meshOffset, Vector3 scale,
                const std::shared_ptr<Material>& m) {
    GameObject* joint = Engine::Current().CreateGameObject(name, parent);
    joint->transform->SetLocalPosition(pivot);
    CreatePrimitive(PrimitiveType::Capsule, m, joint->transform, std::string(name) + "Mesh", meshOffset, scale);
    return joint->transform;
}

// A character of primitives whose parts the pose driver can bend.
GameObject* Character(const char* name, Vector3 at, float size, const std::shared_ptr<Material>& body,
                      const std::shared_ptr<Material>& skin, bool withBow) {
    GameObject* root = Engine::Current().CreateGameObject(name);
    root->transform->SetPosition(at);
    // One uniform scale on the root sizes the whole figure, so the part positions below are
    // written for size 1. At size 1.4 the head centre, 1.78 here, ends up near 2.5.
    root->transform->SetLocalScale(Vector3(size));
    Transform* t = root->transform;
    auto* torso = CreatePrimitive(PrimitiveType::Capsule, body, t, "Body", {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    CreatePrimitive(PrimitiveType::Sphere, skin, t, "Head", {0, 1.78f, 0}, Vector3(0.48f));
    Limb(t, "ArmL", {-0.42f, 1.32f, 0}, {0, -0.3f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(t, "ArmR", {0.42f, 1.32f, 0}, {0, -0.3f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(t, "LegL", {-0.17f, 0.62f, 0}, {0, -0.3f, 0}, {0.2f, 0.32f, 0.2f}, body);
    Limb(t, "LegR", {0.17f, 0.62f, 0}, {0, -0.3f, 0}, {0.2f, 0.32f, 0.2f}, body);
    if (withBow) {
        // The bow hangs from the torso and not from the root, so it follows whatever moves the
        // body.
        GameObject* bow = Engine::Current().CreateGameObject("Bow", torso->transform);
        bow->transform->SetLocalPosition({-0.9f, 0.3f, 1.1f});
        auto wood = Mat("Bow", {0.5f, 0.3f, 0.15f});
        CreatePrimitive(PrimitiveType::Box, wood, bow->transform, "Limb", {0, 0, 0}, {0.12f, 1.9f, 0.12f});
        CreatePrimitive(PrimitiveType::Box, Mat("String", {0.95f, 0.95f, 0.9f}), bow->transform, "String",
                        {0, 0, -0.12f}, {0.03f, 1.8f, 0.03f});
    }
    root->AddComponentWith<PoseDriver>([](PoseDriver& p) { p.motions = PoseDriver::CharacterMotions(); });
    return root;
}

// Places a trunk and two stacked cones by the trunk height. With a height of 2 the trunk is
// centred at 1, the crown at 2.6 and the top at 3.7; only the trunk is stretched, the cones keep
// their size.
void Tree(Vector3 at, float height) {
    auto trunk = Mat("Trunk", {0.45f, 0.3f, 0.18f});
    auto leaves = Mat("Leaves", {0.27f, 0.62f, 0.3f});
    auto leavesLight = Mat("LeavesLight", {0.4f, 0.74f, 0.36f});
    GameObject* tree = Engine::Current().CreateGameObject("Tree");
    tree->transform->SetPosition(at);
    CreatePrimitive(PrimitiveType::Cylinder, trunk, tree->transform, "Trunk", {0, 0.5f * height, 0},
                    {0.35f, 0.5f * height, 0.35f});
    CreatePrimitive(PrimitiveType::Cone, leaves, tree->transform, "Crown", {0, height + 0.6f, 0}, {2.2f, 2.2f, 2.2f});
    CreatePrimitive(PrimitiveType::Cone, leavesLight, tree->transform, "Top", {0, height + 1.7f, 0},
                    {1.5f, 1.6f, 1.5f});
}

void BuildWorld() {
    // The camera setup reads the fog colour back from these settings, so they must be written
    // before it runs.
    auto& settings = RenderSettings::Current();
    settings.ambientLight = {0.46f, 0.48f, 0.56f, 1};
    settings.fogColor = {0.66f, 0.8f, 0.9f, 1};
    settings.fogStartDistance = 28;
    settings.fogEndDistance = 70;

    GameObject* sun = Engine::Current().CreateGameObject("Sun");
    sun->transform->SetEulerAngles({52, -35, 0});
    sun->AddComponentWith<Light>([](Light& l) { l.intensity = 0.9f; });

    auto ground = Mat("Ground", {0.8f, 0.72f, 0.56f});
    ground->mainTexture = Texture::Tiles(256, 8, {1, 1, 1, 1}, {0.84f, 0.8f, 0.72f, 1});
    ground->mainTextureScale = {4, 5};
    CreatePrimitive(PrimitiveType::Plane, ground, nullptr, "Ground", {0, 0, 0}, {2.4f, 1, 3});
    auto wall = Mat("Wall", {0.62f, 0.66f, 0.74f});
    // The boxes are centred on their positions, so a y of half the height stands them on the
    // ground. The side walls reach out to x = 13 on either side, which is why the south wall is 26
    // wide.
    CreatePrimitive(PrimitiveType::Box, wall, nullptr, "WallWest", {-12.5f, 0.75f, 0}, {1, 1.5f, 30});
    CreatePrimitive(PrimitiveType::Box, wall, nullptr, "WallEast", {12.5f, 0.75f, 0}, {1, 1.5f, 30});
    CreatePrimitive(PrimitiveType::Box, wall, nullptr, "WallSouth", {0, 0.75f, -15}, {26, 1.5f, 1});

    // The gate in the north wall: two pillars, a lintel and its door.
    auto stone = Mat("Stone", {0.72f, 0.72f, 0.76f});
    // The two halves end at x = -3 and x = 3, leaving a gap of 6 for the gate. The pillars at 2.6
    // overlap those ends, and each door leaf runs from 0.05 to 2.05 from the middle, up to its
    // pillar. Moving one of these means moving the others.
    CreatePrimitive(PrimitiveType::Box, wall, nullptr, "WallNorthW", {-8, 0.75f, 15}, {10, 1.5f, 1});
    CreatePrimitive(PrimitiveType::Box, wall, nullptr, "WallNorthE", {8, 0.75f, 15}, {10, 1.5f, 1});
    CreatePrimitive(PrimitiveType::Cylinder, stone, nullptr, "PillarW", {-2.6f, 1.6f, 15}, {1.1f, 1.6f, 1.1f});
    CreatePrimitive(PrimitiveType::Cylinder, stone, nullptr, "PillarE", {2.6f, 1.6f, 15}, {1.1f, 1.6f, 1.1f});
    CreatePrimitive(PrimitiveType::Box, stone, nullptr, "Lintel", {0, 3.4f, 15}, {6.4f, 0.6f, 1.2f});
    auto door = Mat("Door", {0.7f, 0.32f, 0.22f});
    CreatePrimitive(PrimitiveType::Box, door, nullptr, "DoorL", {-1.05f, 1.5f, 15}, {2.0f, 3, 0.3f});
    CreatePrimitive(PrimitiveType::Box, door, nullptr, "DoorR", {1.05f, 1.5f, 15}, {2.0f, 3, 0.3f});

    // Trunk height grows with the distance from the yard's middle line: 1.6 at x = -4, 2.0 at x =
    // -8 and 2.1 at x = 9.
    for (Vector3 p :
         {Vector3(-8, 0, -10), Vector3(8.5f, 0, -6), Vector3(-9, 0, 7), Vector3(9, 0, 10), Vector3(-4, 0, 11)})
        Tree(p, 1.2f + 0.1f * std::abs(p.x));
    auto rock = Mat("Rock", {0.6f, 0.62f, 0.66f});
    CreatePrimitive(PrimitiveType::Sphere, rock, nullptr, "Rock", {5, 0.3f, -10}, {1.6f, 0.9f, 1.3f});
    CreatePrimitive(PrimitiveType::Sphere, rock, nullptr, "Rock", {-6, 0.25f, 2}, {1.2f, 0.7f, 1.0f});
    auto crate = Mat("Crate", {0.8f, 0.58f, 0.34f});
    CreatePrimitive(PrimitiveType::Box, crate, nullptr, "Crate", {6, 0.5f, 3}, Vector3(1), {0, 20, 0});
    CreatePrimitive(PrimitiveType::Box, crate, nullptr, "Crate", {6.6f, 0.5f, 4.3f}, Vector3(1), {0, -10, 0});
    CreatePrimitive(PrimitiveType::Box, crate, nullptr, "Crate", {6.3f, 1.5f, 3.6f}, Vector3(1), {0, 5, 0});

    // Three enemies of distinct shapes and colours, the boss kind larger.
    Character("Goblin", {-4, 0, 6}, 0.8f, Mat("GoblinBody", {0.4f, 0.62f, 0.25f}),
              Mat("GoblinSkin", {0.55f, 0.75f, 0.35f}), false);
    Character("Brute", {4, 0, 8}, 1.4f, Mat("BruteBody", {0.72f, 0.24f, 0.22f}),
              Mat("BruteSkin", {0.85f, 0.55f, 0.45f}), false);
    GameObject* caster = Engine::Current().CreateGameObject("Caster");
    caster->transform->SetPosition({0, 0, 10});
    CreatePrimitive(PrimitiveType::Cone, Mat("Robe", {0.45f, 0.3f, 0.7f}), caster->transform, "Robe", {0, 0.9f, 0},
                    {1.2f, 1.8f, 1.2f});
    CreatePrimitive(PrimitiveType::Sphere, Mat("Orb", {0.7f, 0.9f, 1}, {0.4f, 0.7f, 1.0f}), caster->transform, "Orb",
                    {0, 2.1f, 0}, Vector3(0.55f));

    // One material is shared by all six coins, so a change to it shows on each of them.
    auto gold = Mat("Coin", {1, 0.8f, 0.25f}, {0.25f, 0.18f, 0});
    for (int i = 0; i < 6; ++i) {
        // The coins stand in a row from x = -3 to x = 3, 1.2 apart, and the turn about X sets each
        // disc on its edge.
        auto* coin = CreatePrimitive(PrimitiveType::Cylinder, gold, nullptr, "Coin", {-3.0f + i * 1.2f, 0.6f, -4},
                                     {0.6f, 0.06f, 0.6f}, {90, 0, 0});
        // The index serves as the phase, which puts neighbouring coins one radian apart and sends
        // a wave along the row.
        coin->gameObject->AddComponentWith<DemoSpinner>([&](DemoSpinner& s) { s.bobPhase = float(i); });
    }
}

// Makes a UI object of fixed size pinned to one point of its parent. The position is the offset
// from that anchor to the object's pivot, with y pointing up: anchor and pivot {0, 1} with {40,
// -60} puts the top left corner 40 right of and 60 below the parent's.
GameObject* UiObject(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                     Vector2 position) {
    GameObject* o = Engine::Current().CreateGameObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    // Equal anchors mean the rectangle doesn't stretch with its parent, so sizeDelta is its actual
    // size.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return o;
}

Image* AddImage(GameObject* o, const char* sprite, Color c) {
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->color = c;
    return image;
}

Text* AddText(GameObject* o, const char* text, float size, Color c = Color::White()) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    return t;
}

// Builds the canvas and its controls, then hands the hero the parts it must update. The hero must
// already exist, because the shoot listener and the last three assignments refer to it.
void BuildUi(DemoHero& hero) {
    GameObject* canvasObject = Engine::Current().CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform;

    // The joystick takes the lower part of the screen; its ring appears under the finger.
    GameObject* stickArea = UiObject("Joystick", canvas, {0.5f, 0}, {0.5f, 0}, {1080, 820}, {0, 0});
    auto* stick = stickArea->AddComponent<Joystick>();
    GameObject* ring = UiObject("Ring", stickArea->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0});
    AddImage(ring, "Ring", {1, 1, 1, 0.7f});
    GameObject* knob = UiObject("Knob", ring->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 130}, {0, 0});
    AddImage(knob, "Knob", {1, 1, 1, 0.9f});
    stick->background = ring->GetComponent<RectTransform>();
    stick->handle = knob->GetComponent<RectTransform>();
    stick->hideWhenReleased = true;
    // Hidden from the start, to agree with hideWhenReleased before the first touch.
    ring->SetActive(false);

    GameObject* band = UiObject("TitleBand", canvas, {0.5f, 1}, {0.5f, 1}, {480, 190}, {0, -40});
    // A purely decorative panel, so it is kept from catching touches.
    AddImage(band, "Panel", {0.1f, 0.12f, 0.2f, 0.55f})->raycastTarget = false;
    AddText(UiObject("Title", band->transform, {0.5f, 1}, {0.5f, 1}, {470, 110}, {0, -12}), "Quiverfall", 80);
    AddText(UiObject("Hint", band->transform, {0.5f, 0}, {0.5f, 0}, {470, 60}, {0, 18}),
            "drag low on the screen to run", 30, {1, 1, 1, 0.85f});

    GameObject* coins = UiObject("Coins", canvas, {0, 1}, {0, 1}, {260, 90}, {40, -60});
    AddImage(coins, "Panel", {0.1f, 0.12f, 0.2f, 0.55f});
    AddImage(UiObject("CoinIcon", coins->transform, {0, 0.5f}, {0, 0.5f}, {70, 70}, {12, 0}), "Coin", Color::White());
    AddText(UiObject("CoinCount", coins->transform, {0, 0.5f}, {0, 0.5f}, {160, 80}, {95, 0}), "120", 48)->alignment =
        Text::Alignment::MiddleLeft;

    GameObject* pause = UiObject("PauseButton", canvas, {1, 1}, {1, 1}, {120, 120}, {-40, -50});
    AddImage(pause, "Panel", {0.1f, 0.12f, 0.2f, 0.6f});
    auto* pauseButton = pause->AddComponent<Button>();
    Text* pauseLabel =
        AddText(UiObject("Label", pause->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {0, 0}), "II", 56);
    // The listener outlives this function and keeps a handle instead of a raw pointer, so it can
    // find out that the label is gone.
    Handle<Text> label = pauseLabel;
    pauseButton->onClick.AddListener([label] {
        // The time scale itself is the pause state, with no separate flag to keep in step.
        // Resuming sets it to 1, so a different scale in use before the pause is not restored.
        bool paused = Time::TimeScale() == 0;
        Time::SetTimeScale(paused ? 1.0f : 0.0f);
        if (Text* t = label.Get()) t->text = paused ? "II" : "\xE2\x96\xB6";  // the play sign when paused
    });

    // The button's lower edge is at 900, above the joystick area that ends at 820, so the two
    // don't compete for the same touch.
    GameObject* shoot = UiObject("ShootButton", canvas, {1, 0}, {1, 0}, {220, 220}, {-60, 900});
    AddImage(shoot, "Circle", {0.95f, 0.5f, 0.2f, 0.95f});
    auto* shootButton = shoot->AddComponent<Button>();
    AddText(UiObject("Label", shoot->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 220}, {0, 0}), "Shoot", 44);
    GameObject* cooldown = UiObject("Cooldown", shoot->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {250, 250}, {0, 0});
    Image* ringImage = AddImage(cooldown, "Ring", {1, 1, 1, 0.9f});
    ringImage->type = Image::Type::Filled;
    ringImage->fillMethod = Image::FillMethod::Radial360;
    ringImage->fillOrigin = 2;
    // The ring is 250 wide and covers the 220 button, so it must let touches through for the
    // button to be pressed.
    ringImage->raycastTarget = false;
    Handle<DemoHero> heroHandle = &hero;
    // Presses go straight to Shoot, which does its own cooldown check, so the listener needs none.
    shootButton->onClick.AddListener([heroHandle] {
        if (DemoHero* h = heroHandle.Get()) h->Shoot();
    });

    // The hero's health bar, kept over its head every frame.
    GameObject* bar = UiObject("HealthBar", canvas, {0, 0}, {0.5f, 0}, {170, 26}, {0, 0});
    AddImage(bar, "RoundedRect", {0.1f, 0.1f, 0.12f, 0.75f})->raycastTarget = false;
    GameObject* fill = UiObject("Fill", bar->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 16}, {0, 0});
    Image* fillImage = AddImage(fill, "", {0.35f, 0.85f, 0.35f, 1});
    fillImage->type = Image::Type::Filled;
    fillImage->raycastTarget = false;

    hero.cooldownRing = ringImage;
    hero.healthFill = fillImage;
    hero.healthBar = bar->GetComponent<RectTransform>();
}

}  // namespace

void BuildDemoScene() {
    BuildWorld();
    GameObject* hero =
        Character("Hero", {0, 0, -6}, 1, Mat("Tunic", {0.22f, 0.45f, 0.85f}), Mat("Skin", {0.96f, 0.8f, 0.66f}), true);
    // Character has already put a PoseDriver on this same object, which is where DemoHero looks
    // for it.
    auto* mover = hero->AddComponent<DemoHero>();
    // A see-through ring at the hero's feet (its reach).
    CreatePrimitive(PrimitiveType::Cylinder, Mat("Reach", {1, 0.75f, 0.3f, 0.35f}), hero->transform, "Reach",
                    {0, 0.02f, 0}, {6, 0.01f, 6})
        ->castShadows = false;

    // The real camera and the rig are separate objects: the rig describes the view, with its
    // target, distance and damping, and the brain sits on the camera. Both are given the same
    // field of view of 40.
    GameObject* cameraObject = Engine::Current().CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40;
    // Matching the fog colour lets distant objects fade into the background instead of standing
    // out as silhouettes.
    camera->backgroundColor = RenderSettings::Current().fogColor;
    cameraObject->AddComponent<CameraBrain>();
    GameObject* rig = Engine::Current().CreateGameObject("Gameplay Camera");
    rig->transform->SetEulerAngles({55, 0, 0});
    rig->AddComponentWith<VirtualCamera>([&](VirtualCamera& v) {
        v.follow = hero->transform;
        v.lens.fieldOfView = 40;
        v.body.cameraDistance = 30;
        v.body.followOffset = {0, 1, 3};
        v.body.damping = {0.3f, 0.3f, 0.3f};
    });
    BuildUi(*mover);
}

// The name leads to a builder that runs later, and the builder works on Engine::Current(), not on
// the engine passed here.
void RegisterDemoScene(Engine& engine, const std::string& name) {
    engine.Scenes().Register(name, [] { BuildDemoScene(); });
}

}  // namespace qf::demo
